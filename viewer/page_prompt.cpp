#include "screen/screen.h"
#include "viewer/viewer.h"

InputField<3> page_field = {3, 0, {0, 0, 0}, '0', '9'};

const uint8_t page_label[12] = {' ', 'P', 'a', 'g', 'e', ':', ' ', ' ', ' ', ' ', ' ', 11};

// Backspace at a prompt: the cell left of the cursor becomes a space in its
// own attribute and the cursor stays on it.
static void erase_last_echo()
{
    BiosCursor cursor = bios_read_cursor();
    move_cursor(cursor.row, cursor.column ? cursor.column - 1 : 0);
    bios_write_char(' ', 1);
}

FieldEntry read_field(uint8_t* field)
{
    uint8_t max_length = field[0];
    uint8_t* buffer = field + 2;
    int8_t lowest = static_cast<int8_t>(buffer[max_length]);
    uint8_t highest = buffer[max_length + 1];
    FieldEntry entry = {false, 0};
    for (;;) {
        uint8_t byte = dos_read_key_checked();
        if (byte == 0x08) {
            if (entry.count) {
                --entry.count;
                erase_last_echo();
            }
            continue;
        }
        if (byte == code_escape) {
            entry.cancelled = true;
            break;
        }
        if (byte == 0x0D)
            break;
        if (byte == 0x00) {
            dos_read_key_checked();
            continue;
        }
        if (static_cast<int8_t>(byte) < lowest || byte > highest)
            continue;
        buffer[entry.count++] = byte;
        dos_put_char(byte);
        if (entry.count == max_length)
            break;
    }
    field[1] = entry.count;
    return entry;
}

void show_page_prompt()
{
    move_cursor(bar_row, 44);
    write_stdout(page_label, page_label[11]);
    move_cursor(bar_row, 51);
}

// line_counter less a page, not below line 0.
static uint16_t one_page_back()
{
    int16_t line = static_cast<int16_t>(viewer.line_counter - 24);
    return line < 0 ? 0 : line;
}

uint16_t compute_page_top(uint16_t page)
{
    uint8_t index = static_cast<uint8_t>(page - 1);
    return clamp_top_line(static_cast<int16_t>(index * 24));
}

uint16_t parse_page_number()
{
    uint8_t digits = page_field.length;
    if (digits == 0)
        return one_page_back();
    uint16_t sum = 0;
    uint16_t place = 1;
    while (digits--) {
        sum += (page_field.buffer[digits] & 0x0F) * place;
        place *= 10;
    }
    return compute_page_top(sum);
}

uint16_t jump_to_page(uint8_t code)
{
    if (code >= '0' && code <= '9') {
        show_cursor();
        show_page_prompt();
        if (!read_field(&page_field.max_length).cancelled) {
            uint16_t line = parse_page_number();
            viewer.line_counter = line;
            redraw_bar();
            hide_cursor();
            viewer.repaint_flag = 1;
            return line;
        }
    }
    viewer.line_counter = one_page_back();
    redraw_bar();
    hide_cursor();
    return viewer.line_counter;
}
