// The adapter the viewer picks, the start-up clear, the exit wipe and the
// waits for vertical retrace.
#include "tests/viewer/viewing.h"

namespace {

using harness::Adapter;
using harness::EgaAnswer;
using harness::Ending;
using harness::Result;
using harness::Retrace;
using harness::Scenario;
using viewing::expect_clean_exit;
using viewing::named_keys;
using viewing::numbered_lines;

// The cell at index cell (0-8191) of a video area: character, attribute.
uint16_t cell_of(const std::vector<uint8_t>& video, int cell)
{
    return video[cell * 2] | video[cell * 2 + 1] << 8;
}

class Adapters : public harness::BothTargets {};

TEST_P(Adapters, EgaAnswerThenEquipmentWordChooseTheSegment)
{
    struct Case {
        const char* what;
        EgaAnswer ega;
        uint16_t raw_bx;
        uint16_t equipment;
        bool monochrome;
    };
    const Case cases[] = {
        {"EGA colour, equipment monochrome", EgaAnswer::colour, 0, 0x30, false},
        {"EGA monochrome, equipment colour", EgaAnswer::monochrome, 0, 0x20, true},
        {"EGA mode byte 02h", EgaAnswer::raw, 0x0200, 0x20, true},
        {"EGA colour with memory code 00h", EgaAnswer::raw, 0x0000, 0x30, false},
        {"an answer equal to the request", EgaAnswer::raw, 0x0010, 0x30, true},
        {"no EGA, equipment bits 0", EgaAnswer::none, 0, 0x00, false},
        {"no EGA, equipment bits 1", EgaAnswer::none, 0, 0x10, false},
        {"no EGA, equipment bits 2", EgaAnswer::none, 0, 0x2D, false},
        {"no EGA, equipment bits 3", EgaAnswer::none, 0, 0x31, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.lines = numbered_lines(3);
        s.ega = c.ega;
        s.ega_raw_bx = c.raw_bx;
        s.equipment = c.equipment;
        s.adapter = c.monochrome ? Adapter::monochrome : Adapter::colour;
        Result r = harness::run_scenario(s, GetParam());
        ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
        const std::vector<uint8_t>& chosen = c.monochrome ? r.monochrome_video : r.colour_video;
        const std::vector<uint8_t>& other = c.monochrome ? r.colour_video : r.monochrome_video;
        EXPECT_EQ(chosen[0], 'L');
        EXPECT_EQ(chosen[1], c.monochrome ? 0x07 : 0x1F);
        EXPECT_EQ(other[0], ' ');
        EXPECT_EQ(r.calls_of(pcmodel::Service::equipment).size(),
                  c.ega == EgaAnswer::none || (c.ega == EgaAnswer::raw && c.raw_bx == 0x0010) ? 1u
                                                                                              : 0u);
    }
}

TEST_P(Adapters, StartUpClearAndBorder)
{
    struct Case {
        const char* what;
        bool monochrome;
        const char* tail;
        uint8_t text_attribute;
    };
    const Case cases[] = {
        {"colour", false, "", 0x1F},
        {"colour, bright background", false, "", 0x9E},
        {"colour under /s", false, " /s", 0x1F},
        {"monochrome", true, "", 0x1F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.lines = numbered_lines(3);
        s.command_tail = c.tail;
        s.text_attribute = c.text_attribute;
        s.screen_attribute = 0x5A;  // what the screen held before
        if (c.monochrome) {
            s.adapter = Adapter::monochrome;
            s.equipment = 0x30;
        }
        Result r = harness::run_scenario(s, GetParam());
        ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
        uint8_t fill = c.monochrome ? 0x07 : c.text_attribute;
        EXPECT_EQ(r.cell_char(24, 79), ' ');
        EXPECT_EQ(r.cell_attr(24, 79), fill);
        EXPECT_EQ(r.cell_attr(23, 79), c.tail[0] ? fill : c.text_attribute);
        if (c.monochrome) {
            EXPECT_FALSE(r.border_set);
            EXPECT_FALSE(r.mode_control_written);
            continue;
        }
        // 8192 cells of spaces, the last one past the visible screen.
        EXPECT_EQ(cell_of(r.colour_video, 2000), ' ' | fill << 8);
        EXPECT_EQ(cell_of(r.colour_video, 8191), ' ' | fill << 8);
        EXPECT_NE(cell_of(r.colour_video, 8192), ' ' | fill << 8);
        EXPECT_TRUE(r.border_set);
        EXPECT_EQ(r.border, c.text_attribute >> 4);
        EXPECT_TRUE(r.mode_control_written);
        EXPECT_EQ(r.mode_control, 0x09);
    }
}

TEST_P(Adapters, ExitWipesTheWholeVideoArea)
{
    struct Case {
        const char* what;
        bool monochrome;
        const char* tail;
        uint8_t shape_start, shape_end;
        harness::Mouse mouse;
        harness::Step quit;
    };
    const Case cases[] = {
        {"colour, ESC", false, "", 0x06, 0x07, harness::Mouse::none, harness::key(0x1B)},
        {"monochrome, ESC", true, "", 0x0B, 0x0C, harness::Mouse::none, harness::key(0x1B)},
        {"a cursor hidden at start stays hidden", false, "", 0x20, 0x00, harness::Mouse::none,
         harness::key(0x1B)},
        {"right button under /s", false, " /s", 0x06, 0x07, harness::Mouse::driver,
         harness::right_press()},
        {"ESC in pause mode", false, " /p", 0x06, 0x07, harness::Mouse::none, harness::key(0x1B)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.lines = numbered_lines(30);
        s.command_tail = c.tail;
        s.cursor_start = c.shape_start;
        s.cursor_end = c.shape_end;
        s.mouse = c.mouse;
        if (c.monochrome) {
            s.adapter = Adapter::monochrome;
            s.equipment = 0x30;
        }
        s.steps = {c.quit};
        Result r = harness::run_scenario(s, GetParam());
        expect_clean_exit(r);
        const std::vector<uint8_t>& video = c.monochrome ? r.monochrome_video : r.colour_video;
        int wrong = 0;
        for (int cell = 0; cell < 8192; ++cell)
            wrong += cell_of(video, cell) != (' ' | 0x07 << 8);
        EXPECT_EQ(wrong, 0) << "cells other than a space in 07h";
        EXPECT_TRUE(r.border_set);
        EXPECT_EQ(r.border, 0);
        EXPECT_EQ(r.mode_control, 0x09);
        // The exit wipe polls the status port on either adapter; only a
        // colour adapter's start-up waits as well.
        EXPECT_EQ(r.retrace_waits, c.monochrome ? 1u : 2u);
        EXPECT_EQ(r.cursor_row, 24);
        EXPECT_EQ(r.cursor_column, 34);
        EXPECT_EQ(r.cursor_start, c.shape_start);
        EXPECT_EQ(r.cursor_end, c.shape_end);
    }
}

KEVRO_BOTH_TARGETS(Adapters);

class Retracing : public harness::BothTargets {};

TEST_P(Retracing, WaitsPerCharacterCellUnderSlashC)
{
    struct Case {
        const char* tail;
        std::vector<std::string> lines;
        const char* keys;
        uint32_t waits;
    };
    // Without /c: the start-up wipe and the exit wipe. With /c also the
    // text-area clear of each page and one per character cell, none for
    // tab cells or code bytes.
    const Case cases[] = {
        {"", {"\tabc", "de"}, "ESC", 2},
        {" /c", {"\tabc"}, "ESC", 1 + 1 + 3 + 1},
        {" /c",
         {"\tabc", "\xE0"
                   "de\xE0"},
         "ESC",
         1 + 1 + 5 + 1},
        {" /c", {"\t\t"}, "Home ESC", 1 + 2 * 1 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tail \"") + c.tail + "\", keys " + c.keys);
        Scenario s;
        s.lines = c.lines;
        s.command_tail = c.tail;
        s.steps = named_keys(c.keys);
        Result r = harness::run_scenario(s, GetParam());
        expect_clean_exit(r);
        EXPECT_EQ(r.retrace_waits, c.waits);
    }
}

TEST_P(Retracing, AStatusPortThatNeverShowsRetraceDoesNotHang)
{
    for (const char* tail : {"", " /c"}) {
        SCOPED_TRACE(std::string("tail \"") + tail + "\"");
        Scenario s;
        s.lines = {"A"};
        s.command_tail = tail;
        s.retrace = Retrace::never;
        s.steps = named_keys("ESC");
        Result r = harness::run_scenario(s, GetParam());
        expect_clean_exit(r);
        EXPECT_EQ(r.retrace_waits, 0u);
        EXPECT_EQ(r.mode_control, 0x09);
        EXPECT_EQ(r.colour_video[0], ' ');
        EXPECT_EQ(r.colour_video[1], 0x07);
    }
}

KEVRO_BOTH_TARGETS(Retracing);

}  // namespace
