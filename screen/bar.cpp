#include "screen/screen.h"
#include "viewer/viewer.h"

// Each bar is 79 characters for columns 0-78; the array holds the
// literal's terminator behind them, which is never drawn.
const uint8_t menu_bar[80] = " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  "
                             "\x18\x19  PgDn   ";

const uint8_t pause_bar[80] = " Press Any Key to Continue                                         "
                              "ESC to Quit ";

void draw_bar_text(const uint8_t* text)
{
    move_cursor(bar_row, 0);
    for (uint8_t column = 0; column < bar_columns; ++column) {
        bios_write_char_attr(text[column], settings().bar_attribute, 1);
        if (column != bar_columns - 1)
            move_cursor(bar_row, column + 1);
    }
}

void draw_bar()
{
    draw_bar_text(viewer.pause_mode ? pause_bar : menu_bar);
}

void redraw_bar()
{
    draw_bar();
    move_cursor(bar_row, 34);
}
