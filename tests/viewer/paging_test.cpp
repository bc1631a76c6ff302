// Moving through the document by page and by line, also after a key that does
// nothing: read off the top line on the screen.
#include "tests/support/expected.h"

namespace {

using namespace harness;

struct MoveCase {
    int line_count;
    std::vector<Step> steps;
    int top;  // the first line on screen after the keys
};

const MoveCase move_cases[] = {
    // 410 lines: 17 full pages and a last page of two lines at 408.
    {410, {}, 0},
    {410, {page_down}, 24},
    {410, {times(17, page_down)}, 408},
    {410, {times(18, page_down)}, 408},
    {410, {times(17, page_down), page_up}, 362},
    {410, {times(17, page_down), page_up, page_down}, 386},
    {410, {times(17, page_down), down}, 387},
    {410, {times(17, page_down), down, down}, 387},
    {410, {times(2, page_down), page_up}, 24},
    {410, {page_down, up}, 23},
    {410, {down, down}, 2},
    {410, {up}, 0},
    {410, {times(3, page_down), home}, 0},
    {410, {end_key}, 386},
    {410, {end_key, page_down}, 386},
    {410, {end_key, down}, 387},
    {410, {end_key, up}, 385},
    // 30 lines: a full page and a last page of six lines.
    {30, {page_down}, 24},
    {30, {page_down, page_down}, 24},
    {30, {page_down, page_up}, 0},
    {30, {page_down, down}, 7},
    {30, {end_key}, 6},
    {30, {end_key, page_up}, 0},
    {30, {end_key, down}, 7},
    {30, {end_key, down, up}, 6},
    // 24 lines: exactly one page.
    {24, {page_down}, 0},
    {24, {end_key}, 0},
    {24, {down}, 1},
    {24, {down, down}, 1},
    {24, {down, up}, 0},
    {24, {down, page_up}, 0},
    // 10 lines: nothing moves.
    {10, {page_down}, 0},
    {10, {page_up}, 0},
    {10, {up}, 0},
    {10, {down}, 0},
    {10, {end_key}, 0},
    // A key that does nothing does not move the reader's place.
    {410, {times(4, page_down), f5}, 96},
    {410, {times(4, page_down), f5, page_down}, 120},
    {410, {times(4, page_down), f5, f5, page_down}, 120},
    {410, {times(4, page_down), f5, down}, 97},
    {410, {times(4, page_down), f5, page_up}, 72},
    {410, {times(2, page_down), key('x')}, 48},
    {410, {times(2, page_down), key('x'), page_down}, 72},
    {410, {times(3, page_down), space, space, page_down}, 96},
    {410, {times(3, page_down), space, down}, 73},
    {410, {times(2, page_down), times(4, key('x')), page_down}, 72},
    {410, {times(17, page_down), key('x'), page_down}, 408},
    {410, {times(3, page_down), key('F'), enter, down}, 73},
    {410, {times(3, page_down), key('5'), escape, page_down}, 96},
    // Ctrl-C is such a key: only the prompts read with the break check.
    {410, {page_down, ctrl_c, down}, 25},
};

class Movement : public BothTargets {};

TEST_P(Movement, KeysGiveTheTopLine)
{
    for (const MoveCase& c : move_cases) {
        SCOPED_TRACE("row " + std::to_string(&c - move_cases + 1) + " of the table");
        Scenario scenario = numbered_document(c.line_count);
        scenario.steps = c.steps;
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        expect_page_at(result, c.top, c.line_count);
        expect_bar(result, menu_bar, 0x4E);
    }
}

KEVRO_BOTH_TARGETS(Movement);

}  // namespace
