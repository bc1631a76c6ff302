// The display adapter: where its memory lies, the clears, vertical retrace and the cursor.
#include "document/document.h"
#include "screen/screen.h"
#include "viewer/state.h"

constexpr uint16_t colour_segment = 0xB800;
constexpr uint16_t monochrome_segment = 0xB000;
constexpr uint16_t video_memory_cells = 8192;  // all of a CGA's 16 KB

constexpr uint16_t equipment_video_bits = 0x30;  // both set: 80 x 25 monochrome

constexpr uint16_t status_port = 0x3DA;
constexpr uint8_t status_retrace = 0x08;
constexpr uint16_t mode_control_port = 0x3D8;
constexpr uint8_t mode_text_without_blinking = 0x09;

constexpr uint8_t cursor_off = 0x20;  // in the start line of the shape

// A card without the status register must not hang the viewer.
constexpr uint16_t retrace_read_limit = 0xFFFF;

struct EgaAnswer {
    bool answered;
    bool monochrome;
};

static EgaAnswer query_ega()
{
    uint16_t info = bios_ega_info();
    // A BIOS that lacks the call hands the request value back unchanged, which counts as no
    // answer. In an answer, a high byte of 0 means colour.
    return {info != ega_info_request, info >> 8 != 0};
}

void choose_video_segment()
{
    EgaAnswer ega = query_ega();
    // The equipment bits decide only when no EGA answers, and both must be set: 30h is monochrome,
    // 20h is colour.
    bool monochrome = ega.answered
                          ? ega.monochrome
                          : (bios_equipment() & equipment_video_bits) == equipment_video_bits;
    viewer.screen_segment = monochrome ? monochrome_segment : colour_segment;
}

bool colour_adapter()
{
    return viewer.screen_segment == colour_segment;
}

void wait_retrace()
{
    // Returns at once when a retrace is already running, so the caller may get only the rest of
    // it.
    for (uint16_t reads = retrace_read_limit; reads; --reads)
        if (port_in(status_port) & status_retrace)
            return;
}

void clear_video_memory()
{
    wait_retrace();
    video_select(viewer.screen_segment);
    // Fills all 8192 cells, not just the 2000 on screen.
    video_fill(0, video_memory_cells, ' ', viewer.screen_attribute);
    // The border takes the background half of the attribute: 1Fh gives 1.
    bios_set_border(viewer.screen_attribute >> 4);
    port_out(mode_control_port, mode_text_without_blinking);
}

void clear_text_area()
{
    if (!viewer.direct_video) {
        // Rows 0 to 23 only, so the bar in row 24 stays; clear_screen_bios goes one row further
        // and clears it too.
        bios_clear_window(text_rows - 1, screen_columns - 1, viewer.screen_attribute);
        return;
    }
    if (!viewer.retrace_free)
        wait_retrace();
    video_select(viewer.screen_segment);
    // 24 x 80 = 1920 cells, which also stops short of the bar.
    video_fill(0, text_rows * screen_columns, '\0', settings().text_attribute);
}

void clear_screen_bios()
{
    bios_clear_window(bar_row, screen_columns - 1, viewer.screen_attribute);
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
    bios_set_cursor_shape(cursor_off, 0);
}
