// The bottom bar, a summary of the keys.
#include "document/document.h"
#include "screen/screen.h"
#include "viewer/state.h"

constexpr uint8_t bar_columns = screen_columns - 1;  // the last cell is never written
constexpr uint8_t resting_column = 34;

// 18h and 19h show as the up and down arrows.
constexpr Text menu_bar =
    " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  \x18\x19  PgDn   ";
constexpr Text pause_bar =
    " Press Any Key to Continue                                         ESC to Quit ";
static_assert(menu_bar.length == bar_columns && pause_bar.length == bar_columns);

static void draw_bar_text(Text text)
{
    for (uint8_t column = 0; column < bar_columns; ++column) {
        move_cursor(bar_row, column);
        bios_write_char_attr(text.bytes[column], settings().bar_attribute);
    }
}

void draw_bar()
{
    draw_bar_text(viewer.pause_mode ? pause_bar : menu_bar);
}

void redraw_bar()
{
    draw_bar();
    move_cursor(bar_row, resting_column);
}
