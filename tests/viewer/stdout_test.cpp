// Pages through standard output: "/s" and pause mode "/p".
#include "tests/viewer/viewing.h"

namespace {

using harness::Ending;
using harness::Result;
using harness::Scenario;
using viewing::expect_clean_exit;
using viewing::named_keys;
using viewing::numbered_lines;

// What the standard-output painter writes for lines first to last - 1 of a
// numbered document.
std::string numbered_page(int first, int last)
{
    std::string text;
    for (int i = first; i < last; ++i)
        text += "L" + std::to_string(i) + "\r\n";
    return text;
}

class StandardOutput : public harness::BothTargets {};

TEST_P(StandardOutput, LineEndsFollowTheStoredLength)
{
    const std::string marker(1, '\0');
    Scenario s;
    s.command_tail = " /s";
    s.stdout_redirected = true;
    s.lines = {std::string(79, 'a'),
               std::string(80, 'b'),
               "\t" + std::string(74, 'c'),  // 75 stored, 82 written
               "",
               "\xE0x" + marker + "y\xFF",
               "end"};
    Result r = harness::run_scenario(s, GetParam());
    ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
    EXPECT_EQ(r.stdout_bytes, std::string(79, 'a') + "\r\n" + std::string(80, 'b') +
                                  std::string(8, ' ') + std::string(74, 'c') + "\r\n" + "\r\n" +
                                  "\xE0x" + marker + "y\xFF\r\n" + "end\r\n");
    viewing::expect_bar(r, viewing::menu_bar, 0x4E);
}

TEST_P(StandardOutput, EachPageClearsTheTextAreaThroughTheBios)
{
    Scenario s;
    s.command_tail = " /s";
    s.lines = numbered_lines(30);
    s.steps = named_keys("PgDn");
    Result r = harness::run_scenario(s, GetParam());
    ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
    EXPECT_EQ(r.stdout_bytes, numbered_page(0, 24) + numbered_page(24, 30));
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(viewing::line_on_row(r, row), 24 + row) << "row " << row;
    EXPECT_EQ(r.row_text(6), std::string(80, ' '));
    EXPECT_EQ(r.cell_attr(6, 0), 0x1F);
    EXPECT_EQ(r.calls_of(pcmodel::Service::video, 0x06).size(), 2u);
    viewing::expect_bar(r, viewing::menu_bar, 0x4E);
}

KEVRO_BOTH_TARGETS(StandardOutput);

struct PauseCase {
    const char* what;
    int line_count;
    std::vector<harness::Step> steps;
    bool ends;        // the run ends (else it waits for the next event)
    int pages_shown;  // pages written to standard output
    uint8_t cursor_row, cursor_column;
};

class PauseMode : public harness::BothTargets {};

TEST_P(PauseMode, PagesForwardUntilTheEnd)
{
    using harness::ext;
    using harness::key;
    const PauseCase cases[] = {
        {"first page", 50, {}, false, 1, 0, 0},
        {"any keys page on", 50, {key('a'), ext(0x49)}, false, 3, 0, 0},
        {"command keys only page on", 50, {ext(0x3B), key('F')}, false, 3, 0, 0},
        {"a key on the last page ends", 50, {key('a'), key('b'), key('c')}, true, 3, 0, 0},
        {"one page: the first key ends", 24, {key('1')}, true, 1, 0, 0},
        {"ESC quits", 50, {key('a'), key(0x1B)}, true, 2, 24, 34},
        {"mouse gestures page on",
         50,
         {harness::left_press(true), harness::motion(-50)},
         false,
         3,
         0,
         0},
        {"the right button quits", 50, {harness::right_press()}, true, 1, 24, 34},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.command_tail = " /p";
        s.mouse = harness::Mouse::driver;
        s.lines = numbered_lines(c.line_count);
        s.steps = c.steps;
        Result r = harness::run_scenario(s, GetParam());
        std::string pages;
        for (int page = 0; page < c.pages_shown; ++page)
            pages += numbered_page(page * 24, std::min(page * 24 + 24, c.line_count));
        EXPECT_EQ(r.stdout_bytes, pages);
        EXPECT_EQ(r.cursor_row, c.cursor_row);
        EXPECT_EQ(r.cursor_column, c.cursor_column);
        if (!c.ends) {
            ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
            viewing::expect_bar(r, viewing::pause_bar, 0x4E);
            EXPECT_EQ(viewing::line_on_row(r, 0), (c.pages_shown - 1) * 24);
            continue;
        }
        expect_clean_exit(r);
        EXPECT_EQ(r.colour_video[0], ' ');
        EXPECT_EQ(r.colour_video[1], 0x07);
        EXPECT_EQ(r.border, 0);
        EXPECT_EQ(r.mode_control, 0x09);
        EXPECT_EQ(r.cursor_start, 0x06);
        EXPECT_EQ(r.cursor_end, 0x07);
        // The quit path draws the pause bar again before the wipe; the
        // end of the pages wipes at once.
        size_t bars = c.pages_shown + 1 + (c.cursor_row == 24 ? 1 : 0);
        EXPECT_EQ(r.calls_of(pcmodel::Service::video, 0x09).size(), 79 * bars);
    }
}

KEVRO_BOTH_TARGETS(PauseMode);

}  // namespace
