// The text screen: the adapter's video memory, the clears, the cursor, the page painters and the
// bottom bar.
#ifndef KEVRO_SCREEN_SCREEN_H
#define KEVRO_SCREEN_SCREEN_H

#include <stdint.h>

#include "document/text.h"

constexpr uint8_t screen_columns = 80;
constexpr uint8_t text_rows = 24;
constexpr uint8_t bar_row = 24;
constexpr uint8_t cell_bytes = 2;  // the character, then its attribute
constexpr uint16_t row_bytes = screen_columns * cell_bytes;

// Adapter, clears and cursor.
void choose_video_segment();
bool colour_adapter();
void wait_retrace();
void clear_video_memory();
void clear_text_area();
void clear_screen_bios();
void move_cursor(uint8_t row, uint8_t column);
void show_cursor();
void hide_cursor();

// Page painting, from line_counter, which is left on the line behind the last one painted.
void paint_page_direct();
void paint_page_stdout();
void write_stdout(Text text);

// Bottom bar.
void draw_bar();
void redraw_bar();

#endif
