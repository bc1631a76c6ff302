// Mouse gestures as the viewer reads them: buttons and vertical motion
// become the keys Up, Down, PgDn and ESC, and only from a driver that is
// there and answers its reset.
#include "tests/support/expected.h"

namespace {

using namespace harness;

struct GestureCase {
    const char* name;
    std::vector<Step> gestures;
    // The gestures start two pages down, so the top is 48 before the first of them.
    int top;  // after the page at 48; -1: the viewer quit
};

class MouseGestures : public BothTargets {};

TEST_P(MouseGestures, FromThePageAt48)
{
    // Motion counts from 11 upwards in either direction, and one reading gives one key however
    // large it is. Readings are not added up, so 10 and then 1 move nothing. Of the cases with a
    // waiting key, Home proves the order: Home and then PgDn gives 0 + 24 = 24, while the reverse
    // would end at 0. Down gives 73 either way.
    const GestureCase cases[] = {
        {"left press held: Up", {left_press(true)}, 47},
        {"left press released: PgDn", {left_press(false)}, 72},
        {"three presses: one PgDn", {together({left_press(), left_press(), left_press()})}, 72},
        {"right press: quit", {right_press()}, -1},
        // A waiting key comes first. The empty steps keep the script going
        // while the press waits in the driver.
        {"F5, then PgDn", {together({f5, left_press()}), Step{}}, 72},
        {"Down, then PgDn", {together({down, left_press()}), Step{}}, 73},
        {"Home, then PgDn", {together({home, left_press()}), Step{}}, 24},
        {"motion 10: nothing", {motion(10)}, 48},
        {"motion -10: nothing", {motion(-10)}, 48},
        {"motion 11: Down", {motion(11)}, 49},
        {"motion -11: Up", {motion(-11)}, 47},
        {"motion 400: one Down", {motion(400)}, 49},
        {"motion 10 then 1: both lost", {motion(10), motion(1)}, 48},
        {"horizontal motion: nothing", {motion_x(400)}, 48},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = numbered_document(410);
        scenario.mouse = MouseVector::driver;
        scenario.steps = {page_down, page_down};
        scenario.steps.insert(scenario.steps.end(), c.gestures.begin(), c.gestures.end());
        Result result = run_scenario(scenario, GetParam());
        if (c.top < 0) {
            expect_clean_exit(result);
            continue;
        }
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        expect_page_at(result, c.top, 410);
    }
}

TEST_P(MouseGestures, ResetThenOneDiscardedMotionRead)
{
    Scenario scenario = numbered_document(30);
    scenario.mouse = MouseVector::driver;
    Result result = run_scenario(scenario, GetParam());
    std::vector<ServiceCall> calls = result.calls_of(Service::mouse);
    // Stops the test before the two indexed reads below if the viewer made fewer calls.
    ASSERT_GE(calls.size(), 2u);
    // Function 00h resets the driver and 0Bh reads the motion counters, which also sets them back
    // to zero. Movement from before the start is thus not taken for a key.
    EXPECT_EQ(calls[0].function, 0x00);
    EXPECT_EQ(calls[1].function, 0x0B);
}

TEST_P(MouseGestures, NoDriverNoMouse)
{
    struct Case {
        const char* name;
        MouseVector mouse;
        uint16_t reset_answer;
        size_t driver_calls;
    };
    // The first two rows keep the good answer FFFFh, so the vector alone decides and the driver is
    // not called. FFFEh shows that the answer is compared with FFFFh and not just tested for being
    // nonzero; the one call is the reset itself.
    const Case cases[] = {
        {"no vector", MouseVector::unset, 0xFFFF, 0},
        {"vector at an IRET", MouseVector::iret, 0xFFFF, 0},
        {"reset answers 0", MouseVector::driver, 0x0000, 1},
        {"reset answers FFFEh", MouseVector::driver, 0xFFFE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = numbered_document(410);
        scenario.mouse = c.mouse;
        scenario.mouse_reset_answer = c.reset_answer;
        scenario.steps = {page_down, page_down};
        scenario.steps.push_back(left_press());
        scenario.steps.push_back(motion(400));
        scenario.steps.push_back(right_press());
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        expect_page_at(result, 48, 410);
        EXPECT_EQ(result.calls_of(Service::mouse).size(), c.driver_calls);
    }
}

KEVRO_BOTH_TARGETS(MouseGestures);

}  // namespace
