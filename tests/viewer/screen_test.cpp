// What the direct painter puts into video memory: the first page and the
// bar, colour codes, tabs, lines past column 80, empty records.
#include "tests/viewer/viewing.h"

namespace {

using harness::Adapter;
using harness::Ending;
using harness::Result;
using harness::Scenario;
using viewing::named_keys;
using viewing::numbered_lines;

struct Cell {
    int row, column;
    uint8_t ch, attr;
};

void expect_cells(const Result& r, const std::vector<Cell>& cells)
{
    for (const Cell& cell : cells) {
        SCOPED_TRACE("row " + std::to_string(cell.row) + ", column " + std::to_string(cell.column));
        EXPECT_EQ(r.cell_char(cell.row, cell.column), cell.ch);
        EXPECT_EQ(r.cell_attr(cell.row, cell.column), cell.attr);
    }
}

Scenario monochrome(Scenario s)
{
    s.adapter = Adapter::monochrome;
    s.equipment = 0x0030;
    return s;
}

class FirstPage : public harness::BothTargets {};

TEST_P(FirstPage, PageBarAndHiddenCursorBeforeTheFirstEvent)
{
    struct Case {
        const char* tail;
        bool monochrome;
        uint8_t bar_attribute;
        const std::string& bar;
        uint8_t cursor_row, cursor_column;
    };
    const Case cases[] = {
        {"", false, 0x4E, viewing::menu_bar, 24, 78},
        {"", false, 0x70, viewing::menu_bar, 24, 78},
        {"", true, 0x4E, viewing::menu_bar, 24, 78},
        {" /c", false, 0x4E, viewing::menu_bar, 24, 78},
        {" /p", false, 0x4E, viewing::pause_bar, 0, 0},
        {" /s", false, 0x4E, viewing::menu_bar, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tail \"") + c.tail + "\", bar attribute " +
                     std::to_string(c.bar_attribute) + (c.monochrome ? ", monochrome" : ""));
        Scenario s;
        s.lines = numbered_lines(30);
        s.command_tail = c.tail;
        s.bar_attribute = c.bar_attribute;
        if (c.monochrome)
            s = monochrome(s);
        Result r = harness::run_scenario(s, GetParam());
        ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
        for (int row = 0; row < 24; ++row)
            EXPECT_EQ(viewing::line_on_row(r, row), row) << "row " << row;
        viewing::expect_bar(r, c.bar, c.bar_attribute);
        // Column 79 keeps the space of the start-up clear.
        EXPECT_EQ(r.cell_char(24, 79), ' ');
        EXPECT_EQ(r.cell_attr(24, 79), c.monochrome ? 0x07 : 0x1F);
        EXPECT_EQ(r.cursor_start & 0x60, 0x20) << "cursor visible";
        EXPECT_EQ(r.cursor_row, c.cursor_row);
        EXPECT_EQ(r.cursor_column, c.cursor_column);
    }
}

TEST_P(FirstPage, DirectPageCellsAndClearedRest)
{
    Scenario s;
    s.lines = numbered_lines(30);
    Result r = harness::run_scenario(s, GetParam());
    expect_cells(r, {{0, 0, 'L', 0x1F},
                     {0, 1, '0', 0x1F},
                     {0, 2, 0x00, 0x1F},
                     {0, 79, 0x00, 0x1F},
                     {23, 2, '3', 0x1F},
                     {23, 79, 0x00, 0x1F}});
}

KEVRO_BOTH_TARGETS(FirstPage);

struct CodeCase {
    const char* what;
    std::vector<std::string> lines;
    bool monochrome;
    const char* keys;
    std::vector<Cell> cells;
    uint8_t codes[3][2];
};

