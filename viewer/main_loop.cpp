// Start-up, the main loop and the exits.
#include "document/document.h"
#include "screen/screen.h"
#include "search/search.h"
#include "viewer/viewer.h"

// Saves the cursor's shape, sets up the screen, then alternates painting and event handling until
// dispatch_event asks to quit. The passes share state through viewer: when repaint_flag is set,
// the page starts at line_counter.
ViewerState viewer;

static void start_up()
{
    hide_cursor();
    choose_video_segment();
    parse_switch();
    if (colour_adapter()) {
        viewer.screen_attribute = settings().text_attribute;
        clear_video_memory();
    } else {
        clear_screen_bios();
    }
    draw_bar();
}

// The status is 0 after a failure too: batch files may rely on it.
void exit_program()
{
    show_cursor();
    dos_exit(0);
}

void reset_screen_and_exit()
{
    viewer.screen_attribute = plain_attribute;
    clear_video_memory();
    exit_program();
}

void run_viewer()
{
    init_mouse();
    BiosCursor cursor = bios_read_cursor();
    // Taken before start_up hides the cursor, so that the shape saved is the one the program began
    // with.
    viewer.cursor_start = cursor.shape_start;
    viewer.cursor_end = cursor.shape_end;
    start_up();
    do {
        if (viewer.repaint_flag) {
            // The paint moves line_counter past the page, so its first line is kept beforehand.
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
