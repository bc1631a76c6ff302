// Moving through the document by page and by line, and what the keys that
// no command claims leave behind: read off the top line on the screen.
#include "tests/viewer/viewing.h"

namespace {

using harness::Ending;
using harness::Result;
using harness::Scenario;
using viewing::expect_page_at;
using viewing::named_keys;
using viewing::numbered_lines;

struct MoveCase {
    int line_count;
    const char* keys;
    int top;  // the first line on screen after the keys
};

const MoveCase move_cases[] = {
    // 410 lines: 17 full pages and a last page of two lines at 408.
    {410, "", 0},
    {410, "PgDn", 24},
    {410, "PgDn*17", 408},
    {410, "PgDn*18", 408},
    {410, "PgDn*17 PgUp", 362},
    {410, "PgDn*17 PgUp PgDn", 386},
    {410, "PgDn*17 Down", 387},
    {410, "PgDn*17 Down Down", 387},
    {410, "PgDn*2 PgUp", 24},
    {410, "PgDn Up", 23},
    {410, "Down Down", 2},
    {410, "Up", 0},
    {410, "PgDn*3 Home", 0},
    {410, "End", 386},
    {410, "End PgDn", 386},
    {410, "End Down", 387},
    {410, "End Up", 385},
    // 30 lines: a full page and a last page of six lines.
    {30, "PgDn", 24},
    {30, "PgDn PgDn", 24},
    {30, "PgDn PgUp", 0},
    {30, "PgDn Down", 7},
    {30, "End", 6},
    {30, "End PgUp", 0},
    {30, "End Down", 7},
    {30, "End Down Up", 6},
    // 24 lines: exactly one page.
    {24, "PgDn", 0},
    {24, "End", 0},
    {24, "Down", 1},
    {24, "Down Down", 1},
    {24, "Down Up", 0},
    {24, "Down PgUp", 0},
    // 10 lines: nothing moves.
    {10, "PgDn", 0},
    {10, "PgUp", 0},
    {10, "Up", 0},
    {10, "Down", 0},
    {10, "End", 0},
    // An unclaimed extended key leaves the line counter at the top line.
    {410, "PgDn*4 F5", 96},
    {410, "PgDn*4 F5 PgDn", 96},
    {410, "PgDn*4 F5 F5 PgDn", 96},
    {410, "PgDn*4 F5 Down", 73},
    {410, "PgDn*4 F5 PgUp", 48},
    // An ordinary character that opens no prompt takes 24 off it each time.
    {410, "PgDn*2 x", 48},
    {410, "PgDn*2 x PgDn", 48},
    {410, "PgDn*2 x x PgDn", 24},
    {410, "PgDn*2 x Down", 25},
    {410, "PgDn*2 x x x x PgDn", 0},
    {410, "PgDn*17 x PgDn", 386},
};

class Movement : public harness::BothTargets {};

TEST_P(Movement, KeysGiveTheTopLine)
{
    for (const MoveCase& c : move_cases) {
        SCOPED_TRACE(std::to_string(c.line_count) + " lines, keys \"" + c.keys + "\"");
        Scenario s;
        s.lines = numbered_lines(c.line_count);
        s.steps = named_keys(c.keys);
        Result r = harness::run_scenario(s, GetParam());
        ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
        expect_page_at(r, c.top, c.line_count);
        viewing::expect_bar(r, viewing::menu_bar, 0x4E);
    }
}

KEVRO_BOTH_TARGETS(Movement);

}  // namespace
