// The builder keeps a fixed room below the stack; the viewer's own use must
// stay a small part of it, leaving the rest to the interrupt handlers.
#include "tests/support/fixture_document.h"
#include "tests/support/scenario.h"
#include "tools/builder/image_builder.h"

using namespace harness;

TEST(Stack, EveryCommandStaysWellInsideTheReserve)
{
    Scenario s;
    s.lines = make_fixture_document();
    s.mouse = Mouse::driver;
    s.steps = {ext(0x3B), key(0x1B),   ext(0x41),        keys("river\r"), key('r'),
               ext(0x3C), keys("7\r"), ext(0x21),        key('y'),        ext(0x23),
               key('y'),  ext(0x4F),   left_press(true), motion(30),      key(0x1B)};
    Result r = run_scenario(s, Target::emulated);
    ASSERT_EQ(r.ending, Ending::exited) << describe(r);
    EXPECT_LE(0xFFFE - r.lowest_sp, stack_reserve / 4);
}
