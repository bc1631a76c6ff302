// The shortest run on each target, and long ones on which the two must agree.
#include "tests/support/expected.h"

namespace {

using namespace harness;

class Smoke : public BothTargets {};

TEST_P(Smoke, EscExitsAndLeavesABlankScreen)
{
    Scenario scenario;
    scenario.lines = {"Seven lamps by the river", "", "and one on the hill"};
    scenario.steps = {escape};
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::exited) << describe(result);
    EXPECT_EQ(result.exit_code, 0);
    // The blanks have to be real spaces; cells of 00h, which the direct painter leaves after a
    // line's text, would fail here.
    EXPECT_EQ(result.row_text(0), std::string(80, ' ')) << describe(result);
}

TEST_P(Smoke, FirstPageStandsBeforeTheFirstEvent)
{
    Scenario scenario;
    scenario.lines = {"Seven lamps by the river", "", "and one on the hill"};
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
    // Only the 24 characters of the line itself are compared, since the cells after them do not
    // hold spaces on a directly painted page. Row 2 is cut to its 19 characters for the same
    // reason.
    EXPECT_EQ(result.row_text(0).substr(0, 24), "Seven lamps by the river") << describe(result);
    EXPECT_EQ(result.row_text(2).substr(0, 19), "and one on the hill");
    EXPECT_EQ(result.cell_attr(0, 0), 0x1F);
}

KEVRO_BOTH_TARGETS(Smoke);

// The host build and the real executable leave the same machine behind,
// service call for service call.
void expect_targets_agree(const Scenario& scenario)
{
    Result host = run_scenario(scenario, Target::host);
    Result emulated = run_scenario(scenario, Target::emulated);
    // Both runs must have left the viewer before their machines are compared, so a script that
    // merely stalls fails here even if the targets agree.
    ASSERT_EQ(host.ending, Ending::exited) << describe(host);
    ASSERT_EQ(emulated.ending, Ending::exited) << describe(emulated);
    EXPECT_EQ(host.colour_video, emulated.colour_video);
    EXPECT_EQ(host.monochrome_video, emulated.monochrome_video);
    EXPECT_EQ(host.stdout_bytes, emulated.stdout_bytes);
    EXPECT_EQ(host.printer_bytes, emulated.printer_bytes);
    EXPECT_EQ(host.files, emulated.files);
    EXPECT_EQ(host.retrace_reads, emulated.retrace_reads);
    ASSERT_EQ(host.calls.size(), emulated.calls.size());
    for (size_t i = 0; i < host.calls.size(); ++i) {
        const ServiceCall& a = host.calls[i];
        const ServiceCall& b = emulated.calls[i];
        // ASSERT stops at the first call that differs, as one divergence tends to shift the calls
        // after it. The casts to int make the message show numbers.
        ASSERT_TRUE(a.service == b.service && a.function == b.function && a.a == b.a &&
                    a.b == b.b && a.c == b.c && a.d == b.d)
            << "call " << i << ": service " << int(a.service) << "/" << int(b.service)
            << " function " << int(a.function) << "/" << int(b.function);
    }
}

std::vector<std::string> coloured_lines(int count)
{
    std::vector<std::string> lines;
    // Every line starts with a tab and carries two E0h bytes, so the compared pages exercise both
    // tab expansion and that byte.
    for (int i = 0; i < count; ++i)
        lines.push_back("\tline " + std::to_string(i) + "\xE0 coloured\xE0 end");
    return lines;
}

TEST(Targets, AgreeOnMouseSavePrinterAndPagePrompt)
{
    Scenario scenario;
    scenario.lines = coloured_lines(60);
    scenario.mouse = MouseVector::driver;
    scenario.command_tail = " /c";
    // The press and the motion inside together() form one step, while the later press and motion
    // are steps of their own, so both ways of delivery are compared. The order matters: each 'y'
    // must directly follow its Alt key, and the digits must come before F1.
    scenario.steps = {page_down,
                      together({left_press(false), motion(12)}),
                      left_press(true),
                      motion(-20),
                      alt_f,
                      key('y'),
                      alt_h,
                      key('y'),
                      key('2'),
                      keys("2\r"),
                      f1,
                      escape,
                      right_press()};
    expect_targets_agree(scenario);
}

TEST(Targets, AgreeOnMonochromeStandardOutputPaging)
{
    Scenario scenario;
    scenario.lines = coloured_lines(60);
    scenario.monochrome = true;
    scenario.ega_answer = 0x0703;
    scenario.command_tail = " /s";
    scenario.stdout_redirected = true;
    // Sixty lines leave room for PgDn and Down to move the view before End and Home jump; escape
    // must come last because expect_targets_agree demands an exit.
    scenario.steps = {page_down, down, end_key, home, escape};
    expect_targets_agree(scenario);
}

}  // namespace
