// The text screen: the adapter's video memory, the clears, the cursor, the
// page painters and the bottom bar.
#ifndef KEVRO_SCREEN_H
#define KEVRO_SCREEN_H

#include <stdint.h>

#include "document/document.h"

enum : uint16_t {
    colour_segment = 0xB800,
    monochrome_segment = 0xB000,
    row_bytes = 160,
    text_rows = 24,
    bar_row = 24,
    bar_columns = 79,
};

// Adapter, clears and cursor.
struct EgaAnswer {
    bool answered;
    bool monochrome;
};
EgaAnswer query_ega();
void choose_video_segment();
void clear_video_memory();
void clear_text_area();
void clear_screen_bios();
void wait_retrace();
void move_cursor(uint8_t row, uint8_t column);
void show_cursor();
void hide_cursor();

// Page painting.
struct PaintedLine {
    uint8_t attribute;
    const LineRecord* next;
};
void write_stdout(const uint8_t* text, uint16_t count);
void paint_page_direct();
PaintedLine paint_line_direct(const LineRecord* record, uint16_t offset, uint8_t attribute);
void paint_page_stdout();

// Bottom bar.
extern const uint8_t menu_bar[80];
extern const uint8_t pause_bar[80];
void draw_bar_text(const uint8_t* text);
void draw_bar();
void redraw_bar();

#endif
