// The match highlight: which cells of video memory take which attribute
// after a hit, with tabs and code bytes before the match.
#include "tests/support/expected.h"

namespace {

using namespace harness;

class Highlight : public BothTargets {};

// Thirty numbered lines with a few replaced by targets, each placed so that its column on screen
// differs from its byte offset or lies at an edge. The patterns typed in the cases occur once
// each, so a search has a single place to stop.
std::vector<std::string> highlight_document()
{
    std::vector<std::string> lines = numbered_lines(30);
    lines[3] = "\t   qxa";
    // The literal is split because 'b' and 'c' are hex digits and would be read as part of the
    // \xE0 escape. On screen "abc " takes four cells, which puts qxb at column 4; with the two
    // code bytes shown as well it starts at column 6.
    lines[5] = "a\xE0"
               "bc\xE1 qxb";
    lines[9] = "qxd9";
    // The tab and the space cover columns 0 to 8, so the marker stands at column 9. It is added as
    // a single char because a zero inside the literal would end the string there.
    lines[12] = std::string("\t ") + '\0' + "Heading";
    lines[14] += " \xFF";
    // On the second page, so that the first one fits the console under /s.
    lines[27] = std::string(9, '\t') + "abcdeqxcuv";
    return lines;
}

struct Cell {
    int row, column;
    char ch;  // the character the cell keeps
};

struct HighlightCase {
    const char* name;
    std::string command_tail;
    bool monochrome;
    uint8_t bar_attribute;
    std::vector<Step> steps;
    uint8_t attribute;
    std::vector<Cell> cells;
};

TEST_P(Highlight, MarksThePatternsCellsInTheHighlightAttribute)
{
    // The expected colour is the bar attribute with bit 3 set: 40h becomes 48h, while 4Eh has the
    // bit already and stays 4Eh. On a monochrome adapter it is F0h whatever the bar attribute is.
    const HighlightCase cases[] = {
        {"match at byte 0",
         "",
         false,
         0x4E,
         {keys("fqxd\r")},
         0x4E,
         {{9, 0, 'q'}, {9, 1, 'x'}, {9, 2, 'd'}}},
        {"a tab and three spaces before the match",
         "",
         false,
         0x4E,
         {keys("fqxa\r")},
         0x4E,
         {{3, 11, 'q'}, {3, 12, 'x'}, {3, 13, 'a'}}},
        {"code bytes before the match take no cell",
         "",
         false,
         0x4E,
         {keys("fqxb\r")},
         0x4E,
         {{5, 4, 'q'}, {5, 5, 'x'}, {5, 6, 'b'}}},
        // Through standard output the console shows each code byte in a
        // cell of its own, and the mark follows what it shows.
        {"code bytes keep their cells under /s",
         " /s",
         false,
         0x4E,
         {keys("fqxb\r")},
         0x4E,
         {{5, 6, 'q'}, {5, 7, 'x'}, {5, 8, 'b'}}},
        {"a mark past column 79 goes on at the next row",
         "",
         false,
         0x4E,
         {keys("fqxcuv\r")},
         0x4E,
         {{3, 77, 'q'}, {3, 78, 'x'}, {3, 79, 'c'}, {4, 0, 'L'}, {4, 1, '2'}}},
        {"an F2 hit marks the heading's marker", "", false, 0x4E, {f2}, 0x4E, {{12, 9, '\0'}}},
        {"an F3 hit marks the FFh byte", "", false, 0x4E, {f3}, 0x4E, {{14, 4, '\xFF'}}},
        {"bar attribute 40h gives 48h",
         "",
         false,
         0x40,
         {keys("fqxd\r")},
         0x48,
         {{9, 0, 'q'}, {9, 1, 'x'}, {9, 2, 'd'}}},
        {"monochrome marks in F0h",
         "",
         true,
         0x4E,
         {keys("fqxa\r")},
         0xF0,
         {{3, 11, 'q'}, {3, 12, 'x'}, {3, 13, 'a'}}},
        {"monochrome F0h under /s",
         " /s",
         true,
         0x40,
         {keys("fqxa\r")},
         0xF0,
         {{3, 11, 'q'}, {3, 12, 'x'}, {3, 13, 'a'}}},
    };
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.lines = highlight_document();
        scenario.command_tail = c.command_tail;
        scenario.settings.bar_attribute = c.bar_attribute;
        scenario.monochrome = c.monochrome;
        scenario.steps = c.steps;
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        ASSERT_EQ(result.monochrome, c.monochrome);
        // The total has to match exactly, so a mark that runs one cell too far fails even though
        // every listed cell is right.
        EXPECT_EQ(cells_in_attribute(result, c.attribute), static_cast<int>(c.cells.size()))
            << describe(result);
        for (const Cell& cell : c.cells) {
            EXPECT_EQ(result.cell_attr(cell.row, cell.column), c.attribute)
                << cell.row << "," << cell.column;
            // The cast keeps FFh as 255; a signed char would turn it into -1 and not match the
            // byte read from the screen.
            EXPECT_EQ(result.cell_char(cell.row, cell.column), static_cast<uint8_t>(cell.ch))
                << cell.row << "," << cell.column;
        }
    }
}

KEVRO_BOTH_TARGETS(Highlight);

}  // namespace