const CodeCase code_cases[] = {
    {"a code opens and closes a span",
     {"\xE0"
      "AB\xE0"
      "CD"},
     false,
     "",
     {{0, 0, 'A', 0x20},
      {0, 1, 'B', 0x20},
      {0, 2, 'C', 0x1F},
      {0, 3, 'D', 0x1F},
      {0, 4, 0x00, 0x1F}},
     {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}}},
    {"a span runs on into the next lines",
     {"X\xE0", "YZ", "\xE0W"},
     false,
     "",
     {{0, 0, 'X', 0x1F},
      {0, 1, 0x00, 0x1F},
      {1, 0, 'Y', 0x20},
      {1, 1, 'Z', 0x20},
      {2, 0, 'W', 0x1F}},
     {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}}},
    {"codes 1, 2, 1, 1",
     {"\xE0"
      "a\xE1"
      "b\xE0"
      "c\xE0"
      "d"},
     false,
     "",
     {{0, 0, 'a', 0x20}, {0, 1, 'b', 0x50}, {0, 2, 'c', 0x20}, {0, 3, 'd', 0x1F}},
     {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}}},
    {"a tab in a span",
     {"\xE0\tX"},
     false,
     "",
     {{0, 0, ' ', 0x20}, {0, 7, ' ', 0x20}, {0, 8, 'X', 0x20}},
     {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}}},
    {"the chapter marker is a cell",
     {"\xE0"
      "A" +
      std::string(1, '\0') + "B"},
     false,
     "",
     {{0, 0, 'A', 0x20}, {0, 1, 0x00, 0x20}, {0, 2, 'B', 0x20}},
     {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}}},
    {"code 3 of attribute 07h on a colour adapter",
     {"\xE2Q"},
     false,
     "",
     {{0, 0, 'Q', 0x07}},
     {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}}},
    {"monochrome: pages start in 07h, a closed span returns to 1Fh",
     {"P\xE0"
      "AB\xE0"
      "CD"},
     true,
     "",
     {{0, 0, 'P', 0x07}, {0, 1, 'A', 0x20}, {0, 3, 'C', 0x1F}, {0, 5, 0x00, 0x1F}},
     {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}}},
    {"monochrome: a first code of attribute 07h gives 1Fh",
     {"\xE2Q"},
     true,
     "",
     {{0, 0, 'Q', 0x1F}},
     {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}}},
    {"two codes of one code byte: the first acts",
     {"\xE0"
      "a\xE0"
      "b"},
     false,
     "",
     {{0, 0, 'a', 0x20}, {0, 1, 'b', 0x1F}},
     {{0x20, 0xE0}, {0x50, 0xE0}, {0x07, 0xE2}}},
    {"two codes of one attribute end each other's span",
     {"\xE0"
      "a\xE1"
      "b"},
     false,
     "",
     {{0, 0, 'a', 0x20}, {0, 1, 'b', 0x1F}},
     {{0x20, 0xE0}, {0x20, 0xE1}, {0x07, 0xE2}}},
    {"a code byte of 09h is a tab",
     {"\tX"},
     false,
     "",
     {{0, 0, ' ', 0x1F}, {0, 7, ' ', 0x1F}, {0, 8, 'X', 0x1F}},
     {{0x20, 0x09}, {0x50, 0xE1}, {0x07, 0xE2}}},
};

class ColourCodes : public harness::BothTargets {};

TEST_P(ColourCodes, CellsAndAttributes)
{
    for (const CodeCase& c : code_cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.lines = c.lines;
        memcpy(s.colour_codes, c.codes, sizeof s.colour_codes);
        if (c.monochrome)
            s = monochrome(s);
        s.steps = named_keys(c.keys);
        Result r = harness::run_scenario(s, GetParam());
        ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
        expect_cells(r, c.cells);
    }
}

