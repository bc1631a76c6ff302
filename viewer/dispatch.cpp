#include "screen/screen.h"
#include "search/search.h"
#include "viewer/viewer.h"

uint16_t clamp_top_line(int16_t candidate)
{
    if (candidate >= static_cast<int16_t>(settings().line_count))
        return viewer.top_line;
    if (candidate < 0)
        return 0;
    return candidate;
}

uint16_t scroll_screen_down()
{
    return clamp_top_line(viewer.line_counter);
}

uint16_t scroll_screen_up()
{
    if (static_cast<int16_t>(viewer.line_counter - 24) <= 0)
        return 0;
    return clamp_top_line(viewer.line_counter - 48);
}

uint16_t scroll_line_up()
{
    return clamp_top_line(viewer.top_line - 1);
}

uint16_t scroll_line_down()
{
    return clamp_top_line(viewer.line_counter - 23);
}

static bool is_movement(uint8_t code)
{
    return code == scan_page_down || code == scan_page_up || code == scan_up || code == scan_down ||
           code == scan_home || code == scan_end;
}

static uint16_t move_by(uint8_t code)
{
    switch (code) {
    case scan_page_down: return scroll_screen_down();
    case scan_page_up: return scroll_screen_up();
    case scan_up: return scroll_line_up();
    case scan_down: return scroll_line_down();
    case scan_home: return 0;
    default: return clamp_top_line(settings().line_count - 24);
    }
}

// The event after the command keys had their turn: quit, a pause-mode
// step, the restore after a dialog, the page prompt, a movement or nothing.
static uint16_t handle_other_event(KeyEvent event)
{
    if (viewer.pause_mode) {
        if (viewer.line_counter >= settings().line_count)
            reset_screen_and_exit();
        return scroll_screen_down();
    }
    if (event.kind != extended_key) {
        if (viewer.restore_flag) {
            viewer.restore_flag = 0;
            return viewer.top_line;
        }
        viewer.repaint_flag = 0;
        return jump_to_page(event.code);
    }
    if (is_movement(event.code))
        return move_by(event.code);
    if (viewer.restore_flag)
        viewer.restore_flag = 0;
    else
        viewer.repaint_flag = 0;
    return viewer.top_line;
}

bool dispatch_event()
{
    viewer.repaint_flag = 1;
    CommandOutcome command = handle_command_key(read_event());
    uint16_t line;
    if (command.search_due) {
        line = search_lines().line;
    } else {
        clear_match_state();
        if (command.event.code == code_escape)
            return true;
        line = handle_other_event(command.event);
    }
    viewer.line_counter = line == 0xFFFF ? 0 : line;
    return false;
}
