// The saved copy, the Alt-H printer output and the "/h" hard copy of the
// shipped-shape document, byte for byte, and the write and create faults.
#include "tests/support/fixture_document.h"
#include "tests/viewer/command_support.h"

using namespace commands;
using harness::ext;
using harness::key;
using harness::Step;

namespace {

class Copies : public harness::BothTargets {};

harness::Scenario fixture_scenario()
{
    harness::Scenario scenario;
    scenario.lines = make_fixture_document();
    return scenario;
}

TEST_P(Copies, SavedCopyIsThePlainText)
{
    harness::Scenario scenario = fixture_scenario();
    scenario.steps = {ext(scan_alt_f), key('y')};
    harness::Result result = harness::run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, harness::Ending::stalled) << harness::describe(result);
    ASSERT_EQ(result.files.size(), 1u);
    const std::string& file = result.files.at("KEVRO.TXT");
    EXPECT_EQ(file.size(), 24527u);
    EXPECT_EQ(file, plain_text(scenario.lines));
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    EXPECT_EQ(result.stdout_bytes, clone_prompt);
    EXPECT_EQ(result.calls_of(pcmodel::Service::dos, 0x3E).size(), 1u) << "closed";
}

TEST_P(Copies, SecondSaveReplacesTheFirst)
{
    harness::Scenario scenario = fixture_scenario();
    scenario.steps = {ext(scan_alt_f), key('y'), ext(scan_alt_f), key('Y')};
    harness::Result result = harness::run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, harness::Ending::stalled) << harness::describe(result);
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files.at("KEVRO.TXT"), plain_text(scenario.lines));
    EXPECT_EQ(result.calls_of(pcmodel::Service::dos, 0x3C).size(), 2u);
}

TEST_P(Copies, AltHPrintsThePlainTextWithoutFormFeeds)
{
    harness::Scenario scenario = fixture_scenario();
    scenario.steps = {ext(scan_alt_h), key('y')};
    harness::Result result = harness::run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, harness::Ending::stalled) << harness::describe(result);
    EXPECT_EQ(result.printer_bytes.size(), 24527u);
    EXPECT_EQ(result.printer_bytes, plain_text(scenario.lines));
    EXPECT_EQ(result.stdout_bytes, printer_prompt);
    EXPECT_TRUE(result.files.empty());
}

struct HardCopyCase {
    const char* name;
    Step answer;
    bool printed;
};

// "/h" asks on the screen as DOS left it, prints the stored bytes and ends.
TEST_P(Copies, HardCopyPrintsTheStoredLinesOnYes)
{
    const HardCopyCase cases[] = {
        {"Y", key('Y'), true},
        {"y", key('y'), true},
        {"extended 59h", ext(0x59), true},
        {"extended 79h", ext(0x79), true},
        {"n", key('n'), false},
        {"ESC", key(escape), false},
        {"left press", harness::left_press(), false},
        {"mouse moved", harness::motion(20), false},
        {"right button", harness::right_press(), false},
    };
    const std::vector<std::string> lines = make_fixture_document();
    const std::string expected = hard_copy(lines);
    ASSERT_EQ(expected.size(), 21701u);
    for (const HardCopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        harness::Scenario scenario;
        scenario.lines = lines;
        scenario.command_tail = " /h";
        scenario.mouse = harness::Mouse::driver;
        scenario.screen_text = {"C:\\>KEVRO /h"};
        scenario.cursor_row = 1;
        scenario.steps = {c.answer};
        harness::Result result = harness::run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, harness::Ending::exited) << harness::describe(result);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.printer_bytes, c.printed ? expected : "");
        EXPECT_EQ(result.stdout_bytes, printer_prompt);
        EXPECT_EQ(result.row_text(0).substr(0, 12), "C:\\>KEVRO /h") << "screen not cleared";
        EXPECT_EQ(result.row_text(1).substr(0, 22), printer_prompt) << "the question stays";
        EXPECT_EQ(result.row_text(24), std::string(80, ' ')) << "no bar";
        EXPECT_EQ(result.cursor_start, scenario.cursor_start) << "cursor shape restored";
        EXPECT_EQ(result.cursor_end, scenario.cursor_end);
    }
}