TEST_P(ColourCodes, EveryPageStartsInTheTextAttribute)
{
    // Line 0 opens a span that colours line 1 on the first page; with line
    // 1 at the top the span is gone and line 2 opens one instead.
    Scenario s;
    s.lines = numbered_lines(30);
    s.lines[0] = "X\xE0";
    s.lines[2] = "\xE0W";
    s.steps = named_keys("Down");
    Result r = harness::run_scenario(s, GetParam());
    ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
    expect_cells(r, {{0, 0, 'L', 0x1F},
                     {0, 1, '1', 0x1F},
                     {1, 0, 'W', 0x20},
                     {2, 0, 'L', 0x20},
                     {23, 0, 'L', 0x20}});
}

KEVRO_BOTH_TARGETS(ColourCodes);

class Layout : public harness::BothTargets {};

TEST_P(Layout, TabsAreEightBlanksWhereverTheyStand)
{
    Scenario s;
    s.lines = {"\tX", "AB\tC", std::string(16, '\t'), "L3"};
    Result r = harness::run_scenario(s, GetParam());
    ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
    EXPECT_EQ(r.row_text(0).substr(0, 10), std::string(8, ' ') + "X" + '\0');
    EXPECT_EQ(r.row_text(1).substr(0, 12), "AB" + std::string(8, ' ') + "C" + '\0');
    // 128 blanks: all of row 2 and 48 cells of row 3, where "L3" covers
    // the first two.
    EXPECT_EQ(r.row_text(2), std::string(80, ' '));
    EXPECT_EQ(r.row_text(3), "L3" + std::string(46, ' ') + std::string(32, '\0'));
    expect_cells(r, {{0, 0, ' ', 0x1F}, {2, 79, ' ', 0x1F}, {3, 47, ' ', 0x1F}});
}

TEST_P(Layout, LinesPastColumn80RunOntoTheNextRow)
{
    std::string long_line;  // 128 cells, the most a line may cover
    for (int k = 0; k < 128; ++k)
        long_line += static_cast<char>('a' + k % 26);
    Scenario s;
    s.lines = numbered_lines(30);
    s.lines[5] = long_line.substr(0, 90);
    s.lines[23] = long_line;
    Result r = harness::run_scenario(s, GetParam());
    ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
    EXPECT_EQ(r.row_text(5), long_line.substr(0, 80));
    // Row 6 holds line 6, then what line 5 left past column 79.
    EXPECT_EQ(r.row_text(6).substr(0, 11), "L6" + long_line.substr(82, 8) + '\0');
    // From row 23 the overflow lands on the bar row.
    EXPECT_EQ(r.row_text(23), long_line.substr(0, 80));
    EXPECT_EQ(r.row_text(24).substr(0, 48), long_line.substr(80, 48));
    EXPECT_EQ(r.row_text(24).substr(48, 31), viewing::menu_bar.substr(48));
    expect_cells(
        r,
        {{24, 0, 'c', 0x1F}, {24, 47, 'x', 0x1F}, {24, 48, uint8_t(viewing::menu_bar[48]), 0x4E}});

    // The next page clears rows 0-23 only: the overflow stays on the bar.
    s.steps = named_keys("PgDn");
    Result next = harness::run_scenario(s, GetParam());
    ASSERT_EQ(next.ending, Ending::stalled) << describe(next);
    EXPECT_EQ(viewing::line_on_row(next, 0), 24);
    EXPECT_EQ(next.row_text(24), r.row_text(24));
}

TEST_P(Layout, EmptyRecordsLeaveTheirRowCleared)
{
    Scenario s;
    s.lines = {"A", "", "", "D"};
    Result r = harness::run_scenario(s, GetParam());
    ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
    EXPECT_EQ(r.row_text(0)[0], 'A');
    EXPECT_EQ(r.row_text(1), std::string(80, '\0'));
    EXPECT_EQ(r.row_text(2), std::string(80, '\0'));
    EXPECT_EQ(r.row_text(3)[0], 'D');
    EXPECT_EQ(r.row_text(4), std::string(80, '\0'));
    expect_cells(r, {{1, 0, 0x00, 0x1F}, {3, 0, 'D', 0x1F}});
}

KEVRO_BOTH_TARGETS(Layout);

}  // namespace
