// KEVRO.EXE in DOSBox against the same scenario on the PC model: after
// every key the DOSBox screen must come to show, cell by cell (the cursor
// aside), what the PC model's video memory holds after the same keys.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/dosbox/dosbox_session.h"
#include "tests/support/scenario.h"
#include "tools/builder/image_builder.h"

namespace {

using dosbox::Cell;
using dosbox::CellDifference;
using dosbox::CellGrid;
using dosbox::DosboxOptions;
using dosbox::DosboxSession;

const int screen_timeout_ms = 15000;
const int exit_timeout_ms = 30000;
// After the last key the screen must stay as it is for this long.
const int settle_ms = 300;

// One input: as xdotool gives it to DOSBox, and as the PC model gets it.
struct Press {
    std::vector<std::string> xdotool;
    harness::Step dos;
};

Press ext(const char* name, uint8_t scan_code)
{
    return {{"key", name}, harness::ext(scan_code)};
}

Press character(char ch)
{
    return {{"key", std::string(1, ch)}, harness::key(static_cast<uint8_t>(ch))};
}

std::vector<Press> characters(const std::string& text)
{
    std::vector<Press> presses;
    for (char ch : text)
        presses.push_back(character(ch));
    return presses;
}

const Press page_down = ext("Next", 0x51);
const Press page_up = ext("Prior", 0x49);
const Press home = ext("Home", 0x47);
const Press end_key = ext("End", 0x4F);
const Press up = ext("Up", 0x48);
const Press down = ext("Down", 0x50);
const Press f1 = ext("F1", 0x3B);
const Press f2 = ext("F2", 0x3C);
const Press f3 = ext("F3", 0x3D);
const Press alt_f = ext("alt+f", 0x21);
const Press backspace = {{"key", "BackSpace"}, harness::key(0x08)};
const Press escape = {{"key", "Escape"}, harness::key(0x1B)};
const Press enter = {{"key", "Return"}, harness::key(0x0D)};
const Press space = {{"key", "space"}, harness::key(' ')};
// The pointer rests inside the DOSBox window, which fills the display.
// A click (press and release) is left out: whether the viewer sees the
// button still down depends on when DOSBox runs its code between the two.
const Press left_held = {{"mousedown", "1"}, harness::left_press(true)};
const Press right_click = {{"click", "3"}, harness::right_press()};

std::string shown(const Press& press)
{
    std::string text;
    for (const std::string& arg : press.xdotool)
        text += (text.empty() ? "" : " ") + arg;
    return text;
}

std::vector<Press> operator+(std::vector<Press> a, const std::vector<Press>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> kevro_exe()
{
    return dosbox::read_binary(KEVRO_EXE);
}

// The scenario as the PC model runs it: the executable DOSBox runs, on a
// PC like DOSBox's (a VGA that answers the EGA request in colour, a mouse
// driver), from the blank screen CALIB.COM hands over.
harness::Scenario model_scenario(const std::vector<uint8_t>& exe, const std::string& tail,
                                 const std::vector<Press>& presses)
{
    harness::Scenario s;
    s.executable = exe;
    s.command_tail = tail;
    s.ega = harness::EgaAnswer::colour;
    s.mouse = harness::Mouse::driver;
    for (const Press& press : presses)
        s.steps.push_back(press.dos);
    return s;
}

CellGrid model_cells(const harness::Result& result)
{
    CellGrid cells;
    for (int row = 0; row < dosbox::screen_rows; ++row)
        for (int column = 0; column < dosbox::screen_columns; ++column)
            cells.push_back(Cell{result.cell_char(row, column), result.cell_attr(row, column)});
    return cells;
}

bool cursor_visible(const harness::Result& result)
{
    return !(result.cursor_start & 0x20);
}

std::string describe(const std::vector<CellDifference>& differences, const DosboxSession& session)
{
    std::string text;
    size_t shown = 0;
    for (const CellDifference& d : differences) {
        if (++shown > 20) {
            text += "... " + std::to_string(differences.size() - 20) + " more\n";
            break;
        }
        text += "row " + std::to_string(d.row) + ", column " + std::to_string(d.column) + ": " +
                d.what + "\n";
    }
    return text + "DOSBox's screen:\n" + session.last_screen_text();
}

std::string command_line(const std::string& tail)
{
    return "KEVRO.EXE" + tail;
}

// Whether DOSBox comes to show the screen the PC model ended with
// (within timeout_ms; 0: the next screenshot shows it).
::testing::AssertionResult shows_model_screen(DosboxSession& session, const harness::Result& model,
                                              int timeout_ms, const std::string& when)
{
    bool skip = cursor_visible(model);
    std::vector<CellDifference> differences =
        session.await_screen(model_cells(model), skip ? model.cursor_row : -1,
                             skip ? model.cursor_column : -1, timeout_ms);
    if (differences.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "DOSBox and the PC model differ " << when << ":\n"
           << describe(differences, session) << "The PC model's screen:\n"
           << harness::describe(model);
}

// Runs exe as KEVRO.EXE with tail in DOSBox, presses the keys one by one and
// checks the screen before the first and after each against the PC model,
// and once more a little after the last. The model's result after the
// last key is left in *last.
void play(DosboxSession& session, const std::vector<uint8_t>& exe, const std::string& tail,
          const std::vector<Press>& presses, harness::Result* last)
{
    DosboxOptions options;
    options.files = {{"KEVRO.EXE", exe}};
    options.command_line = command_line(tail);
    std::string error;
    ASSERT_TRUE(session.start(options, &error)) << error;
    for (size_t done = 0; done <= presses.size(); ++done) {
        std::string when = "at the start";
        if (done) {
            const Press& press = presses[done - 1];
            ASSERT_TRUE(session.send(press.xdotool, &error)) << error;
            when = "after " + shown(press) + " (input " + std::to_string(done) + ")";
        }
        std::vector<Press> so_far(presses.begin(), presses.begin() + done);
        *last = harness::run_scenario(model_scenario(exe, tail, so_far), harness::Target::emulated);
        ASSERT_TRUE(last->ending == harness::Ending::stalled ||
                    last->ending == harness::Ending::exited)
            << harness::describe(*last);
        ASSERT_TRUE(shows_model_screen(session, *last, screen_timeout_ms, when));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
    ASSERT_TRUE(shows_model_screen(session, *last, 0, "a while after the last input"));
}

// The mechanics alone: the calibration screen decodes back to its own
// cells (checked by start), and the blank screen it hands over is read.
TEST(DosboxMechanics, CalibratesAndReadsTheHandedOverScreen)
{
    DosboxSession session;
    DosboxOptions options;
    std::string error;
    ASSERT_TRUE(session.start(options, &error)) << error;
    CellGrid blank(dosbox::screen_cells, Cell{0x20, 0x07});
    std::vector<CellDifference> differences = session.await_screen(blank, 0, 0, screen_timeout_ms);
    EXPECT_TRUE(differences.empty()) << describe(differences, session);
}

struct ScreenCase {
    const char* name;
    std::string tail;
    std::vector<Press> presses;
};

void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class Screens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(Screens, DosboxShowsWhatThePcModelShows)
{
    DosboxSession session;
    harness::Result last;
    play(session, kevro_exe(), GetParam().tail, GetParam().presses, &last);
}

std::vector<Press> find(const std::string& pattern)
{
    return std::vector<Press>{character('f')} + characters(pattern) + std::vector<Press>{enter};
}

// "fisherman" is in the third chapter, on a page of its own, after a tab.
const ScreenCase screen_cases[] = {
    {"FirstPageAndBar", "", {}},
    {"PgDnEndUp", "", {page_down, end_key, up}},
    {"HomeAndPgUp", "", {page_down, page_down, page_up, end_key, home}},
    {"QuitWipe", "", {page_down, escape}},
    {"StandardOutput", " /s", {page_down}},
    {"PauseMode", " /p", {space, space}},
    {"BadSwitchOnScreen", " /x", {}},
    {"HardCopyDeclined", " /h", {character('n')}},
    {"FindHighlight", "", find("fisherman")},
    {"RepeatFind", "", find("river") + std::vector<Press>{character('r')}},
    {"FindMiss", "", find("zzq")},
    {"FindWithBackspace", "",
     std::vector<Press>{character('f')} + characters("fishx") + std::vector<Press>{backspace} +
         characters("erman") + std::vector<Press>{enter}},
    {"NextChapter", "", {f2, f2}},
    {"HelpBox", "", {f1, down}},
    {"PagePrompt", "", {character('5'), character('3'), enter}},
    {"PagePromptCancelled", "", {page_down, character('5'), escape}},
    {"SaveDeclined", "", {alt_f, character('n')}},
    {"SaveEscapeQuits", "", {alt_f, escape}},
    {"MouseHeldMovesUpALine", "", {page_down, left_held}},
    {"MouseRightQuits", "", {page_down, right_click}},
};

INSTANTIATE_TEST_SUITE_P(, Screens, ::testing::ValuesIn(screen_cases),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

// The document's lines as the builder stored them: CR LF or LF ends one.
std::vector<std::string> document_lines()
{
    std::vector<uint8_t> bytes = dosbox::read_binary(KEVRO_DOCUMENT);
    std::vector<std::string> lines(1);
    for (uint8_t byte : bytes) {
        if (byte == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(byte);
    }
    if (lines.back().empty())
        lines.pop_back();
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return lines;
}

std::string plain_text_copy()
{
    std::string text;
    for (const std::string& line : document_lines()) {
        for (char ch : line)
            text += ch == '\t' ? std::string(8, ' ') : std::string(1, ch);
        text += "\r\n";
    }
    return text;
}

TEST(Save, AltFYesWritesThePlainTextCopy)
{
    DosboxSession session;
    harness::Result last;
    play(session, kevro_exe(), "", {page_down, alt_f, character('y')}, &last);
    if (HasFatalFailure())
        return;
    std::string saved;
    ASSERT_TRUE(session.read_file("KEVRO.TXT", &saved)) << "no KEVRO.TXT on C:";
    EXPECT_EQ(saved, plain_text_copy());
    EXPECT_EQ(saved, last.files["KEVRO.TXT"]);
}

TEST(Redirected, BadSwitchWritesTheUsageText)
{
    DosboxSession session;
    DosboxOptions options;
    options.files = {{"KEVRO.EXE", kevro_exe()}};
    options.command_line = command_line(" /x > OUT.TXT");
    options.screen = false;
    std::string error;
    ASSERT_TRUE(session.start(options, &error)) << error;
    ASSERT_TRUE(session.wait_exit(exit_timeout_ms)) << "DOSBox did not end";
    std::string out;
    ASSERT_TRUE(session.read_file("OUT.TXT", &out)) << "no OUT.TXT on C:";
    EXPECT_EQ(out, "\r\nThis program was generated by QUILLEX.  "
                   "Syntax:  ComFile [/s/c/p/h]   where /s=use std output,"
                   "/c=wait for retrace,/p=pause mode,/h:hard copy.\r\n"
                   "Unknown Parameter.");
    harness::Scenario s = model_scenario(kevro_exe(), " /x", {});
    s.stdout_redirected = true;
    harness::Result model = harness::run_scenario(s, harness::Target::emulated);
    EXPECT_EQ(model.ending, harness::Ending::exited) << harness::describe(model);
    EXPECT_EQ(out, model.stdout_bytes);
}

// Settings other than the shipped ones: a text attribute with bit 7 set
// (on DOSBox's VGA the viewer's 09h to port 3D8h does not stop blinking,
// so that background shows dark and the text blinks), colour codes of a
// bright background, and a document with code bytes, a tab, an FFh line
// and chapter markers for F3 and F2.
std::vector<uint8_t> settings_exe()
{
    const std::string marker(1, '\0');
    std::vector<std::string> lines = {
        "\t\t  Settings",
        "\t" + marker +
            "One: plain \xE0"
            "code one\xE1 code two\xE2 code three",
    };
    for (int n = 1; n <= 30; ++n)
        lines.push_back("\tline " + std::to_string(n) + "\t\xE1tabbed\xE2");
    lines.push_back("\tthe line with \xFF in it");
    lines.push_back("\t" + marker +
                    "Two: \xE0"
                    "at the end\xE2");
    BuildSettings settings = default_settings();
    settings.text_attribute = 0x9F;
    settings.bar_attribute = 0x70;
    settings.colour_codes[1][0] = 0xCE;
    BuildResult built = build_executable(dosbox::read_binary(KEVRO_VIEWER_IMAGE), lines, settings);
    EXPECT_TRUE(built.ok) << built.error;
    return built.exe;
}

TEST(Settings, BlinkingTextAttributeCodesAndMarkers)
{
    DosboxSession session;
    harness::Result last;
    play(session, settings_exe(), "", {f3, f2, f2}, &last);
}

}  // namespace
