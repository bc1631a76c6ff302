// Keys and gestures as the PC model's inputs.
#include "tests/support/keys.h"

namespace harness {

using pcmodel::InputKind;

Step key(uint8_t character)
{
    // The braces nest as the Step, its vector, and one input in the order kind, held, value.
    return {{{InputKind::key_byte, false, character}}};
}

Step keys(const std::string& text)
{
    std::vector<Step> steps;
    for (char character : text)
        steps.push_back(key(character));
    return together(steps);
}

// Both bytes share one step, so the scan code is already waiting when the program has read the
// 00h.
Step extended(uint8_t scan_code)
{
    return together({key(0x00), key(scan_code)});
}

Step left_press(bool held)
{
    return {{{InputKind::left_press, held, 0}}};
}

Step right_press()
{
    return {{{InputKind::right_press, false, 0}}};
}

Step motion(int16_t vertical)
{
    return {{{InputKind::vertical_motion, false, vertical}}};
}

Step motion_x(int16_t horizontal)
{
    return {{{InputKind::horizontal_motion, false, horizontal}}};
}

// Keeps the order of the inputs but drops the borders between the steps: the result arrives at a
// single wait.
Step together(const std::vector<Step>& steps)
{
    Step all;
    for (const Step& step : steps)
        all.inputs.insert(all.inputs.end(), step.inputs.begin(), step.inputs.end());
    return all;
}

// A count of 0 gives a step without inputs; a negative one must not be passed, since it becomes a
// vector size.
Step times(int count, const Step& step)
{
    return together(std::vector<Step>(count, step));
}

}  // namespace harness
