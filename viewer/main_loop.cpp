#include "screen/screen.h"
#include "search/search.h"
#include "viewer/viewer.h"

ViewerState viewer = {
    1,     // retrace_free
    1,     // direct_video
    0,     // screen_segment
    0,     // pause_mode
    0,     // has_mouse
    1,     // repaint_flag
    0,     // restore_flag
    0,     // line_counter
    0,     // top_line
    24,    // lines_per_page
    0x07,  // screen_attribute
    0,     // cursor_start
    0,     // cursor_end
};

void init_mouse()
{
    uint16_t offset = peek_word(0, 0x33 * 4);
    uint16_t segment = peek_word(0, 0x33 * 4 + 2);
    if ((offset | segment) == 0 || peek_byte(segment, offset) == 0xCF)
        return;
    if (mouse_reset() != 0xFFFF)
        return;
    viewer.has_mouse = 1;
    mouse_read_motion();
}

void start_up()
{
    hide_cursor();
    choose_video_segment();
    parse_switch();
    if (viewer.screen_segment == colour_segment) {
        viewer.screen_attribute = settings().text_attribute;
        clear_video_memory();
    } else {
        clear_screen_bios();
    }
    draw_bar();
}

[[noreturn]] void exit_program()
{
    show_cursor();
    dos_exit(0);
}

[[noreturn]] void reset_screen_and_exit()
{
    viewer.screen_attribute = 0x07;
    clear_video_memory();
    exit_program();
}

extern "C" [[noreturn]] void run_viewer()
{
    init_mouse();
    BiosCursor cursor = bios_read_cursor();
    viewer.cursor_start = cursor.shape_start;
    viewer.cursor_end = cursor.shape_end;
    start_up();
    do {
        if (viewer.repaint_flag) {
            viewer.top_line = viewer.line_counter;
            if (viewer.direct_video)
                paint_page_direct();
            else
                paint_page_stdout();
        }
        highlight_match();
    } while (!dispatch_event());
    clear_screen_bios();
    redraw_bar();
    reset_screen_and_exit();
}
