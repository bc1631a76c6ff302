/*
 * Builds the documents and the expected texts that the command tests compare with a run, and
 * checks prompts on the bottom row. The bar checks read row 24 of a finished result through one
 * helper and compare it with the menu bar around the prompt. The expected output comes in two
 * forms: one with tabs expanded, the other with the stored bytes and closing form feeds. The
 * functions keep no state between calls.
 */
#include "tests/viewer/command_support.h"

namespace commands {

harness::Scenario numbered_document(int count)
{
    harness::Scenario scenario;
    scenario.lines = numbered_lines(count);
    return scenario;
}

std::string bar_cells(const harness::Result& result, int column, int count)
{
    return result.row_text(24).substr(column, count);
}

void expect_prompt_on_bar(const harness::Result& result, const harness::Scenario& scenario,
                          int column, const std::string& cells, uint8_t cursor_column)
{
    // The first column behind the prompt. A prompt of 11 cells at column 44 ends at 55, which
    // leaves 24 cells to match the rest of the menu bar. Column 79 is not compared.
    int end = column + static_cast<int>(cells.size());
    EXPECT_EQ(bar_cells(result, column, static_cast<int>(cells.size())), cells);
    EXPECT_EQ(bar_cells(result, 0, column), menu_bar.substr(0, column));
    EXPECT_EQ(bar_cells(result, end, 79 - end), menu_bar.substr(end));
    EXPECT_EQ(result.cursor_row, 24);
    EXPECT_EQ(result.cursor_column, cursor_column);
    EXPECT_EQ(result.cursor_start, scenario.cursor_start) << "cursor visible";
    EXPECT_EQ(result.cursor_end, scenario.cursor_end);
}

bool page_prompt_open(const harness::Result& result)
{
    return bar_cells(result, 44, 11) == " Page:     ";
}

const std::string clone_prompt =
    "This will \"Clone\" a Text Copy of the file.  Do you wish to continue?";
const std::string printer_prompt = "Printer ready? <y/n>: ";
const std::string write_error = "DOS Write Error.\r\n";

namespace {

const char top_left = '\xDA', top_right = '\xBF', bottom_left = '\xC0', bottom_right = '\xD9',
           vertical = '\xB3', horizontal = '\xC4', tee_right = '\xC3', tee_left = '\xB4';

std::string rules(int count)
{
    return std::string(count, horizontal);
}

std::string key_line(const std::string& key, const std::string& description)
{
    std::string line = std::string(1, vertical) + " " + key;
    // The frame, a blank and a key of up to five characters fill seven columns, as "F3-F6" does.
    // The description then starts at column 11 and has 27 columns before the right frame. resize
    // also cuts, so a longer text would lose its end without notice.
    line.resize(7, ' ');
    line += " :  " + description;
    line.resize(38, ' ');
    return line + vertical;
}

std::string expand(const std::string& line)
{
    std::string text;
    // A tab becomes eight blanks wherever it stands, not a move to the next tab stop: "a\tb" grows
    // to ten characters.
    for (char byte : line)
        text += byte == '\t' ? std::string(8, ' ') : std::string(1, byte);
    return text;
}

}  // namespace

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
    // Each line must come to 39 characters; the top one is 1 + 13 + 13 + 11 + 1. A changed title
    // needs its rules adjusted to match.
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

std::string plain_text(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += expand(line) + "\r\n";
    return text;
}

// Tabs stay single bytes here, so this text is shorter than plain_text for a document with many
// tabs, in spite of the two form feeds.
std::string hard_copy(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text + "\f\f";
}

}  // namespace commands
