// The one record of state that every subsystem shares.
#ifndef KEVRO_VIEWER_STATE_H
#define KEVRO_VIEWER_STATE_H

#include <stdint.h>

constexpr uint8_t plain_attribute = 0x07;  // grey on black, as DOS has the screen

struct ViewerState {
    static constexpr uint16_t lines_per_page = 24;

    bool retrace_free = true;  // off under "/c"
    bool direct_video = true;  // off under "/s" and "/p"
    uint16_t screen_segment = 0;
    bool pause_mode = false;
    bool has_mouse = false;
    bool repaint_flag = true;   // the main loop paints before it takes the next event
    bool restore_flag = false;  // the help box or a dialog covers the page
    uint16_t line_counter = 0;  // the line to paint next
    uint16_t top_line = 0;      // the first line on screen
    uint8_t screen_attribute = plain_attribute;
    uint8_t cursor_start = 0;  // the cursor's shape when the program started
    uint8_t cursor_end = 0;
};

extern ViewerState viewer;

#endif
