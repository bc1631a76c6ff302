// What the direct painter puts into video memory: the first page and the
// bar, colour codes, tabs, lines past column 80, empty records.
#include "tests/support/expected.h"

namespace {

using namespace harness;

struct Cell {
    int row, column;
    uint8_t ch, attr;
};

// Uses EXPECT and not ASSERT, so one run reports every wrong cell, each with its position in the
// trace.
void expect_cells(const Result& result, const std::vector<Cell>& cells)
{
    for (const Cell& cell : cells) {
        SCOPED_TRACE("row " + std::to_string(cell.row) + ", column " + std::to_string(cell.column));
        EXPECT_EQ(result.cell_char(cell.row, cell.column), cell.ch);
        EXPECT_EQ(result.cell_attr(cell.row, cell.column), cell.attr);
    }
}

class FirstPage : public BothTargets {};

TEST_P(FirstPage, PageBarAndHiddenCursorBeforeTheFirstEvent)
{
    struct Case {
        const char* tail;
        bool monochrome;
        uint8_t bar_attribute;
        // A reference to one of the shared bar strings, which have to outlive the table.
        const std::string& bar;
        uint8_t cursor_row, cursor_column;
    };
    // The cursor is left at row 24, column 78 for the plain and /c starts and at 0, 0 for /p and
    // /s. Only /p shows the pause bar.
    const Case cases[] = {
        {"", false, 0x4E, menu_bar, 24, 78},   {"", false, 0x70, menu_bar, 24, 78},
        {"", true, 0x4E, menu_bar, 24, 78},    {" /c", false, 0x4E, menu_bar, 24, 78},
        {" /p", false, 0x4E, pause_bar, 0, 0}, {" /s", false, 0x4E, menu_bar, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tail \"") + c.tail + "\", bar attribute " +
                     std::to_string(c.bar_attribute) + (c.monochrome ? ", monochrome" : ""));
        // With 30 lines the first page is full, so each of the rows 0 to 23 has a line to check.
        // No steps are given: the run ends at the first wait for input.
        Scenario scenario = numbered_document(30);
        scenario.command_tail = c.tail;
        scenario.settings.bar_attribute = c.bar_attribute;
        scenario.monochrome = c.monochrome;
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        for (int row = 0; row < 24; ++row)
            EXPECT_EQ(line_on_row(result, row), row) << "row " << row;
        expect_bar(result, c.bar, c.bar_attribute);
        // Column 79 keeps the space of the start-up clear.
        EXPECT_EQ(result.cell_char(24, 79), ' ');
        // The bar's attribute stops at column 78. Column 79 still has the colour of the start-up
        // clear, which depends on the adapter.
        EXPECT_EQ(result.cell_attr(24, 79), c.monochrome ? 0x07 : 0x1F);
        // Bits 5 and 6 of the cursor start register choose the cursor's mode, and 20h is the one
        // without a cursor. The low bits hold the start line and are masked out.
        EXPECT_EQ(result.cursor_start & 0x60, 0x20) << "cursor visible";
        EXPECT_EQ(result.cursor_row, c.cursor_row);
        EXPECT_EQ(result.cursor_column, c.cursor_column);
    }
}

TEST_P(FirstPage, DirectPageCellsAndClearedRest)
{
    Scenario scenario = numbered_document(30);
    Result result = run_scenario(scenario, GetParam());
    // Row 0 reads "L0", so its cells from column 2 on are cleared ones with character 0 and the
    // text attribute. Row 23 reads "L23", which puts the '3' at column 2.
    expect_cells(result, {{0, 0, 'L', 0x1F},
                          {0, 1, '0', 0x1F},
                          {0, 2, 0x00, 0x1F},
                          {0, 79, 0x00, 0x1F},
                          {23, 2, '3', 0x1F},
                          {23, 79, 0x00, 0x1F}});
}

KEVRO_BOTH_TARGETS(FirstPage);

struct CodeCase {
    const char* name;
    std::vector<std::string> lines;
    bool monochrome;

    std::vector<Cell> cells;
    // Entries replace the colour codes from the first one on; those not given keep their defaults.
    // The expected cells rest on the defaults E0h for 20h, E1h for 50h and E2h for 07h.
    std::vector<ColourCode> codes = {};  // in place of the default ones
};

