// The dispatcher: what one event leads to, and the line from which the main loop paints next.
#include "document/document.h"
#include "search/search.h"
#include "viewer/viewer.h"

static uint16_t next_pause_page()
{
    if (viewer.line_counter >= settings().line_count)
        reset_screen_and_exit();
    return scroll_screen_down();
}

// A key that moves nothing brings the page back after a dialog. Otherwise, unless a page number
// follows, nothing is painted and line_counter stays as the last paint left it.
static uint16_t handle_other_key(KeyEvent event)
{
    if (viewer.restore_flag) {
        viewer.restore_flag = false;
        return viewer.top_line;
    }
    viewer.repaint_flag = false;
    return event.kind == character_key ? jump_to_page(event.code) : viewer.line_counter;
}

static uint16_t handle_viewing_key(KeyEvent event)
{
    if (event.kind == extended_key) {
        switch (event.code) {
        case scan_page_down: return scroll_screen_down();
        case scan_page_up: return scroll_screen_up();
        case scan_up: return scroll_line_up();
        case scan_down: return scroll_line_down();
        case scan_home: return 0;
        case scan_end: return clamp_top_line(settings().line_count - viewer.lines_per_page);
        }
    }
    return handle_other_key(event);
}

bool dispatch_event()
{
    viewer.repaint_flag = true;
    KeyEvent event = read_event();
    if (handle_command_key(event)) {
        viewer.line_counter = search_lines();
        return false;
    }
    clear_match_state();
    if (event.code == code_escape)
        return true;
    viewer.line_counter = viewer.pause_mode ? next_pause_page() : handle_viewing_key(event);
    return false;
}
