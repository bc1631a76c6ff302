// Where the next page starts. Each routine returns a line inside the document and changes nothing.
#ifndef KEVRO_VIEWER_MOVEMENT_H
#define KEVRO_VIEWER_MOVEMENT_H

#include <stdint.h>

uint16_t clamp_top_line(int16_t candidate);
uint16_t compute_page_top(uint16_t page);
uint16_t scroll_screen_down();
uint16_t scroll_screen_up();
uint16_t scroll_line_up();
uint16_t scroll_line_down();

#endif
