// Pages through standard output: "/s" and pause mode "/p".
#include "tests/support/expected.h"

namespace {

using namespace harness;

// What the standard-output painter writes for lines first to last - 1 of a
// numbered document.
std::string numbered_page(int first, int last)
{
    // The range is half open: numbered_page(0, 2) gives "L0\r\nL1\r\n", and equal bounds give an
    // empty string.
    std::string text;
    for (int i = first; i < last; ++i)
        text += "L" + std::to_string(i) + "\r\n";
    return text;
}

class StandardOutput : public BothTargets {};

TEST_P(StandardOutput, LineEndsFollowTheStoredLength)
{
    // Built by count because a "\0" literal, taken as a C string, would be empty.
    const std::string marker(1, '\0');
    Scenario scenario;
    scenario.command_tail = " /s";
    scenario.stdout_redirected = true;
    // Only the line of 80 stored bytes goes without CR LF. The third line tells stored length from
    // written width: its tab becomes 8 blanks, so 82 characters are written, yet its 75 stored
    // bytes still earn it a CR LF. The fifth shows that E0h, 00h and FFh pass through unchanged.
    scenario.lines = {std::string(79, 'a'),
                      std::string(80, 'b'),
                      "\t" + std::string(74, 'c'),  // 75 stored, 82 written
                      "",
                      "\xE0x" + marker + "y\xFF",
                      "end"};
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
    EXPECT_EQ(result.stdout_bytes, std::string(79, 'a') + "\r\n" + std::string(80, 'b') +
                                       std::string(8, ' ') + std::string(74, 'c') + "\r\n" +
                                       "\r\n" + "\xE0x" + marker + "y\xFF\r\n" + "end\r\n");
    expect_bar(result, menu_bar, 0x4E);
}

TEST_P(StandardOutput, EachPageClearsTheTextAreaThroughTheBios)
{
    Scenario scenario;
    scenario.command_tail = " /s";
    scenario.lines = numbered_lines(30);
    scenario.steps = {page_down};
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
    EXPECT_EQ(result.stdout_bytes, numbered_page(0, 24) + numbered_page(24, 30));
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(line_on_row(result, row), 24 + row) << "row " << row;
    // The second page has six lines, so row 6 would still show "L6" from the first page had the
    // text area not been cleared.
    EXPECT_EQ(result.row_text(6), std::string(80, ' '));
    EXPECT_EQ(result.cell_attr(6, 0), 0x1F);
    // One clear for the first page and one for the page after PgDn.
    EXPECT_EQ(result.calls_of(Service::video, 0x06).size(), 2u);
    expect_bar(result, menu_bar, 0x4E);
}

KEVRO_BOTH_TARGETS(StandardOutput);

// The cursor position tells the two ways out apart: quitting leaves it at row 24, column 34,
// running off the last page at 0, 0. A run that still waits is also expected at 0, 0.
struct PauseCase {
    const char* name;
    int line_count;
    std::vector<Step> steps;
    bool ends;        // the run ends (else it waits for the next event)
    int pages_shown;  // pages written to standard output
    uint8_t cursor_row, cursor_column;
};

class PauseMode : public BothTargets {};

TEST_P(PauseMode, PagesForwardUntilTheEnd)
{
    // Fifty lines make pages of 24, 24 and 2, so two events reach the last page and a third ends
    // the run. A document of 24 lines is a single page, and its first key already ends it.
    const PauseCase cases[] = {
        {"first page", 50, {}, false, 1, 0, 0},
        {"any keys page on", 50, {key('a'), page_up}, false, 3, 0, 0},
        {"command keys only page on", 50, {f1, key('F')}, false, 3, 0, 0},
        {"a key on the last page ends", 50, {key('a'), key('b'), key('c')}, true, 3, 0, 0},
        {"one page: the first key ends", 24, {key('1')}, true, 1, 0, 0},
        {"ESC quits", 50, {key('a'), escape}, true, 2, 24, 34},
        {"mouse gestures page on", 50, {left_press(true), motion(-50)}, false, 3, 0, 0},
        {"the right button quits", 50, {right_press()}, true, 1, 24, 34},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.command_tail = " /p";
        scenario.mouse = MouseVector::driver;
        scenario.lines = numbered_lines(c.line_count);
        scenario.steps = c.steps;
        Result result = run_scenario(scenario, GetParam());
        std::string pages;
        // The last page is cut at the line count: page 2 of 50 lines is numbered_page(48, 50), not
        // 48 to 72.
        for (int page = 0; page < c.pages_shown; ++page)
            pages += numbered_page(page * 24, std::min(page * 24 + 24, c.line_count));
        EXPECT_EQ(result.stdout_bytes, pages);
        EXPECT_EQ(result.cursor_row, c.cursor_row);
        EXPECT_EQ(result.cursor_column, c.cursor_column);
        if (!c.ends) {
            ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
            expect_bar(result, pause_bar, 0x4E);
            // Three pages shown put line (3 - 1) * 24 = 48 on top.
            EXPECT_EQ(line_on_row(result, 0), (c.pages_shown - 1) * 24);
            continue;
        }
        expect_clean_exit(result);
        EXPECT_EQ(result.colour_video[0], ' ');
        EXPECT_EQ(result.colour_video[1], 0x07);
        EXPECT_EQ(result.border, 0);
        EXPECT_EQ(result.mode_control, 0x09);
        EXPECT_EQ(result.cursor_start, 0x06);
        EXPECT_EQ(result.cursor_end, 0x07);
        // The quit path draws the pause bar again before the wipe; the
        // end of the pages wipes at once.
        size_t bars = c.pages_shown + 1 + (c.cursor_row == 24 ? 1 : 0);
        // Each bar costs 79 calls, one for each of its cells. ESC on the second page expects 2 + 1
        // + 1 = 4 bars, or 316 calls; the one-page case expects 1 + 1 = 2 bars, or 158.
        EXPECT_EQ(result.calls_of(Service::video, 0x09).size(), 79 * bars);
    }
}

KEVRO_BOTH_TARGETS(PauseMode);

}  // namespace
