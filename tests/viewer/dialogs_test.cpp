// The help box and the save and printer questions: what they show, and
// what each answer leads to once the question has gone.
#include "tests/support/expected.h"

namespace {

using namespace harness;

class Dialogs : public BothTargets {};

// One row of the help box test. attribute is expected in every cell of the box's window,
// page_attribute in the first cell of the page row just below it.
struct HelpCase {
    const char* name;
    bool monochrome;
    bool redirected;  // standard output does not reach the screen
    uint8_t attribute;
    uint8_t page_attribute;  // of the painted cells
};

TEST_P(Dialogs, HelpBoxIsWrittenOverABlankedWindow)
{
    const HelpCase cases[] = {
        {"colour: the third colour code's attribute", false, false, 0x3A, 0x1F},
        {"monochrome: 0Fh", true, false, 0x0F, 0x07},
        {"standard output redirected: the window is still blanked", false, true, 0x3A, 0x1F},
    };
    const std::string box = help_box();
    // 656 is 16 rows of 41 bytes: 39 columns of text and two more bytes that the row checks below
    // skip. A box of another size would make the offsets row * 41 point into the wrong row, so the
    // test stops here.
    ASSERT_EQ(box.size(), 656u);
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = numbered_document(100);
        // 3Ah differs from the page's 1Fh and 07h, so a window cell that kept its old attribute
        // shows up. The monochrome case sets it too and still expects 0Fh, which shows that the
        // colour code is not used there.
        scenario.settings.colour_codes[2].attribute = 0x3A;
        scenario.monochrome = c.monochrome;
        scenario.stdout_redirected = c.redirected;
        scenario.steps = {f1};
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        // The same bytes are expected in all three cases. Redirection changes what reaches the
        // screen, not what the viewer writes.
        EXPECT_EQ(result.stdout_bytes, box);
        for (int row = 0; row < 16; ++row) {
            std::string shown = c.redirected ? std::string(39, ' ') : box.substr(row * 41, 39);
            EXPECT_EQ(result.row_text(row).substr(0, 39), shown) << row;
        }
        // The window is 17 rows by 41 columns, one row and two columns larger than the text. Row
        // 16 and columns 39 and 40 therefore have to be blanks in the window's attribute.
        for (int row = 0; row < 17; ++row)
            for (int column = 0; column < 41; ++column) {
                EXPECT_EQ(result.cell_attr(row, column), c.attribute) << row << "," << column;
                if (row == 16 || column > 38) {
                    EXPECT_EQ(result.cell_char(row, column), ' ') << row << "," << column;
                }
            }
        EXPECT_EQ(line_on_row(result, 17), 17) << "the page below the window stays";
        // Column 41 lies behind the short text of row 0, in a cell the page left cleared. Such
        // cells are 1Fh on a monochrome adapter too, while the painted cell checked next is 07h
        // there.
        EXPECT_EQ(result.cell_attr(0, 41), 0x1F) << "the page right of the window stays";
        EXPECT_EQ(result.cell_attr(17, 0), c.page_attribute);
        EXPECT_EQ(bar_cells(result, 0, 79), menu_bar);
    }
}

// The order matters: the value is used as an index into openers below, so a new dialog needs its
// opening key at the same position.
enum class Dialog { help, save, print };
// quits means the viewer exits with code 0. restored means the page is already back when the
// closing '5' is read, so the '5' opens the page prompt. moved means the view has changed and the
// '5' is used up by the repaint, so no prompt is open at the end.
enum class After { quits, restored, moved };

struct AnswerCase {
    const char* name;
    Dialog dialog;
    std::vector<Step> answer;
    After after;
    // Not looked at when the viewer quits; those rows carry a 0.
    int top_line;  // the page shown afterwards
    bool output;   // the file saved or the document printed
};

