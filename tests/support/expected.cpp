// The expected texts and bytes, written apart from the viewer's own, and the shared checks.
#include "tests/support/expected.h"

#include <ctype.h>
#include <stdlib.h>

namespace harness {

namespace {

// Box characters of code page 437, one byte each, so that a string's length is also its width in
// screen cells.
const char top_left = '\xDA', top_right = '\xBF', bottom_left = '\xC0', bottom_right = '\xD9',
           vertical = '\xB3', horizontal = '\xC4', tee_right = '\xC3', tee_left = '\xB4';

std::string rules(int count)
{
    return std::string(count, horizontal);
}

// Builds a row 39 cells wide: the key field ends at column 7, the description at 38, then comes
// the right edge. resize cuts as well as pads, so a key has room for 5 characters and a
// description for 27.
std::string key_line(const std::string& key, const std::string& description)
{
    std::string line = std::string(1, vertical) + " " + key;
    line.resize(7, ' ');
    line += " :  " + description;
    line.resize(38, ' ');
    return line + vertical;
}

}  // namespace

// Numbers start at 0, so the text of a line is also its index; line_on_row turns it back into that
// number.
std::vector<std::string> numbered_lines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("L" + std::to_string(i));
    return lines;
}

Scenario numbered_document(int count)
{
    Scenario scenario;
    scenario.lines = numbered_lines(count);
    return scenario;
}

int line_on_row(const Result& result, int row)
{
    std::string text = result.row_text(row);
    if (text[0] != 'L' || !isdigit(static_cast<unsigned char>(text[1])))
        return -1;
    return atoi(text.c_str() + 1);
}

// Each of the 16 lines must be 39 characters wide. The top edge reaches that with 13 + 13 + 11
// between its corners, the other full-width lines with 37.
std::string help_box()
{
    const char* const keys[12][2] = {{"F1", "Help       (This Screen )"},
                                     {"F2", "Other Chapters"},
                                     {"F3-F6", "Not Used"},
                                     {"F, F7", "Find String"},
                                     {"R, F8", "Repeat Find"},
                                     {"PgUp", "Up a Screen"},
                                     {"PgDn", "Down a Screen"},
                                     {"UpKey", "Up a Line"},
                                     {"DnKey", "Down a Line"},
                                     {"Alt-F", "Send Scriptures to Disk"},
                                     {"Alt-H", "Send Scriptures to Printer"},
                                     {"(0-9)", "Jump to Page #"}};
    std::vector<std::string> lines = {
        top_left + rules(13) + " ESC: Return " + rules(11) + top_right,
        vertical + std::string("    Help for Halvernquistmorelands   ") + vertical,
        tee_right + rules(37) + tee_left};
    for (const auto& key : keys)
        lines.push_back(key_line(key[0], key[1]));
    lines.push_back(bottom_left + rules(37) + bottom_right);
    std::string box;
    for (const std::string& line : lines)
        box += line + "\r\n";
    return box;
}

// A tab becomes 8 blanks whatever its column: one between a and b gives 10 characters, not a jump
// to the next tab stop.
std::string with_tabs_expanded(const std::string& line)
{
    std::string text;
    for (char byte : line)
        text += byte == '\t' ? std::string(8, ' ') : std::string(1, byte);
    return text;
}

std::string plain_text(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += with_tabs_expanded(line) + "\r\n";
    return text;
}

// Unlike plain_text this keeps tabs as they are, and it ends with two form feeds even when there
// are no lines.
std::string hard_copy(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text + "\f\f";
}

std::string bar_cells(const Result& result, int column, int count)
{
    return result.row_text(24).substr(column, count);
}

// The blanks after the colon are part of the match, so the answer is false once a typed digit
// shows in them.
bool page_prompt_open(const Result& result)
{
    return bar_cells(result, 44, 11) == " Page:     ";
}

// Bit 5 of the cursor's start line switches the cursor off on PC text adapters.
bool cursor_visible(const Result& result)
{
    return !(result.cursor_start & 0x20);
}

// Stops before row 24, so the cells of the bar are not counted.
int cells_in_attribute(const Result& result, uint8_t attribute)
{
    int count = 0;
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column)
            count += result.cell_attr(row, column) == attribute;
    return count;
}

void expect_page_at(const Result& result, int top, int line_count)
{
    int shown = std::min(24, line_count - top);
    for (int row = 0; row < 24; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        if (row < shown)
            EXPECT_EQ(line_on_row(result, row), top + row);
        else
            EXPECT_EQ(result.row_text(row), std::string(80, '\0'));
    }
}

// Checks columns 0-78; the last column of the row is left out. A text of another length ends this
// check at once, but the calling test goes on.
void expect_bar(const Result& result, const std::string& text, uint8_t attribute)
{
    ASSERT_EQ(text.size(), 79u);
    EXPECT_EQ(result.row_text(24).substr(0, 79), text);
    for (int column = 0; column < 79; ++column)
        if (result.cell_attr(24, column) != attribute) {
            // Stops at the first wrong column, so a bar in the wrong colour gives one message
            // instead of 79.
            ADD_FAILURE() << "bar attribute at column " << column << ": "
                          << int(result.cell_attr(24, column));
            return;
        }
}

// The prompt covers only its own cells, and the menu bar must still show on both sides. Eleven
// cells at column 44 end at 55, which leaves columns 55-78 to compare with the rest of menu_bar.
// The prompt must therefore end by column 79.
void expect_prompt_on_bar(const Result& result, const Scenario& scenario, int column,
                          const std::string& cells, uint8_t cursor_column)
{
    int end = column + static_cast<int>(cells.size());
    EXPECT_EQ(bar_cells(result, column, static_cast<int>(cells.size())), cells);
    EXPECT_EQ(bar_cells(result, 0, column), menu_bar.substr(0, column));
    EXPECT_EQ(bar_cells(result, end, 79 - end), menu_bar.substr(end));
    EXPECT_EQ(result.cursor_row, 24);
    EXPECT_EQ(result.cursor_column, cursor_column);
    EXPECT_EQ(result.cursor_start, scenario.cursor_start) << "cursor visible";
    EXPECT_EQ(result.cursor_end, scenario.cursor_end);
}

void expect_clean_exit(const Result& result)
{
    EXPECT_EQ(result.ending, Ending::exited) << describe(result);
    EXPECT_EQ(result.exit_code, 0);
}

}  // namespace harness
