// The saved copy, the Alt-H printer output and the "/h" hard copy of the
// fixture document, byte for byte, and the write and create faults.
#include "tests/support/expected.h"
#include "tests/support/fixture_document.h"

namespace {

using namespace harness;

class Copies : public BothTargets {};

Scenario fixture_scenario()
{
    Scenario scenario;
    scenario.lines = make_fixture_document();
    return scenario;
}

TEST_P(Copies, SavedCopyIsThePlainText)
{
    Scenario scenario = fixture_scenario();
    scenario.steps = {alt_f, key('y')};
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
    ASSERT_EQ(result.files.size(), 1u);
    const std::string& file = result.files.at("KEVRO.TXT");
    // The literal size guards the comparison below: a change in the fixture or in the tab
    // expansion would alter both sides there and go unseen.
    EXPECT_EQ(file.size(), 24527u);
    EXPECT_EQ(file, plain_text(scenario.lines));
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    EXPECT_EQ(result.stdout_bytes, clone_prompt);
    EXPECT_EQ(result.calls_of(Service::dos, 0x3E).size(), 1u) << "closed";
}

TEST_P(Copies, SecondSaveReplacesTheFirst)
{
    Scenario scenario = fixture_scenario();
    scenario.steps = {alt_f, key('y'), alt_f, key('Y')};
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files.at("KEVRO.TXT"), plain_text(scenario.lines));
    // Two creates but a single file in the map: the second save has to truncate the first, since
    // appending would double the contents.
    EXPECT_EQ(result.calls_of(Service::dos, 0x3C).size(), 2u);
}

TEST_P(Copies, AltHPrintsThePlainTextWithoutFormFeeds)
{
    Scenario scenario = fixture_scenario();
    scenario.steps = {alt_h, key('y')};
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
    EXPECT_EQ(result.printer_bytes.size(), 24527u);
    EXPECT_EQ(result.printer_bytes, plain_text(scenario.lines));
    EXPECT_EQ(result.stdout_bytes, printer_prompt);
    EXPECT_TRUE(result.files.empty());
}

// With all that DOS treats apart on a device in text mode, and an empty record.
const std::vector<std::string> awkward_lines = {"a\tb", "",
                                                "before\x1A"
                                                "after",
                                                "\x1A", "end"};

TEST_P(Copies, SaveCreatesANormalFileUnderTheStoredName)
{
    for (const char* name : {"NOTES.DOC", "A.B"}) {
        SCOPED_TRACE(name);
        Scenario scenario;
        scenario.lines = awkward_lines;
        scenario.settings.source_name = name;
        scenario.steps = {alt_f, key('y')};
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        // Comparing the whole map checks the name, the contents and the absence of other files at
        // once. The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(result.files, (decltype(result.files){{name, plain_text(awkward_lines)}}));
        EXPECT_EQ(result.calls_of(Service::dos, 0x3C).at(0).c, 0) << "the file's attributes";
    }
}

// Prints with Alt-H, or with "/h".
Scenario printout(bool by_switch, const std::vector<std::string>& lines)
{
    Scenario scenario;
    scenario.lines = lines;
    scenario.command_tail = by_switch ? " /h" : "";
    // Under /h the question comes without a key, so a default Step fills the place of Alt-H and
    // the y answers in both forms.
    scenario.steps = {by_switch ? Step{} : alt_h, key('y')};
    return scenario;
}