// One rule explains the spans: a code byte takes no cell, and if its attribute is already the
// current one the text goes back to 1Fh, otherwise it switches to the code's attribute. Codes 1,
// 2, 1, 1 thus give 20h, 50h, 20h and 1Fh. It also explains why a 07h code turns to 1Fh on a
// monochrome page, which starts in 07h, and why two codes of equal attribute close each other's
// span. Literals are split where a letter after the escape would be read as a hex digit.
const CodeCase code_cases[] = {
    {"a code opens and closes a span",
     {"\xE0"
      "AB\xE0"
      "CD"},
     false,
     {{0, 0, 'A', 0x20},
      {0, 1, 'B', 0x20},
      {0, 2, 'C', 0x1F},
      {0, 3, 'D', 0x1F},
      {0, 4, 0x00, 0x1F}}},
    {"a span runs on into the next lines",
     {"X\xE0", "YZ", "\xE0W"},
     false,
     {{0, 0, 'X', 0x1F},
      {0, 1, 0x00, 0x1F},
      {1, 0, 'Y', 0x20},
      {1, 1, 'Z', 0x20},
      {2, 0, 'W', 0x1F}}},
    {"codes 1, 2, 1, 1",
     {"\xE0"
      "a\xE1"
      "b\xE0"
      "c\xE0"
      "d"},
     false,
     {{0, 0, 'a', 0x20}, {0, 1, 'b', 0x50}, {0, 2, 'c', 0x20}, {0, 3, 'd', 0x1F}}},
    {"a tab in a span",
     {"\xE0\tX"},
     false,
     {{0, 0, ' ', 0x20}, {0, 7, ' ', 0x20}, {0, 8, 'X', 0x20}}},
    {"the chapter marker is a cell",
     {"\xE0"
      "A" +
      std::string(1, '\0') + "B"},
     false,
     {{0, 0, 'A', 0x20}, {0, 1, 0x00, 0x20}, {0, 2, 'B', 0x20}}},
    {"code 3 of attribute 07h on a colour adapter", {"\xE2Q"}, false, {{0, 0, 'Q', 0x07}}},
    {"monochrome: pages start in 07h, a closed span returns to 1Fh",
     {"P\xE0"
      "AB\xE0"
      "CD"},
     true,
     {{0, 0, 'P', 0x07}, {0, 1, 'A', 0x20}, {0, 3, 'C', 0x1F}, {0, 5, 0x00, 0x1F}}},
    {"monochrome: a first code of attribute 07h gives 1Fh", {"\xE2Q"}, true, {{0, 0, 'Q', 0x1F}}},
    {"two codes of one code byte: the first acts",
     {"\xE0"
      "a\xE0"
      "b"},
     false,
     {{0, 0, 'a', 0x20}, {0, 1, 'b', 0x1F}},
     {{0x20, 0xE0}, {0x50, 0xE0}}},
    {"two codes of one attribute end each other's span",
     {"\xE0"
      "a\xE1"
      "b"},
     false,
     {{0, 0, 'a', 0x20}, {0, 1, 'b', 0x1F}},
     {{0x20, 0xE0}, {0x20, 0xE1}}},
    {"code bytes below the tab and among the letters",
     {"a\001b~c"},
     false,
     {{0, 0, 'a', 0x1F}, {0, 1, 'b', 0x20}, {0, 2, 'c', 0x07}},
     {{0x20, 0x01}, {0x50, 0xE1}, {0x07, '~'}}},
    {"the lowest code byte is the last one",
     {"a~b\xF0z"},
     false,
     {{0, 0, 'a', 0x1F}, {0, 1, 'b', 0x07}, {0, 2, 0xF0, 0x07}},
     {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, '~'}}},
    {"a code byte of 09h is a tab",
     {"\tX"},
     false,
     {{0, 0, ' ', 0x1F}, {0, 7, ' ', 0x1F}, {0, 8, 'X', 0x1F}},
     {{0x20, 0x09}}},
};

class ColourCodes : public BothTargets {};

TEST_P(ColourCodes, CellsAndAttributes)
{
    for (const CodeCase& c : code_cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.lines = c.lines;
        // An empty list copies nothing and leaves the defaults in place. The target is a fixed
        // array, so a case must not list more codes than it has entries.
        std::copy(c.codes.begin(), c.codes.end(), scenario.settings.colour_codes);
        scenario.monochrome = c.monochrome;

        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        expect_cells(result, c.cells);
    }
}