// Every dialog is opened on the page at line 24 (line counter 48); a '5'
// follows the answer. When the answer left the restore pending, the '5'
// only paints the page again; otherwise it opens the page prompt.
TEST_P(Dialogs, EachAnswerLeadsWhereItShould)
{
    const After restored = After::restored, moved = After::moved;
    const AnswerCase cases[] = {
        {"help: ESC", Dialog::help, {escape}, restored, 24, false},
        {"help: right button", Dialog::help, {right_press()}, restored, 24, false},
        {"help: other input is dropped until ESC",
         Dialog::help,
         {key('5'), key('x'), f2, page_down, left_press(), left_press(true), motion(20), escape},
         restored,
         24,
         false},
        {"save: y", Dialog::save, {key('y')}, restored, 24, true},
        {"save: Y", Dialog::save, {key('Y')}, restored, 24, true},
        {"save: extended 59h", Dialog::save, {shift_f6}, restored, 24, true},
        {"save: extended 79h", Dialog::save, {alt_2}, restored, 24, true},
        {"save: ESC", Dialog::save, {escape}, After::quits, 0, false},
        {"save: right button", Dialog::save, {right_press()}, After::quits, 0, false},
        {"save: PgDn", Dialog::save, {page_down}, moved, 48, false},
        {"save: PgUp", Dialog::save, {page_up}, moved, 0, false},
        {"save: Up", Dialog::save, {up}, moved, 23, false},
        {"save: Down", Dialog::save, {down}, moved, 25, false},
        {"save: Home", Dialog::save, {home}, moved, 0, false},
        {"save: End", Dialog::save, {end_key}, moved, 76, false},
        {"save: left press still held", Dialog::save, {left_press(true)}, moved, 23, false},
        {"save: left press released", Dialog::save, {left_press(false)}, moved, 48, false},
        {"save: mouse moved down", Dialog::save, {motion(11)}, moved, 25, false},
        {"save: mouse moved up", Dialog::save, {motion(-11)}, moved, 23, false},
        {"save: n", Dialog::save, {key('n')}, restored, 24, false},
        {"save: N", Dialog::save, {key('N')}, restored, 24, false},
        {"save: a digit opens no page prompt", Dialog::save, {key('3')}, restored, 24, false},
        {"save: a command key does not act", Dialog::save, {key('f')}, restored, 24, false},
        {"save: an unclaimed extended key", Dialog::save, {f5}, restored, 24, false},
        {"print: y", Dialog::print, {key('y')}, restored, 24, true},
        {"print: Y", Dialog::print, {key('Y')}, restored, 24, true},
        {"print: extended 59h", Dialog::print, {shift_f6}, restored, 24, true},
        {"print: n", Dialog::print, {key('n')}, restored, 24, false},
        {"print: ESC", Dialog::print, {escape}, restored, 24, false},
        {"print: right button", Dialog::print, {right_press()}, restored, 24, false},
        {"print: PgDn", Dialog::print, {page_down}, restored, 24, false},
        {"print: Home", Dialog::print, {home}, restored, 24, false},
        {"print: left press", Dialog::print, {left_press(false)}, restored, 24, false},
        {"print: mouse moved down", Dialog::print, {motion(11)}, restored, 24, false},
        {"print: a digit", Dialog::print, {key('3')}, restored, 24, false},
    };
    const Step openers[] = {f1, alt_f, alt_h};
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = numbered_document(100);
        // The mouse answers need a driver that responds; without one the presses and motions would
        // be ignored and the question would stay open.
        scenario.mouse = MouseVector::driver;
        // Starting one page down leaves room in both directions, so Up, PgUp and Home give tops
        // that differ from a restored page.
        scenario.steps = {page_down, openers[static_cast<int>(c.dialog)]};
        scenario.steps.insert(scenario.steps.end(), c.answer.begin(), c.answer.end());
        scenario.steps.push_back(key('5'));
        Result result = run_scenario(scenario, GetParam());
        bool saved = result.files.count("KEVRO.TXT") != 0;
        // Checked for every row, also those that quit or belong to another dialog, so a file
        // written by mistake fails the case. The guard below is needed because at() throws when
        // the file is missing.
        EXPECT_EQ(saved, c.dialog == Dialog::save && c.output);
        if (saved) {
            EXPECT_EQ(result.files.at("KEVRO.TXT"), plain_text(scenario.lines));
        }
        EXPECT_EQ(result.printer_bytes,
                  c.dialog == Dialog::print && c.output ? plain_text(scenario.lines) : "");
        // The viewer is gone before the '5' matters, and there is no page left to compare.
        if (c.after == After::quits) {
            EXPECT_EQ(result.ending, Ending::exited) << describe(result);
            EXPECT_EQ(result.exit_code, 0);
            continue;
        }
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        EXPECT_EQ(line_on_row(result, 0), c.top_line) << describe(result);
        // Row 10 is where the question stood, so finding the page's own line there shows that it
        // was painted over.
        EXPECT_EQ(line_on_row(result, 10), c.top_line + 10) << "the question has gone";
        EXPECT_EQ(page_prompt_open(result), c.after == restored) << describe(result);
        // In the restored cases the page prompt now covers part of the bar, so the plain menu bar
        // can be expected only after a move.
        if (c.after == moved) {
            EXPECT_EQ(bar_cells(result, 0, 79), menu_bar);
        }
    }
}

struct QuestionCase {
    const char* name;
    Step opener;
    std::string text;
    // Where the text starts on row 10. Column plus length has to stay within 80, or the expected
    // row would grow longer than a screen row.
    int column;
};

TEST_P(Dialogs, QuestionStandsOnRow10OfTheClearedTextArea)
{
    const QuestionCase cases[] = {
        {"save", alt_f, clone_prompt, 5},
        {"print", alt_h, printer_prompt, 29},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = numbered_document(100);
        scenario.steps = {c.opener};
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        EXPECT_EQ(result.stdout_bytes, c.text);
        // Cleared cells hold the character 0, not a space. replace() swaps as many cells as the
        // text is long, which keeps the row at 80.
        std::string expected(80, '\0');
        expected.replace(c.column, c.text.size(), c.text);
        for (int row = 0; row < 24; ++row)
            EXPECT_EQ(result.row_text(row), row == 10 ? expected : std::string(80, '\0')) << row;
        // Bit 5 of the cursor start register switches the cursor off, so 20h means hidden.
        EXPECT_EQ(result.cursor_start, 0x20) << "the cursor stays hidden";
        EXPECT_EQ(bar_cells(result, 0, 79), menu_bar);
    }
}

KEVRO_BOTH_TARGETS(Dialogs);

}  // namespace
