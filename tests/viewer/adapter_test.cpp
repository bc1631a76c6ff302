// The adapter the viewer picks, the start-up clear, the exit wipe and the
// waits for vertical retrace.
#include "tests/support/expected.h"

namespace {

using namespace harness;

// The cell at index cell (0-8191) of a video area: character, attribute.
uint16_t cell_of(const std::vector<uint8_t>& video, int cell)
{
    // The shift binds tighter than the or, so the attribute lands in the high byte: a space in 07h
    // reads as 0x0720. The index is not checked. StartUpClearAndBorder reads cell 8192, so that
    // area has to hold at least 16,386 bytes.
    return video[cell * 2] | video[cell * 2 + 1] << 8;
}

class Adapters : public BothTargets {};

// No quit key is given, so the run has to end stalled, with the first page still in video memory
// and not yet wiped.
TEST_P(Adapters, EgaAnswerThenEquipmentWordChooseTheSegment)
{
    struct Case {
        const char* name;
        std::optional<uint16_t> ega_answer;
        uint16_t equipment;
        bool monochrome;
    };
    // The first four rows carry an equipment word that contradicts the EGA answer, to prove that
    // the answer wins: a non-zero high byte (0x0103, 0x0200) means monochrome, a zero one colour.
    // In the last four only bits 4-5 count, and only the value 3 is monochrome. 0x2D gives 2 and
    // 0x31 gives 3, whatever their low bits hold.
    const Case cases[] = {
        {"EGA colour, equipment monochrome", pcmodel::ega_colour, 0x30, false},
        {"EGA monochrome, equipment colour", 0x0103, 0x20, true},
        {"EGA mode byte 02h", 0x0200, 0x20, true},
        {"EGA colour with memory code 00h", 0x0000, 0x30, false},
        {"an answer equal to the request", 0x0010, 0x30, true},
        {"no EGA, equipment bits 0", {}, 0x00, false},
        {"no EGA, equipment bits 1", {}, 0x10, false},
        {"no EGA, equipment bits 2", {}, 0x2D, false},
        {"no EGA, equipment bits 3", {}, 0x31, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = numbered_document(3);
        scenario.ega_answer = c.ega_answer;
        scenario.equipment = c.equipment;
        scenario.monochrome = c.monochrome;
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        const std::vector<uint8_t>& chosen =
            c.monochrome ? result.monochrome_video : result.colour_video;
        const std::vector<uint8_t>& other =
            c.monochrome ? result.colour_video : result.monochrome_video;
        EXPECT_EQ(chosen[0], 'L');
        EXPECT_EQ(chosen[1], c.monochrome ? 0x07 : 0x1F);
        // A page written to both segments would pass the two checks above, so the other area must
        // not show the L.
        EXPECT_EQ(other[0], ' ');
        // An empty answer and an echoed 0x0010 both mean that no EGA replied, so value_or folds
        // them into one test. Just those runs may ask for the equipment word, and only once.
        EXPECT_EQ(result.calls_of(Service::equipment).size(),
                  c.ega_answer.value_or(0x0010) == 0x0010 ? 1u : 0u);
    }
}

TEST_P(Adapters, StartUpClearAndBorder)
{
    struct Case {
        const char* name;
        bool monochrome;
        const char* tail;
        uint8_t text_attribute;
    };
    // 0x9E has a high nibble other than that of 0x1F, so a border fixed at 1 would fail. The
    // monochrome row keeps 0x1F in the settings to show where 07h replaces it and where it does
    // not.
    const Case cases[] = {
        {"colour", false, "", 0x1F},
        {"colour, bright background", false, "", 0x9E},
        {"colour under /s", false, " /s", 0x1F},
        {"monochrome", true, "", 0x1F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = numbered_document(3);
        scenario.command_tail = c.tail;
        scenario.settings.text_attribute = c.text_attribute;
        scenario.screen_attribute = 0x5A;  // what the screen held before
        scenario.monochrome = c.monochrome;
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        uint8_t fill = c.monochrome ? 0x07 : c.text_attribute;
        EXPECT_EQ(result.cell_char(24, 79), ' ');
        EXPECT_EQ(result.cell_attr(24, 79), fill);
        // Only the monochrome row tells the two values apart: the corner of row 24 holds 07h from
        // the clear, while row 23 holds the stored 1Fh. In the colour rows both are the same
        // attribute.
        EXPECT_EQ(result.cell_attr(23, 79), c.tail[0] ? fill : c.text_attribute);
        if (c.monochrome) {
            EXPECT_FALSE(result.border_set);
            EXPECT_FALSE(result.mode_control_written);
            continue;
        }
        // 8192 cells of spaces, the last one past the visible screen.
        EXPECT_EQ(cell_of(result.colour_video, 2000), ' ' | fill << 8);
        EXPECT_EQ(cell_of(result.colour_video, 8191), ' ' | fill << 8);
        // Cell 8192 begins at byte 16384, directly behind the cleared 16 KB, so a clear that runs
        // one cell too far is caught here.
        EXPECT_NE(cell_of(result.colour_video, 8192), ' ' | fill << 8);
        EXPECT_TRUE(result.border_set);
        // The border takes the background nibble with its top bit kept: 0x1F gives 1 and 0x9E
        // gives 9.
        EXPECT_EQ(result.border, c.text_attribute >> 4);
        EXPECT_TRUE(result.mode_control_written);
        EXPECT_EQ(result.mode_control, 0x09);
    }
}

TEST_P(Adapters, ExitWipesTheWholeVideoArea)
{
    struct Case {
        const char* name;
        bool monochrome;
        const char* tail;
        uint8_t shape_start, shape_end;
        MouseVector mouse;
        Step quit;
    };
    // The cursor shapes differ from row to row so that a fixed shape written at exit cannot pass.
    // The 20h/00h row must come back as it was, not as a visible cursor.
    const Case cases[] = {
        {"colour, ESC", false, "", 0x06, 0x07, MouseVector::unset, escape},
        {"monochrome, ESC", true, "", 0x0B, 0x0C, MouseVector::unset, escape},
        {"a cursor hidden at start stays hidden", false, "", 0x20, 0x00, MouseVector::unset,
         escape},
        {"right button under /s", false, " /s", 0x06, 0x07, MouseVector::driver, right_press()},
        {"ESC in pause mode", false, " /p", 0x06, 0x07, MouseVector::unset, escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario = numbered_document(30);
        scenario.command_tail = c.tail;
        scenario.cursor_start = c.shape_start;
        scenario.cursor_end = c.shape_end;
        scenario.mouse = c.mouse;
        scenario.monochrome = c.monochrome;
        scenario.steps = {c.quit};
        Result result = run_scenario(scenario, GetParam());
        expect_clean_exit(result);
        const std::vector<uint8_t>& video =
            c.monochrome ? result.monochrome_video : result.colour_video;
        int wrong = 0;
        // Mismatches are counted, so a missed wipe gives one message and not up to 8192.
        for (int cell = 0; cell < 8192; ++cell)
            wrong += cell_of(video, cell) != (' ' | 0x07 << 8);
        EXPECT_EQ(wrong, 0) << "cells other than a space in 07h";
        // Unlike the start-up, the exit sets the border and the mode control on a monochrome
        // adapter too.
        EXPECT_TRUE(result.border_set);
        EXPECT_EQ(result.border, 0);
        EXPECT_EQ(result.mode_control, 0x09);
        // The exit wipe polls the status port on either adapter; only a
        // colour adapter's start-up waits as well.
        EXPECT_EQ(result.retrace_waits, c.monochrome ? 1u : 2u);
        EXPECT_EQ(result.cursor_row, 24);
        EXPECT_EQ(result.cursor_column, 34);
        EXPECT_EQ(result.cursor_start, c.shape_start);
        EXPECT_EQ(result.cursor_end, c.shape_end);
    }
}

KEVRO_BOTH_TARGETS(Adapters);

class Retracing : public BothTargets {};

TEST_P(Retracing, WaitsPerCharacterCellUnderSlashC)
{
    // Each sum under /c reads start-up, page clears, character cells, exit. The line "\tabc" has
    // three character cells and gives 1 + 1 + 3 + 1 = 6. The E0h bytes in the next case add
    // nothing, so its five letters give 8. With only tabs, Home draws the page a second time,
    // hence two clears and 4 in all.
    struct Case {
        const char* tail;
        // The E0h literal is split before "de" because a hex escape takes in every hex digit that
        // follows it.
        std::vector<std::string> lines;
        std::vector<Step> steps;
        uint32_t waits;
    };
    // Without /c: the start-up wipe and the exit wipe. With /c also the
    // text-area clear of each page and one per character cell, none for
    // tab cells or code bytes.
    const Case cases[] = {
        {"", {"\tabc", "de"}, {escape}, 2},
        {" /c", {"\tabc"}, {escape}, 1 + 1 + 3 + 1},
        {" /c",
         {"\tabc", "\xE0"
                   "de\xE0"},
         {escape},
         1 + 1 + 5 + 1},
        {" /c", {"\t\t"}, {home, escape}, 1 + 2 * 1 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tail \"") + c.tail + "\", waits " + std::to_string(c.waits));
        Scenario scenario;
        scenario.lines = c.lines;
        scenario.command_tail = c.tail;
        scenario.steps = c.steps;
        Result result = run_scenario(scenario, GetParam());
        expect_clean_exit(result);
        EXPECT_EQ(result.retrace_waits, c.waits);
    }
}

TEST_P(Retracing, AStatusPortThatNeverShowsRetraceDoesNotHang)
{
    for (const char* tail : {"", " /c"}) {
        SCOPED_TRACE(std::string("tail \"") + tail + "\"");
        Scenario scenario;
        scenario.lines = {"A"};
        scenario.command_tail = tail;
        scenario.retrace = RetracePattern::never;
        scenario.steps = {escape};
        Result result = run_scenario(scenario, GetParam());
        expect_clean_exit(result);
        // With retrace showing, the sums of the test above would give 2 waits without /c and 4
        // with it. Here none may be counted, yet the exit wipe must still reach video memory.
        EXPECT_EQ(result.retrace_waits, 0u);
        EXPECT_EQ(result.mode_control, 0x09);
        EXPECT_EQ(result.colour_video[0], ' ');
        EXPECT_EQ(result.colour_video[1], 0x07);
    }
}

KEVRO_BOTH_TARGETS(Retracing);

}  // namespace
