// The line editor of the page prompt and the find prompt.
#include "viewer/input_field.h"

#include "platform/platform.h"
#include "screen/screen.h"
#include "viewer/key_event.h"

// Through the BIOS, so that the cell keeps its attribute and the cursor stays on it.
static void erase_last_echo()
{
    BiosCursor cursor = bios_read_cursor();
    move_cursor(cursor.row, cursor.column ? cursor.column - 1 : 0);
    bios_write_char(' ');
}

bool read_field(InputField& field)
{
    field.length = 0;
    while (field.length < field.max_length) {
        uint8_t code = dos_read_key_checked();
        if (code == code_escape)
            return true;
        if (code == code_enter)
            break;
        if (code == code_extended) {
            dos_read_key_checked();  // the scan code is no character
        } else if (code == code_backspace && field.length) {
            --field.length;
            erase_last_echo();
        } else if (code >= field.lowest && code <= field.highest) {
            field.buffer[field.length++] = code;
            dos_put_char(code);
        }
    }
    return false;
}
