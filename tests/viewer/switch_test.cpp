// The command-line switch: which tails view the document and how, and
// which ones give the usage text.
#include "tests/support/expected.h"

namespace {

using namespace harness;

class Switch : public BothTargets {};

// The first three view the document and stay in the viewer; usage prints its text and exits with
// code 0.
enum class Effect { direct, standard_output, pause, usage };

struct SwitchCase {
    const char* tail;
    Effect effect;
};

TEST_P(Switch, TailSelectsTheViewOrGivesTheUsageText)
{
    // A tail of at most one character gives the direct view. In a longer one the first character
    // is not looked at ("x/s" works), the second must be '/', and the third must be a small c, s
    // or p. What follows is ignored, so " /sp" acts as " /s" and " /ps" as " /p".
    const SwitchCase cases[] = {
        {"", Effect::direct},
        {" ", Effect::direct},
        {" /c", Effect::direct},
        {" /s", Effect::standard_output},
        {" /sp", Effect::standard_output},
        {" /s /p", Effect::standard_output},
        {" /p", Effect::pause},
        {" /ps", Effect::pause},
        {" /S", Effect::usage},
        {" /P", Effect::usage},
        {" /x", Effect::usage},
        {" /", Effect::usage},
        {"  /s", Effect::usage},
        {"  ", Effect::usage},
        {"/s", Effect::usage},
        {" s", Effect::usage},
        {" xs", Effect::usage},
        {"x/s", Effect::standard_output},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
        Scenario scenario = numbered_document(30);
        scenario.command_tail = c.tail;
        // Text already on the screen lets the usage cases prove that nothing was cleared or
        // painted over.
        scenario.screen_text = {"C:\\>KEVRO"};
        scenario.cursor_row = 1;
        Result result = run_scenario(scenario, GetParam());
        if (c.effect == Effect::usage) {
            ASSERT_EQ(result.ending, Ending::exited) << describe(result);
            EXPECT_EQ(result.exit_code, 0);
            EXPECT_EQ(result.stdout_bytes, usage_text);
            EXPECT_EQ(result.row_text(0).substr(0, 9), "C:\\>KEVRO") << "screen not cleared";
            EXPECT_EQ(result.row_text(24), std::string(80, ' ')) << "no bar";
            EXPECT_EQ(result.cursor_start, scenario.cursor_start) << "cursor shape restored";
            EXPECT_EQ(result.cursor_end, scenario.cursor_end);
            continue;
        }
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        EXPECT_EQ(line_on_row(result, 0), 0);
        EXPECT_EQ(line_on_row(result, 23), 23);
        EXPECT_EQ(bar_cells(result, 0, 79), c.effect == Effect::pause ? pause_bar : menu_bar);
        bool through_stdout = c.effect != Effect::direct;
        // substr on an empty string at position 0 is valid and gives "", so for the direct view
        // this demands that nothing at all was written.
        EXPECT_EQ(result.stdout_bytes.substr(0, 4), through_stdout ? "L0\r\n" : "");
        // The direct painter leaves the cells after a line's text at 00h,
        // the console's clear leaves spaces.
        EXPECT_EQ(result.cell_char(0, 2), through_stdout ? ' ' : '\0');
    }
}

KEVRO_BOTH_TARGETS(Switch);

}  // namespace