TEST_P(Copies, PrinterGetsTheExactBytesAndItsOldModeBack)
{
    // Three device calls are the get, the set to binary and the set back. One call means that the
    // get was refused or that the word lacks the device bit 80h, as 0x0042 does. 0xA8C0 and 0xA8E0
    // differ only in the binary bit 20h, and each must be found unchanged at the end.
    const struct {
        const char* name;
        uint16_t device_word;
        DeviceCall refused;
        // The refused cases use lines without 1Ah, because a device left in text mode would stop
        // at that byte and the output could not be complete.
        std::vector<std::string> lines;
        size_t device_calls;
    } cases[] = {
        {"text mode", 0xA8C0, DeviceCall::none, awkward_lines, 3},
        {"binary mode already", 0xA8E0, DeviceCall::none, awkward_lines, 3},
        {"the handle is a file: no mode is set", 0x0042, DeviceCall::none, awkward_lines, 1},
        {"4400h refused: printed all the same", 0xA8C0, DeviceCall::get, {"one", "", "two"}, 1},
        {"4401h refused: printed all the same", 0xA8C0, DeviceCall::set, {"one", "", "two"}, 3},
    };
    for (const auto& c : cases)
        for (bool by_switch : {false, true}) {
            SCOPED_TRACE(c.name + std::string(by_switch ? ", /h" : ", Alt-H"));
            Scenario scenario = printout(by_switch, c.lines);
            scenario.printer_device_word = c.device_word;
            scenario.refused_device_call = c.refused;
            Result result = run_scenario(scenario, GetParam());
            EXPECT_EQ(result.printer_bytes, by_switch ? hard_copy(c.lines) : plain_text(c.lines));
            EXPECT_EQ(result.stdout_bytes, printer_prompt);
            EXPECT_EQ(result.printer_device_word, c.device_word);
            EXPECT_EQ(result.calls_of(Service::dos, 0x44).size(), c.device_calls);
        }
}

