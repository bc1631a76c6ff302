// KEVRO.EXE in DOSBox against the same scenario on the PC model: after
// every key the DOSBox screen must come to show, cell by cell (the cursor
// aside), what the PC model's video memory holds after the same keys.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/dosbox/dosbox_session.h"
#include "tests/support/expected.h"
#include "tools/builder/image_builder.h"

namespace {

using namespace harness;
using dosbox::Cell;
using dosbox::CellDifference;
using dosbox::CellGrid;
using dosbox::DosboxOptions;
using dosbox::DosboxSession;

const int screen_timeout_ms = 15000;
const int exit_timeout_ms = 30000;
// After the last key the screen must stay as it is for this long.
const int settle_ms = 300;

// The same input as xdotool gives it to DOSBox. The pointer rests inside DOSBox's window, which
// fills the display. A left click (press and release) is left out: whether the viewer sees the
// button still down depends on when DOSBox runs its code between the two.
std::vector<std::string> xdotool_command(const Step& step)
{
    const std::pair<Step, std::vector<std::string>> named[] = {
        {page_down, {"key", "Next"}},
        {page_up, {"key", "Prior"}},
        {home, {"key", "Home"}},
        {end_key, {"key", "End"}},
        {up, {"key", "Up"}},
        {down, {"key", "Down"}},
        {f1, {"key", "F1"}},
        {f2, {"key", "F2"}},
        {f3, {"key", "F3"}},
        {alt_f, {"key", "alt+f"}},
        {backspace, {"key", "BackSpace"}},
        {escape, {"key", "Escape"}},
        {enter, {"key", "Return"}},
        {space, {"key", "space"}},
        {left_press(true), {"mousedown", "1"}},
        {right_press(), {"click", "3"}},
    };
    for (const auto& [known, command] : named)
        if (known.inputs == step.inputs)
            return command;
    return {"key", std::string(1, step.inputs.at(0).value)};
}

// A step for each character, so that the screen is checked after each.
std::vector<Step> one_by_one(const std::string& text)
{
    std::vector<Step> steps;
    for (char character : text)
        steps.push_back(key(character));
    return steps;
}

// The scenario as the PC model runs it: the executable DOSBox runs, on a
// PC like DOSBox's (a VGA that answers the EGA request in colour, a mouse
// driver), from the blank screen CALIB.COM hands over.
Scenario model_scenario(const std::string& exe, const std::string& tail,
                        const std::vector<Step>& steps)
{
    Scenario scenario;
    scenario.executable = exe;
    scenario.command_tail = tail;
    scenario.ega_answer = pcmodel::ega_colour;
    scenario.mouse = MouseVector::driver;
    scenario.steps = steps;
    return scenario;
}

CellGrid model_cells(const Result& result)
{
    CellGrid cells;
    for (int row = 0; row < dosbox::screen_rows; ++row)
        for (int column = 0; column < dosbox::screen_columns; ++column)
            cells.push_back(Cell{result.cell_char(row, column), result.cell_attr(row, column)});
    return cells;
}

std::string describe_differences(const std::vector<CellDifference>& differences,
                                 const DosboxSession& session)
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
::testing::AssertionResult shows_model_screen(DosboxSession& session, const Result& model,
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
           << describe_differences(differences, session) << "The PC model's screen:\n"
           << describe(model);
}

// Runs exe as KEVRO.EXE with tail in DOSBox, presses the keys one by one and
// checks the screen before the first and after each against the PC model,
// and once more a little after the last. The model's result after the
// last key is left in *last.
void play(DosboxSession& session, const std::string& exe, const std::string& tail,
          const std::vector<Step>& steps, Result* last)
{
    DosboxOptions options;
    options.files = {{"KEVRO.EXE", exe}};
    options.command_line = command_line(tail);
    std::string error;
    ASSERT_TRUE(session.start(options, &error)) << error;
    for (size_t done = 0; done <= steps.size(); ++done) {
        std::string when = "at the start";
        if (done) {
            std::vector<std::string> command = xdotool_command(steps[done - 1]);
            ASSERT_TRUE(session.send(command, &error)) << error;
            when =
                "after " + command[0] + " " + command[1] + " (input " + std::to_string(done) + ")";
        }
        std::vector<Step> so_far(steps.begin(), steps.begin() + done);
        *last = run_scenario(model_scenario(exe, tail, so_far), Target::emulated);
        ASSERT_TRUE(last->ending == Ending::stalled || last->ending == Ending::exited)
            << describe(*last);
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
    EXPECT_TRUE(differences.empty()) << describe_differences(differences, session);
}

struct ScreenCase {
    const char* name;
    std::string tail;
    std::vector<Step> steps;
};

void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class Screens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(Screens, DosboxShowsWhatThePcModelShows)
{
    DosboxSession session;
    Result last;
    play(session, read_file(KEVRO_EXE), GetParam().tail, GetParam().steps, &last);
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
    {"HardCopyDeclined", " /h", {key('n')}},
    {"FindHighlight", "", one_by_one("ffisherman\r")},
    {"RepeatFind", "", one_by_one("friver\rr")},
    {"FindMiss", "", one_by_one("fzzq\r")},
    {"FindWithBackspace", "", one_by_one("ffishx\berman\r")},
    {"NextChapter", "", {f2, f2}},
    {"HelpBox", "", {f1, down}},
    {"PagePrompt", "", {key('5'), key('3'), enter}},
    {"PagePromptCancelled", "", {page_down, key('5'), escape}},
    {"SaveDeclined", "", {alt_f, key('n')}},
    {"SaveEscapeQuits", "", {alt_f, escape}},
    {"MouseHeldMovesUpALine", "", {page_down, left_press(true)}},
    {"MouseRightQuits", "", {page_down, right_press()}},
};

INSTANTIATE_TEST_SUITE_P(, Screens, ::testing::ValuesIn(screen_cases),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Save, AltFYesWritesThePlainTextCopy)
{
    DosboxSession session;
    Result last;
    play(session, read_file(KEVRO_EXE), "", {page_down, alt_f, key('y')}, &last);
    if (HasFatalFailure())
        return;
    std::optional<std::string> saved = session.file_on_c("KEVRO.TXT");
    EXPECT_EQ(saved, plain_text(split_document(read_file(KEVRO_DOCUMENT))));
    EXPECT_EQ(saved, last.files["KEVRO.TXT"]);
}

TEST(Redirected, BadSwitchWritesTheUsageText)
{
    DosboxSession session;
    DosboxOptions options;
    options.files = {{"KEVRO.EXE", read_file(KEVRO_EXE)}};
    options.command_line = command_line(" /x > OUT.TXT");
    options.screen = false;
    std::string error;
    ASSERT_TRUE(session.start(options, &error)) << error;
    ASSERT_TRUE(session.wait_exit(exit_timeout_ms)) << "DOSBox did not end";
    std::optional<std::string> out = session.file_on_c("OUT.TXT");
    EXPECT_EQ(out, usage_text);
    Scenario scenario = model_scenario(read_file(KEVRO_EXE), " /x", {});
    scenario.stdout_redirected = true;
    Result model = run_scenario(scenario, Target::emulated);
    EXPECT_EQ(model.ending, Ending::exited) << describe(model);
    EXPECT_EQ(out, model.stdout_bytes);
}

// Settings other than the default ones: a text attribute with bit 7 set
// (on DOSBox's VGA the viewer's 09h to port 3D8h does not stop blinking,
// so that background shows dark and the text blinks), colour codes of a
// bright background, and a document with code bytes, a tab, an FFh line
// and chapter markers for F3 and F2.
std::string settings_exe()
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
    SettingsBlock settings;
    settings.text_attribute = 0x9F;
    settings.bar_attribute = 0x70;
    settings.colour_codes[1].attribute = 0xCE;
    return build_executable(lines, settings);
}

TEST(Settings, BlinkingTextAttributeCodesAndMarkers)
{
    DosboxSession session;
    Result last;
    play(session, settings_exe(), "", {f3, f2, f2}, &last);
}

}  // namespace
