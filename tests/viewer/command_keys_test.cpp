// Which keys the command keys claim: none in pause mode, and none of the
// neighbours of the function keys they use.
#include "tests/support/expected.h"

namespace {

using namespace harness;

class CommandKeys : public BothTargets {};

// An unclaimed key does nothing, so the PgDn behind it shows the next page.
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
        Scenario scenario = numbered_document(100);
        scenario.steps = {page_down, extended(scan_code), page_down};
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        EXPECT_EQ(line_on_row(result, 0), 48);
        EXPECT_EQ(result.stdout_bytes, "");
        EXPECT_EQ(result.bells, 0u);
        EXPECT_TRUE(result.files.empty());
        EXPECT_EQ(result.printer_bytes, "");
    }
}

// In pause mode every key but ESC shows the next page, command keys too.
TEST_P(CommandKeys, PauseModeClaimsNoCommandKey)
{
    Scenario scenario = numbered_document(200);
    scenario.command_tail = " /p";
    scenario.steps = {f7, key('r'), f1, key('f'), alt_f, alt_h, f2, key('5')};
    Result result = run_scenario(scenario, GetParam());
    ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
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

TEST_P(CommandKeys, CtrlCAtAPromptIsLeftToDos)
{
    for (const Step& opener : {f7, key('5')}) {
        Scenario scenario = numbered_document(100);
        scenario.steps = {opener, ctrl_c};
        Result result = run_scenario(scenario, GetParam());
        EXPECT_EQ(result.ending, Ending::break_key) << describe(result);
    }
}

KEVRO_BOTH_TARGETS(CommandKeys);

}  // namespace
