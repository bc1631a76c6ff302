// Find, repeat and the two marker searches: which lines each one scans,
// the page a hit shows, the bell on a miss and the letters' case.
#include "tests/support/expected.h"

namespace {

using namespace harness;

// The parameter is the target a scenario runs on. The bodies below hand GetParam() to
// run_scenario, so one table of cases has to hold for the host build and for the emulated
// executable alike.
class Search : public BothTargets {};

// 97 lines, so that page 5 starts at the last line.
std::vector<std::string> search_document()
{
    std::vector<std::string> lines = numbered_lines(97);
    lines[0] += " zero";
    lines[1] += " kiwi";
    lines[2] += " pear";
    lines[10] += " abcdefghijklm";
    lines[15] += " LAZY";
    // '[' is 5Bh and '{' is 7Bh, so a fold that ignored bit 20h in every byte would take them as
    // equal. The case that looks for "[brace" needs this line to tell such a fold from one
    // confined to letters.
    lines[20] += " {brace}";
    lines[30] += " apple";
    lines[31].resize(32, '.');  // its length byte reads as a space
    // The tab fills columns 0 to 7 and the blank takes column 8, so the zero byte that F2 finds is
    // marked at column 9. It is joined on as a char because a C string would end at it.
    lines[40] = std::string("\t ") + '\0' + "Chapter A";
    lines[50] += " pear";
    lines[60] = std::string("\t ") + '\0' + "Chapter B";
    lines[70] += " APPLE pie";
    lines[80] += " \xFF";
    lines[95] += " plum";
    lines[96] += " plum";
    return lines;
}

struct Mark {
    int row, column, length;  // length 0: nothing marked
};

struct SearchCase {
    const char* name;
    std::vector<Step> steps;
    int top_line;
    uint32_t bells;
    Mark mark;
};

const Mark none = {0, 0, 0};

// The cells in the highlight attribute on the text rows.
void expect_mark(const Result& result, const Mark& mark, uint8_t attribute)
{
    // The count rules out stray highlighted cells elsewhere and the loop fixes the place, so the
    // two pin the mark exactly. With length 0 the loop does not run and the count must be 0.
    EXPECT_EQ(cells_in_attribute(result, attribute), mark.length);
    for (int k = 0; k < mark.length; ++k)
        EXPECT_EQ(result.cell_attr(mark.row, mark.column + k), attribute)
            << "cell " << mark.row << "," << mark.column + k;
}

TEST_P(Search, ScansTheRangeOfItsKindAndShowsTheHit)
{
    const SearchCase cases[] = {
        {"find from line 0", {keys("fapple\r")}, 24, 0, {6, 4, 5}},
        {"capitals find small letters", {keys("FAPPLE\r")}, 24, 0, {6, 4, 5}},
        {"a match does not run past the end of its line", {keys("fapple \r")}, 48, 0, {22, 4, 6}},
        {"line 0 is never matched", {keys("fzero\r")}, 0, 1, none},
        {"bytes outside A-Z match only themselves", {keys("f[brace\r")}, 0, 1, none},
        {"find from line 1 wraps onto line 1", {down, f7, keys("kiwi\r")}, 0, 0, {1, 3, 4}},
        {"find from line 2 still finds line 1", {down, down, keys("fkiwi\r")}, 0, 0, {1, 3, 4}},
        {"the wrap stops before the top line", {times(10, down), keys("fabc\r")}, 10, 1, none},
        {"the wrap reaches the line above the top line",
         {times(11, down), keys("fabc\r")},
         0,
         0,
         {10, 4, 3}},
        {"a pass that starts on the last line scans it",
         {keys("fplum\r"), key('r')},
         96,
         0,
         {0, 4, 4}},
        {"A and Z are folded in the line", {keys("flazy\r")}, 0, 0, {15, 4, 4}},
        {"A and Z are folded in the pattern", {keys("fAZY\r")}, 0, 0, {15, 5, 3}},
        {"a find that misses after an F2 hit stays on its page",
         {f2, keys("fnothing\r")},
         24,
         1,
         none},
        {"find from the last line scans lines 1 to N-2",
         {key('5'), keys("5\r"), keys("fplum\r")},
         72,
         0,
         {23, 4, 4}},
        {"repeat after a hit goes on below it; small letters find capitals",
         {keys("fapple\r"), key('r')},
         48,
         0,
         {22, 4, 5}},
        {"repeat past the last hit of a find from line 0 misses",
         {keys("fapple\r"), key('r'), key('R')},
         48,
         1,
         none},
        {"repeat right after a hit wraps up to the line it was set up on",
         {page_down, keys("fpear\r"), f8},
         0,
         0,
         {2, 3, 4}},
        {"repeat after another event wraps over line 1 alone",
         {page_down, keys("fpear\r"), down, key('r')},
         49,
         1,
         none},
        {"repeat after the only hit of a find from line 0 takes no wrap",
         {keys("fkiwi\r"), key('r')},
         0,
         1,
         none},
        {"repeat after a miss misses again", {keys("fzero\r"), key('r')}, 0, 2, none},
        {"repeat before any find", {key('R')}, 0, 1, none},
        {"empty find entry runs no search", {keys("f\r")}, 0, 0, none},
        {"repeat after an empty find entry",
         {keys("fapple\r"), keys("f\r"), key('r')},
         24,
         1,
         none},
        {"ESC ends an entry that is searched all the same",
         {f7, keys("appl"), escape},
         24,
         0,
         {6, 4, 4}},
        {"the twelfth character ends the entry", {keys("fABCdefghijkl")}, 0, 0, {10, 4, 12}},
        {"F2 from line 0", {f2}, 24, 0, {16, 9, 1}},
        {"F2 after a hit goes on to the next heading", {f2, f2}, 48, 0, {12, 9, 1}},
        {"F2 past the last heading wraps to the first", {f2, f2, f2}, 24, 0, {16, 9, 1}},
        {"F2 after another event starts below the top line", {f2, f5, f2}, 24, 0, {16, 9, 1}},
        {"F3 finds the byte FFh", {f3}, 72, 0, {8, 4, 1}},
        {"F3 after a hit wraps back to it", {f3, f3}, 72, 0, {8, 4, 1}},
        {"F3 after an F2 hit starts below the heading", {f2, f3}, 72, 0, {8, 4, 1}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.lines = search_document();
        scenario.steps = c.steps;
        Result result = run_scenario(scenario, GetParam());
        // The scripts do not leave the viewer (the ESC in one of them only ends an entry), so a
        // run must end waiting for input. ASSERT returns from the whole test body, so the cases
        // after a failing one are not run.
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        EXPECT_EQ(line_on_row(result, 0), c.top_line);
        EXPECT_EQ(result.bells, c.bells);
        expect_mark(result, c.mark, 0x4E);
        // A hidden cursor and the menu bar on row 24 show that the find prompt has been taken
        // down, after a miss as well as after a hit.
        EXPECT_FALSE(cursor_visible(result));
        EXPECT_EQ(bar_cells(result, 0, 79), menu_bar);
    }
}

struct MissCase {
    const char* name;
    std::vector<Step> steps;
    int top_line;
    uint32_t bells;
};

// A marker search that misses shows the page from the line above the one
// it started below.
TEST_P(Search, MarkerSearchThatMissesStepsBackOneLine)
{
    const MissCase cases[] = {
        {"F3 on a document without FFh rings every time", {f3, f3, f3}, 0, 3},
        {"F3 right after a find hit shows the page from the hit's line",
         {keys("fkiwi\r"), f3},
         13,
         1},
        {"F3 after a hit on the last page searches without a wrap and shows line 0",
         {keys("flast\r"), f3},
         0,
         1},
        {"a find that misses repaints its top line, not the one above",
         {keys("fkiwi\r"), f3, keys("fnothing\r")},
         13,
         2},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = numbered_document(30);
        scenario.lines[13] += " kiwi";
        scenario.lines[29] += " last";
        scenario.steps = c.steps;
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        EXPECT_EQ(line_on_row(result, 0), c.top_line);
        EXPECT_EQ(result.bells, c.bells);
        expect_mark(result, none, 0x4E);
    }
}

struct FindPromptCase {
    const char* name;
    std::vector<Step> steps;
    std::string cells;  // row 24, columns 34-53
    uint8_t cursor_column;
};

// The old highlight stays while a new pattern is typed.
TEST_P(Search, FindPromptStandsOnTheBarRowOverTheLastHit)
{
    // " Find:" takes columns 34 to 39, so the cursor stands at 40 plus the number of characters
    // held: "a~ 7" gives 44, and "apx" less one Backspace gives 42.
    const FindPromptCase cases[] = {
        {"F7 opens it", {f7}, " Find:              ", 40},
        {"f opens it", {key('f')}, " Find:              ", 40},
        {"typed characters echo from column 40",
         {keys("fapple\r"), keys("Fa~ 7")},
         " Find:a~ 7          ",
         44},
        {"7Fh is taken; control bytes and 80h-FFh are not",
         {keys("fa\t\x80\xff\x01\x7f")},
         " Find:a\x7f            ",
         42},
        {"an extended key is dropped with its scan code",
         {keys("fa"), page_down, f1, key('b')},
         " Find:ab            ",
         42},
        {"Backspace takes the last one back",
         {keys("fapple\r"), keys("fapx\b")},
         " Find:ap            ",
         42},
    };
    for (const FindPromptCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.lines = search_document();
        scenario.steps = c.steps;
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        expect_prompt_on_bar(result, scenario, 34, c.cells, c.cursor_column);
        bool after_hit = line_on_row(result, 0) == 24;
        expect_mark(result, after_hit ? Mark{6, 4, 5} : none, 0x4E);
    }
}

KEVRO_BOTH_TARGETS(Search);

}  // namespace
