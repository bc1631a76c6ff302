// The page prompt. The digit that opens it only opens it: the number is then typed in full.
#include "screen/screen.h"
#include "viewer/viewer.h"

// Reads a page number on the bar row and turns it into the line that the main loop paints next.
constexpr Text page_label = " Page:     ";
constexpr uint8_t page_label_column = 44;
constexpr uint8_t page_entry_column = 51;

static InputField page_field = {3, '0', '9'};

static void show_page_prompt()
{
    move_cursor(bar_row, page_label_column);
    write_stdout(page_label);
    move_cursor(bar_row, page_entry_column);
}

static uint16_t parse_page_number()
{
    if (page_field.length == 0)
        return clamp_top_line(viewer.line_counter - viewer.lines_per_page);
    uint16_t page = 0;
    for (char digit : Text(page_field.buffer, page_field.length))
        page = page * 10 + (digit - '0');
    return compute_page_top(page);
}

uint16_t jump_to_page(uint8_t code)
{
    if (code >= '0' && code <= '9') {
        show_cursor();
        show_page_prompt();
        bool cancelled = read_field(page_field);
        if (!cancelled) {
            viewer.line_counter = parse_page_number();
            viewer.repaint_flag = true;
        }
    }
    // Reached after ESC and for a non-digit too; line_counter and repaint_flag are then unchanged.
    redraw_bar();
    hide_cursor();
    return viewer.line_counter;
}