struct FaultCase {
    const char* name;
    uint8_t opener;
    harness::Faults faults;
    size_t lines_written;  // whole lines that reached the output
    std::string partial;   // and the bytes behind them
};

harness::Faults refused_write(uint16_t n)
{
    harness::Faults f;
    f.file_write_refused_at = n;
    return f;
}
harness::Faults disk_full(uint32_t free)
{
    harness::Faults f;
    f.disk_free = free;
    return f;
}
harness::Faults refused_create()
{
    harness::Faults f;
    f.create_refused = true;
    return f;
}
harness::Faults printer_fails(uint16_t n)
{
    harness::Faults f;
    f.printer_write_fails_at = n;
    return f;
}

// A write that fails shows the message behind the question and ends the
// program with status 0; whatever reached the output stays there.
TEST_P(Copies, FailedWriteOrCreateShowsTheWriteErrorAndEnds)
{
    const std::vector<std::string> lines = make_fixture_document();
    const std::string line_0 = plain_text({lines[0]});
    const std::string first_100 =
        plain_text(std::vector<std::string>(lines.begin(), lines.begin() + 100));
    const FaultCase cases[] = {
        {"the first line's text refused", scan_alt_f, refused_write(1), 0, ""},
        {"the first CR LF refused", scan_alt_f, refused_write(2), 0,
         line_0.substr(0, line_0.size() - 2)},
        // Line 3 is a single blank; line 4 is the first chapter heading.
        {"a line in the middle refused", scan_alt_f, refused_write(9), 4, ""},
        {"disk full", scan_alt_f, disk_full(static_cast<uint32_t>(first_100.size() + 7)), 100,
         plain_text({lines[100]}).substr(0, 7)},
        {"disk full on a CR LF", scan_alt_f, disk_full(static_cast<uint32_t>(first_100.size() - 1)),
         99, plain_text({lines[99]}).substr(0, plain_text({lines[99]}).size() - 1)},
        {"create refused", scan_alt_f, refused_create(), 0, ""},
        {"the first printer write fails", scan_alt_h, printer_fails(1), 0, ""},
        {"a printer CR LF fails", scan_alt_h, printer_fails(2), 0,
         line_0.substr(0, line_0.size() - 2)},
        {"a printer write in the middle fails", scan_alt_h, printer_fails(201), 100, ""},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        harness::Scenario scenario;
        scenario.lines = lines;
        scenario.faults = c.faults;
        scenario.steps = {ext(c.opener), key('y')};
        harness::Result result = harness::run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, harness::Ending::exited) << harness::describe(result);
        EXPECT_EQ(result.exit_code, 0);
        bool save = c.opener == scan_alt_f;
        const std::string& question = save ? clone_prompt : printer_prompt;
        EXPECT_EQ(result.stdout_bytes, question + write_error);
        std::string written =
            plain_text(std::vector<std::string>(lines.begin(), lines.begin() + c.lines_written)) +
            c.partial;
        if (save && c.faults.create_refused) {
            EXPECT_TRUE(result.files.empty());
        } else if (save) {
            EXPECT_EQ(result.files.at("KEVRO.TXT"), written);
        } else {
            EXPECT_EQ(result.printer_bytes, written);
        }
        int column = save ? 5 : 29;
        std::string shown = result.row_text(10).substr(column) + result.row_text(11);
        EXPECT_EQ(shown.substr(0, question.size() + 16), question + "DOS Write Error.")
            << "the message follows the question on the screen";
        EXPECT_EQ(result.cursor_start, scenario.cursor_start) << "cursor shape restored";
        EXPECT_EQ(bar_cells(result, 0, 79), menu_bar) << "screen not cleared";
    }
}

KEVRO_BOTH_TARGETS(Copies);

}  // namespace