TEST_P(ColourCodes, EveryPageStartsInTheTextAttribute)
{
    // Line 0 opens a span that colours line 1 on the first page; with line
    // 1 at the top the span is gone and line 2 opens one instead.
    Scenario scenario = numbered_document(30);
    scenario.lines[0] = "X\xE0";
    scenario.lines[2] = "\xE0W";
    scenario.steps = {down};
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
    expect_cells(result, {{0, 0, 'L', 0x1F},
                          {0, 1, '1', 0x1F},
                          {1, 0, 'W', 0x20},
                          {2, 0, 'L', 0x20},
                          {23, 0, 'L', 0x20}});
}

KEVRO_BOTH_TARGETS(ColourCodes);

class Layout : public BothTargets {};

TEST_P(Layout, TabsAreEightBlanksWhereverTheyStand)
{
    Scenario scenario;
    // In "AB\tC" the C lands at column 2 + 8 = 10. With tab stops it would stand at column 8.
    scenario.lines = {"\tX", "AB\tC", std::string(16, '\t'), "L3"};
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
    EXPECT_EQ(result.row_text(0).substr(0, 10), std::string(8, ' ') + "X" + '\0');
    EXPECT_EQ(result.row_text(1).substr(0, 12), "AB" + std::string(8, ' ') + "C" + '\0');
    // 128 blanks: all of row 2 and 48 cells of row 3, where "L3" covers
    // the first two.
    EXPECT_EQ(result.row_text(2), std::string(80, ' '));
    // 128 - 80 = 48 blanks spill over; "L3" replaces two and 46 remain. The other 32 cells were
    // not touched after the clear and hold 0.
    EXPECT_EQ(result.row_text(3), "L3" + std::string(46, ' ') + std::string(32, '\0'));
    expect_cells(result, {{0, 0, ' ', 0x1F}, {2, 79, ' ', 0x1F}, {3, 47, ' ', 0x1F}});
}

TEST_P(Layout, LinesPastColumn80RunOntoTheNextRow)
{
    std::string long_line;  // 128 cells, the most a line may cover
    for (int k = 0; k < 128; ++k)
        long_line += static_cast<char>('a' + k % 26);
    Scenario scenario = numbered_document(30);
    scenario.lines[5] = long_line.substr(0, 90);
    scenario.lines[23] = long_line;
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
    EXPECT_EQ(result.row_text(5), long_line.substr(0, 80));
    // Row 6 holds line 6, then what line 5 left past column 79.
    EXPECT_EQ(result.row_text(6).substr(0, 11), "L6" + long_line.substr(82, 8) + '\0');
    // From row 23 the overflow lands on the bar row.
    EXPECT_EQ(result.row_text(23), long_line.substr(0, 80));
    EXPECT_EQ(result.row_text(24).substr(0, 48), long_line.substr(80, 48));
    // The overflow covers columns 0 to 47 of the bar, so the menu text shows again from column 48
    // through 78, which is 31 cells.
    EXPECT_EQ(result.row_text(24).substr(48, 31), menu_bar.substr(48));
    // The spilled cells bring the page's 1Fh with them. Offset 80 is 'c' (80 % 26 = 2) and offset
    // 127 is 'x' (127 % 26 = 23); the next cell is the bar's own, in 4Eh.
    expect_cells(result,
                 {{24, 0, 'c', 0x1F}, {24, 47, 'x', 0x1F}, {24, 48, uint8_t(menu_bar[48]), 0x4E}});

    // The next page clears rows 0-23 only: the overflow stays on the bar.
    scenario.steps = {page_down};
    // A second run from the start, with PgDn added. The first result is kept so that the two bar
    // rows can be compared cell by cell.
    Result next = run_scenario(scenario, GetParam());
    ASSERT_EQ(next.ending, Ending::stalled) << describe(next);
    EXPECT_EQ(line_on_row(next, 0), 24);
    EXPECT_EQ(next.row_text(24), result.row_text(24));
}

TEST_P(Layout, EmptyRecordsLeaveTheirRowCleared)
{
    Scenario scenario;
    // An empty record still takes a row: "D" is the fourth record and has to stand on row 3. Row 4
    // lies behind the end of the document and is cleared in the same way.
    scenario.lines = {"A", "", "", "D"};
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
    EXPECT_EQ(result.row_text(0)[0], 'A');
    EXPECT_EQ(result.row_text(1), std::string(80, '\0'));
    EXPECT_EQ(result.row_text(2), std::string(80, '\0'));
    EXPECT_EQ(result.row_text(3)[0], 'D');
    EXPECT_EQ(result.row_text(4), std::string(80, '\0'));
    expect_cells(result, {{1, 0, 0x00, 0x1F}, {3, 0, 'D', 0x1F}});
}

KEVRO_BOTH_TARGETS(Layout);

}  // namespace
