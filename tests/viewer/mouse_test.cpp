// Mouse gestures as the viewer reads them: buttons and vertical motion
// become the keys Up, Down, PgDn and ESC, and only from a driver that is
// there and answers its reset.
#include "tests/viewer/viewing.h"

namespace {

using harness::Ending;
using harness::Mouse;
using harness::Result;
using harness::Scenario;
using harness::Step;
using pcmodel::Service;
using viewing::named_keys;
using viewing::numbered_lines;

struct GestureCase {
    const char* what;
    std::vector<Step> gestures;
    int top;  // after the page at 48; -1: the viewer quit
};

class MouseGestures : public harness::BothTargets {};

TEST_P(MouseGestures, FromThePageAt48)
{
    using harness::left_press;
    using harness::motion;
    using harness::right_press;
    using harness::step;
    const GestureCase cases[] = {
        {"left press held: Up", {left_press(true)}, 47},
        {"left press released: PgDn", {left_press(false)}, 72},
        {"three presses: one PgDn", {step({left_press(), left_press(), left_press()})}, 72},
        {"right press: quit", {right_press()}, -1},
        // A waiting key comes first. The empty steps keep the script going
        // while the press waits in the driver.
        {"F5, then PgDn from the top line", {step({harness::ext(0x3F), left_press()}), Step{}}, 48},
        {"Down, then PgDn", {step({harness::ext(0x50), left_press()}), Step{}}, 73},
        {"motion 10: nothing", {motion(10)}, 48},
        {"motion -10: nothing", {motion(-10)}, 48},
        {"motion 11: Down", {motion(11)}, 49},
        {"motion -11: Up", {motion(-11)}, 47},
        {"motion 400: one Down", {motion(400)}, 49},
        {"motion 10 then 1: both lost", {motion(10), motion(1)}, 48},
        {"horizontal motion: nothing", {harness::motion_x(400)}, 48},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.lines = numbered_lines(410);
        s.mouse = Mouse::driver;
        s.steps = named_keys("PgDn PgDn");
        s.steps.insert(s.steps.end(), c.gestures.begin(), c.gestures.end());
        Result r = harness::run_scenario(s, GetParam());
        if (c.top < 0) {
            viewing::expect_clean_exit(r);
            continue;
        }
        ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
        viewing::expect_page_at(r, c.top, 410);
    }
}

TEST_P(MouseGestures, ResetThenOneDiscardedMotionRead)
{
    Scenario s;
    s.lines = numbered_lines(30);
    s.mouse = Mouse::driver;
    Result r = harness::run_scenario(s, GetParam());
    std::vector<pcmodel::ServiceCall> calls = r.calls_of(Service::mouse);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].function, 0x00);
    EXPECT_EQ(calls[1].function, 0x0B);
}

TEST_P(MouseGestures, NoDriverNoMouse)
{
    struct Case {
        const char* what;
        Mouse mouse;
        uint16_t reset_answer;
        size_t driver_calls;
    };
    const Case cases[] = {
        {"no vector", Mouse::none, 0xFFFF, 0},
        {"vector at an IRET", Mouse::iret_vector, 0xFFFF, 0},
        {"reset answers 0", Mouse::driver, 0x0000, 1},
        {"reset answers FFFEh", Mouse::driver, 0xFFFE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.lines = numbered_lines(410);
        s.mouse = c.mouse;
        s.mouse_reset_answer = c.reset_answer;
        s.steps = named_keys("PgDn PgDn");
        s.steps.push_back(harness::left_press());
        s.steps.push_back(harness::motion(400));
        s.steps.push_back(harness::right_press());
        Result r = harness::run_scenario(s, GetParam());
        ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
        viewing::expect_page_at(r, 48, 410);
        EXPECT_EQ(r.calls_of(Service::mouse).size(), c.driver_calls);
    }
}

KEVRO_BOTH_TARGETS(MouseGestures);

}  // namespace
