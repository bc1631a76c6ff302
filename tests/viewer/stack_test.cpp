// The builder keeps a fixed room below the stack; the viewer's own use must
// stay a small part of it, leaving the rest to the interrupt handlers.
#include "tests/support/expected.h"
#include "tests/support/fixture_document.h"
#include "tools/builder/image_builder.h"

using namespace harness;

TEST(Stack, EveryCommandStaysWellInsideTheReserve)
{
    Scenario scenario;
    scenario.lines = make_fixture_document();
    scenario.mouse = MouseVector::driver;
    scenario.steps = every_command;
    Result result = run_scenario(scenario, Target::emulated);
    ASSERT_EQ(result.ending, Ending::exited) << describe(result);
    EXPECT_LE(stack_top - result.lowest_sp, stack_reserve / 4);
}
