// Which keys the command keys claim: none in pause mode, and none of the
// neighbours of the function keys they use.
#include "tests/viewer/command_support.h"

using namespace commands;
using harness::ext;
using harness::key;
using harness::Step;

namespace {

class CommandKeys : public harness::BothTargets {};

// An unclaimed key paints nothing and leaves the line counter at the top
// line, so the PgDn behind it paints the same page again.
TEST_P(CommandKeys, NeighboursOfTheCommandKeysAreNotClaimed)
{
    const uint8_t unclaimed[] = {
        0x54, 0x5E, 0x68,              // Shift-, Ctrl-, Alt-F1
        0x55, 0x69,                    // Shift-F2, Alt-F3
        0x5A, 0x64,                    // Shift-F7, Ctrl-F7
        0x5B, 0x6F,                    // Shift-F8, Alt-F8
        0x3E, 0x3F, 0x40, 0x43, 0x44,  // F4, F5, F6, F9, F10
        0x13, 0x2D,                    // Alt-R, Alt-X
    };
    for (uint8_t scan_code : unclaimed) {
        SCOPED_TRACE(testing::Message() << "scan code " << std::hex << int(scan_code));
        harness::Scenario scenario = numbered_document(100);
        scenario.steps = {ext(scan_page_down), ext(scan_code), ext(scan_page_down)};
        harness::Result result = harness::run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, harness::Ending::stalled) << harness::describe(result);
        EXPECT_EQ(line_on_row(result, 0), 24);
        EXPECT_EQ(result.stdout_bytes, "");
        EXPECT_EQ(result.bells, 0u);
        EXPECT_TRUE(result.files.empty());
        EXPECT_EQ(result.printer_bytes, "");
    }
}

// In pause mode every key but ESC shows the next page, command keys too.
TEST_P(CommandKeys, PauseModeClaimsNoCommandKey)
{
    harness::Scenario scenario = numbered_document(200);
    scenario.command_tail = " /p";
    scenario.steps = {ext(scan_f7),    key('r'),        ext(scan_f1), key('f'),
                      ext(scan_alt_f), ext(scan_alt_h), ext(scan_f2), key('5')};
    harness::Result result = harness::run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, harness::Ending::stalled) << harness::describe(result);
    EXPECT_EQ(line_on_row(result, 0), 8 * 24);
    EXPECT_EQ(bar_cells(result, 0, 79), pause_bar);
    EXPECT_EQ(result.stdout_bytes.find("Find:"), std::string::npos);
    EXPECT_EQ(result.stdout_bytes.find("Page:"), std::string::npos);
    EXPECT_EQ(result.stdout_bytes.find(help_box().substr(0, 39)), std::string::npos);
    EXPECT_EQ(result.stdout_bytes.find(clone_prompt), std::string::npos);
    EXPECT_EQ(result.stdout_bytes.find(printer_prompt), std::string::npos);
    EXPECT_EQ(result.bells, 0u);
    EXPECT_TRUE(result.files.empty());
    EXPECT_EQ(result.printer_bytes, "");
}

KEVRO_BOTH_TARGETS(CommandKeys);

}  // namespace
