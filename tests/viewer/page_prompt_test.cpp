// The page prompt: a digit opens it on the bar row, the page number is
// then typed in full, and the view jumps to the first line of that page.
#include "tests/support/expected.h"

namespace {

using namespace harness;

class PagePrompt : public BothTargets {};

struct JumpCase {
    const char* name;
    int line_count;
    std::vector<Step> steps;
    int top_line;  // the first line on screen afterwards
};

TEST_P(PagePrompt, TypedPageNumberShowsThatPage)
{
    // Page n starts at line (n - 1) * 24. The digit that opens the prompt is not part of the
    // number, and a third digit ends the entry. The number wraps at 256: 0 and 256 both give page
    // 256 at 255 * 24 = 6120, 257 is page 1, and 999 leaves 231, so 230 * 24 = 5520. With 6,144
    // lines all 256 pages exist; with 6,120 page 256 would start just past the last line, so the
    // view stays.
    const JumpCase cases[] = {
        {"5 Enter", 6144, {key('5'), keys("5\r")}, 96},
        {"1 Enter from page 2", 6144, {page_down, key('7'), keys("1\r")}, 0},
        {"1 2 3 ends the entry without Enter", 6144, {key('1'), keys("123")}, 2928},
        {"0", 6144, {key('0'), keys("0\r")}, 6120},
        {"00", 6144, {key('0'), keys("00\r")}, 6120},
        {"000", 6144, {key('0'), keys("000")}, 6120},
        {"256", 6144, {key('2'), keys("256")}, 6120},
        {"257 is page 1 again", 6144, {page_down, key('2'), keys("257")}, 0},
        {"258", 6144, {key('2'), keys("258")}, 24},
        {"999", 6144, {key('9'), keys("999")}, 5520},
        {"leading zeros add nothing", 6144, {key('0'), keys("05\r")}, 96},
        {"4 Backspace 7 Enter", 6144, {key('4'), keys("4\b7\r")}, 144},
        {"Backspace before any digit", 6144, {key('4'), keys("\b\b5\r")}, 96},
        {"letters, space, tab and extended keys are dropped",
         6144,
         {key('3'), keys("a Z\t/"), page_down, f1, keys("5\r")},
         96},
        {"Enter alone on a full page", 6144, {page_down, page_down, key('9'), enter}, 48},
        {"Enter alone after a key that opens no prompt",
         6144,
         {page_down, page_down, key('x'), key('9'), enter},
         48},
        // ESC jumps nowhere, so the PgDn behind it shows the next page.
        {"ESC after 1 2",
         6144,
         {page_down, page_down, key('3'), keys("12"), escape, page_down},
         72},
        {"page past the last one stays in place", 100, {page_down, key('9'), keys("9\r")}, 24},
        {"0 on a document of 6,120 lines stays in place",
         6120,
         {page_down, key('0'), keys("0\r")},
         24},
        {"the last page of a short document", 100, {key('5'), keys("5\r")}, 96},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = numbered_document(c.line_count);
        scenario.steps = c.steps;
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        EXPECT_EQ(line_on_row(result, 0), c.top_line);
        // Applies to every way out of the prompt, with a jump or without: the bar has to be whole
        // again.
        EXPECT_EQ(bar_cells(result, 0, 79), menu_bar);
        EXPECT_EQ(result.cursor_start, 0x20) << "cursor hidden again";
    }
}

struct PromptCase {
    const char* name;
    std::vector<Step> steps;
    // Eleven cells: the seven of " Page: " and four blanks in which the digits appear.
    std::string cells;  // row 24, columns 44-54
    // Column 44 plus the seven cells of the label gives 51 for an empty entry, and each digit
    // moves it on by one. Backspace takes it back and blanks the digit.
    uint8_t cursor_column;
};

TEST_P(PagePrompt, PromptAndDigitsStandOnTheBarRow)
{
    // Two digits are the longest entry that can be seen waiting, since a third one closes the
    // prompt.
    const PromptCase cases[] = {
        {"opened", {key('5')}, " Page:     ", 51},
        {"one digit", {key('5'), keys("4")}, " Page: 4   ", 52},
        {"two digits", {key('5'), keys("12")}, " Page: 12  ", 53},
        {"Backspace blanks the cell", {key('5'), keys("4\b")}, " Page:     ", 51},
        {"a digit after Backspace", {key('5'), keys("4\b7")}, " Page: 7   ", 52},
        {"an earlier entry does not show", {key('1'), keys("2\r"), key('5')}, " Page:     ", 51},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = numbered_document(100);
        scenario.steps = c.steps;
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        expect_prompt_on_bar(result, scenario, 44, c.cells, c.cursor_column);
        // The prompt must take on the bar's colour. Column 79 is left out because the bar ends at
        // column 78.
        for (int column = 0; column < 79; ++column)
            EXPECT_EQ(result.cell_attr(24, column), scenario.settings.bar_attribute) << column;
        // The prompt goes through standard output with its digit cells blank. Only the first 11
        // bytes are compared because the typed digits follow them.
        EXPECT_EQ(result.stdout_bytes.substr(0, 11), " Page:     ");
    }
}

KEVRO_BOTH_TARGETS(PagePrompt);

}  // namespace
