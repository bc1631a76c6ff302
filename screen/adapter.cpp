#include "screen/screen.h"
#include "viewer/viewer.h"

// The status register shows retrace some 60 times a second; a card without
// it must not hang the viewer, so the wait gives up after this many reads.
static const uint16_t retrace_read_limit = 0xFFFF;

EgaAnswer query_ega()
{
    uint16_t info = bios_ega_info();
    EgaAnswer answer = {info != 0x0010, (info >> 8) != 0};
    return answer;
}

void choose_video_segment()
{
    EgaAnswer ega = query_ega();
    bool monochrome = ega.answered ? ega.monochrome : ((bios_equipment() >> 4) & 3) == 3;
    viewer.screen_segment = monochrome ? monochrome_segment : colour_segment;
}

void wait_retrace()
{
    for (uint16_t reads = retrace_read_limit; reads; --reads)
        if (port_in(0x3DA) & 0x08)
            return;
}

void clear_video_memory()
{
    wait_retrace();
    video_fill(viewer.screen_segment, 0, ' ', viewer.screen_attribute, 8192);
    bios_set_border(viewer.screen_attribute >> 4);
    port_out(0x3D8, 0x09);
}

void clear_text_area()
{
    if (viewer.direct_video) {
        if (!viewer.retrace_free)
            wait_retrace();
        video_fill(viewer.screen_segment, 0, 0x00, settings().text_attribute, text_rows * 80);
    } else {
        bios_scroll_up(0, viewer.screen_attribute, 0, 0, text_rows - 1, 79);
    }
}

void clear_screen_bios()
{
    bios_scroll_up(0, viewer.screen_attribute, 0, 0, bar_row, 79);
}

void move_cursor(uint8_t row, uint8_t column)
{
    bios_set_cursor(row, column);
}

void show_cursor()
{
    bios_set_cursor_shape(viewer.cursor_start, viewer.cursor_end);
}

void hide_cursor()
{
    bios_set_cursor_shape(0x20, 0x00);
}