TEST_P(Copies, HardCopyEndsWithTheWriteErrorAtTheFirstFailedWrite)
{
    // Each line takes two writes, its text and its CR LF, so the two lines use writes 1 to 4 and
    // the form feeds are write 5. A fails_at of 0 injects no fault: in the last case the device
    // itself takes only "tw" of the second line, and the short count has to be treated as an
    // error.
    const struct {
        const char* name;
        uint16_t fails_at;
        DeviceCall refused;
        const char* printed;
    } cases[] = {
        {"a line's text", 1, DeviceCall::none, ""},
        {"a CR LF", 2, DeviceCall::none, "one"},
        {"the form feeds", 5, DeviceCall::none, "one\r\ntw\x1Ao\r\n"},
        {"a short write: text mode stays on and stops at 1Ah", 0, DeviceCall::set, "one\r\ntw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = printout(true, {"one", "tw\x1Ao"});
        scenario.faults.printer_write_fails_at = c.fails_at;
        scenario.refused_device_call = c.refused;
        Result result = run_scenario(scenario, GetParam());
        expect_clean_exit(result);
        EXPECT_EQ(result.stdout_bytes, printer_prompt + write_error);
        EXPECT_EQ(result.printer_bytes, c.printed);
        // The old device mode has to be put back on the error path as well, before the program
        // ends.
        EXPECT_EQ(result.printer_device_word, scenario.printer_device_word);
    }
}

TEST_P(Copies, CursorShowsAtTheHardCopysQuestion)
{
    // With no step to answer it, the run stalls at the question, the one moment at which the
    // cursor can be checked there.
    Scenario scenario = numbered_document(1);
    scenario.command_tail = " /h";
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
    EXPECT_TRUE(cursor_visible(result));
}

struct HardCopyCase {
    const char* name;
    Step answer;
    bool printed;
};

// "/h" asks on the screen as DOS left it, prints the stored bytes and ends.
TEST_P(Copies, HardCopyPrintsTheStoredLinesOnYes)
{
    // 59h and 79h are the character codes of Y and y, so an extended key with such a scan code
    // counts as a yes. Other keys and all the mouse events listed answer no, and the program still
    // ends with status 0.
    const HardCopyCase cases[] = {
        {"Y", key('Y'), true},
        {"y", key('y'), true},
        {"extended 59h", shift_f6, true},
        {"extended 79h", alt_2, true},
        {"n", key('n'), false},
        {"ESC", escape, false},
        {"left press", left_press(), false},
        {"mouse moved", motion(20), false},
        {"right button", right_press(), false},
    };
    const std::vector<std::string> lines = make_fixture_document();
    const std::string expected = hard_copy(lines);
    // The hard copy is 2826 bytes shorter than the 24527 of the saved copy. That fits 404 tabs,
    // each seven bytes shorter when stored, less the two form feeds.
    ASSERT_EQ(expected.size(), 21701u);
    for (const HardCopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.lines = lines;
        scenario.command_tail = " /h";
        scenario.mouse = MouseVector::driver;
        scenario.screen_text = {"C:\\>KEVRO /h"};
        // The question is expected where DOS left the cursor, on the row below the typed command,
        // so row 0 has to survive.
        scenario.cursor_row = 1;
        scenario.steps = {c.answer};
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::exited) << describe(result);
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
    bool save;  // or print
    Faults faults;
    // Together with partial this spells out the exact output: the first lines_written lines of the
    // plain text, then the bytes of the line that broke off.
    size_t lines_written;  // whole lines that reached the output
    std::string partial;   // and the bytes behind them
};

// Field is deduced from the member pointer, so one helper sets both flags and counters. The
// default of 1 turns a flag on. The value is converted to the member's type, so it has to fit
// there.
template <typename Field>
Faults fault(Field Faults::*field, uint32_t value = 1)
{
    Faults faults;
    faults.*field = value;
    return faults;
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
        {"the first line's text refused", true, fault(&Faults::file_write_refused_at, 1), 0, ""},
        {"the first CR LF refused", true, fault(&Faults::file_write_refused_at, 2), 0,
         line_0.substr(0, line_0.size() - 2)},
        // Line 3 is a single blank; line 4 is the first chapter heading.
        {"a line in the middle refused", true, fault(&Faults::file_write_refused_at, 9), 4, ""},
        {"disk full", true, fault(&Faults::disk_free, first_100.size() + 7), 100,
         plain_text({lines[100]}).substr(0, 7)},
        {"disk full on a CR LF", true, fault(&Faults::disk_free, first_100.size() - 1), 99,
         plain_text({lines[99]}).substr(0, plain_text({lines[99]}).size() - 1)},
        {"create refused", true, fault(&Faults::create_refused), 0, ""},
        {"the close fails", true, fault(&Faults::close_fails), lines.size(), ""},
        {"the first printer write fails", false, fault(&Faults::printer_write_fails_at, 1), 0, ""},
        {"a printer CR LF fails", false, fault(&Faults::printer_write_fails_at, 2), 0,
         line_0.substr(0, line_0.size() - 2)},
        {"a printer write in the middle fails", false, fault(&Faults::printer_write_fails_at, 201),
         100, ""},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.lines = lines;
        scenario.faults = c.faults;
        scenario.steps = {c.save ? alt_f : alt_h, key('y')};
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::exited) << describe(result);
        EXPECT_EQ(result.exit_code, 0);

        const std::string& question = c.save ? clone_prompt : printer_prompt;
        EXPECT_EQ(result.stdout_bytes, question + write_error);
        // When lines_written equals the number of lines, the end iterator is lines.end(), so the
        // close case compares the whole document.
        std::string written =
            plain_text(std::vector<std::string>(lines.begin(), lines.begin() + c.lines_written)) +
            c.partial;
        if (c.save && c.faults.create_refused) {
            EXPECT_TRUE(result.files.empty());
            EXPECT_EQ(result.calls_of(Service::dos, 0x40).size(), 2u)
                << "the question and the message";
            // A refused create yields no handle, so there must be nothing to close.
            EXPECT_TRUE(result.calls_of(Service::dos, 0x3E).empty());
        } else if (c.save) {
            EXPECT_EQ(result.files.at("KEVRO.TXT"), written);
        } else {
            EXPECT_EQ(result.printer_bytes, written);
        }
        EXPECT_EQ(result.printer_device_word, scenario.printer_device_word);
        int column = c.save ? 5 : 29;
        // The clone question has 68 characters and starts at column 5, so only 7 of the message's
        // 16 fit on row 10 and the rest wraps to row 11. The printer question leaves room for the
        // whole message.
        std::string shown = result.row_text(10).substr(column) + result.row_text(11);
        EXPECT_EQ(shown.substr(0, question.size() + 16), question + "DOS Write Error.")
            << "the message follows the question on the screen";
        EXPECT_EQ(result.cursor_start, scenario.cursor_start) << "cursor shape restored";
        // A write error ends the program without the exit wipe that ESC brings, so the menu bar
        // still stands below the message.
        EXPECT_EQ(bar_cells(result, 0, 79), menu_bar) << "screen not cleared";
    }
}

KEVRO_BOTH_TARGETS(Copies);

}  // namespace
