/*
 * Runs a three-line document on each target: with Esc the program must exit and leave row 0 blank,
 * and without input it must stall with its first page on the screen.
 */
#include "tests/harness/scenario.h"

namespace {

using namespace harness;

class Smoke : public BothTargets {};

TEST_P(Smoke, FirstPageShowsTheFirstLineAndEscExits) {
    Scenario s;
    s.lines = {"Seven lamps by the river", "", "and one on the hill"};
    s.steps = {key(0x1B)};
    Result r = run_scenario(s, GetParam());
    ASSERT_EQ(r.ending, Ending::exited) << describe(r);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.row_text(0), std::string(80, ' ')) << describe(r);
}

TEST_P(Smoke, FirstPageStandsBeforeTheFirstEvent) {
    Scenario s;
    s.lines = {"Seven lamps by the river", "", "and one on the hill"};
    // No steps are given, so the run stalls when the program waits for input, and the screen is
    // still as drawn before any key.
    Result r = run_scenario(s, GetParam());
    ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
    EXPECT_EQ(r.row_text(0).substr(0, 24), "Seven lamps by the river")
        << describe(r);
    EXPECT_EQ(r.row_text(2).substr(0, 19), "and one on the hill");
    EXPECT_EQ(r.cell_attr(0, 0), 0x1F);
}

KEVRO_BOTH_TARGETS(Smoke);

}  // namespace
