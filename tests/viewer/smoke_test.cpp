/*
 * Runs short scripts through the viewer and checks the machine they leave behind, then compares
 * two longer scripts between the host build and the emulated executable. Each test fills its own
 * Scenario, passes it to run_scenario and reads the Result, so the tests share no state. The Smoke
 * tests take their target from GetParam(), while the Targets tests hand a scenario to
 * expect_targets_agree, which runs it on both. Such a scenario has to end in the viewer's exit, or
 * the comparison stops before it begins.
 */
#include "tests/support/scenario.h"

namespace {

using namespace harness;

class Smoke : public BothTargets {};

TEST_P(Smoke, FirstPageShowsTheFirstLineAndEscExits)
{
    Scenario s;
    s.lines = {"Seven lamps by the river", "", "and one on the hill"};
    s.steps = {key(0x1B)};
    Result r = run_scenario(s, GetParam());
    ASSERT_EQ(r.ending, Ending::exited) << describe(r);
    EXPECT_EQ(r.exit_code, 0);
    // Row 0 held the first line until ESC, so 80 blanks show that leaving wipes the page.
    EXPECT_EQ(r.row_text(0), std::string(80, ' ')) << describe(r);
}

TEST_P(Smoke, FirstPageStandsBeforeTheFirstEvent)
{
    Scenario s;
    s.lines = {"Seven lamps by the river", "", "and one on the hill"};
    // With no steps the viewer paints its first page and then waits for an event that does not
    // come, which is the stalled ending.
    Result r = run_scenario(s, GetParam());
    ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
    EXPECT_EQ(r.row_text(0).substr(0, 24), "Seven lamps by the river") << describe(r);
    EXPECT_EQ(r.row_text(2).substr(0, 19), "and one on the hill");
    EXPECT_EQ(r.cell_attr(0, 0), 0x1F);
}

KEVRO_BOTH_TARGETS(Smoke);

}  // namespace

// The host build and the real executable leave the same machine behind,
// service call for service call.
void expect_targets_agree(const Scenario& s)
{
    Result host = run_scenario(s, Target::host);
    Result emulated = run_scenario(s, Target::emulated);
    ASSERT_EQ(host.ending, Ending::exited) << describe(host);
    ASSERT_EQ(emulated.ending, Ending::exited) << describe(emulated);
    EXPECT_EQ(host.colour_video, emulated.colour_video);
    EXPECT_EQ(host.monochrome_video, emulated.monochrome_video);
    EXPECT_EQ(host.stdout_bytes, emulated.stdout_bytes);
    EXPECT_EQ(host.printer_bytes, emulated.printer_bytes);
    EXPECT_EQ(host.files, emulated.files);
    EXPECT_EQ(host.retrace_reads, emulated.retrace_reads);
    // Equal sizes have to be settled first, because the loop indexes both lists with the same i.
    ASSERT_EQ(host.calls.size(), emulated.calls.size());
    for (size_t i = 0; i < host.calls.size(); ++i) {
        const ServiceCall& a = host.calls[i];
        const ServiceCall& b = emulated.calls[i];
        ASSERT_TRUE(a.service == b.service && a.function == b.function && a.a == b.a &&
                    a.b == b.b && a.c == b.c && a.d == b.d)
            << "call " << i << ": service " << int(a.service) << "/" << int(b.service)
            << " function " << int(a.function) << "/" << int(b.function);
    }
}

std::vector<std::string> coloured_lines(int count)
{
    std::vector<std::string> lines;
    // The blank after each E0h also ends the hex escape; a letter from a to f there would be read
    // as part of the number.
    for (int i = 0; i < count; ++i)
        lines.push_back("\tline " + std::to_string(i) + "\xE0 coloured\xE0 end");
    return lines;
}

TEST(Targets, AgreeOnMouseSavePrinterAndPagePrompt)
{
    Scenario s;
    s.lines = coloured_lines(60);
    s.mouse = Mouse::driver;
    s.command_tail = " /c";
    s.steps = {ext(0x51),        step({left_press(false), motion(12)}),
               left_press(true), motion(-20),
               ext(0x21),        key('y'),
               ext(0x23),        key('y'),
               keys("5\r"),      ext(0x3B),
               key(0x1B),        right_press()};
    expect_targets_agree(s);
}

TEST(Targets, AgreeOnMonochromeStandardOutputPaging)
{
    Scenario s;
    s.lines = coloured_lines(60);
    s.adapter = Adapter::monochrome;
    s.ega = EgaAnswer::raw;
    s.ega_raw_bx = 0x0703;
    s.command_tail = " /s";
    s.stdout_redirected = true;
    // The first four are PgDn, Down, End and Home by scan code; the final ESC ends the run.
    s.steps = {ext(0x51), ext(0x50), ext(0x4F), ext(0x47), key(0x1B)};
    expect_targets_agree(s);
}
