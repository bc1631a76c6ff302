#include "document/document.h"
#include "screen/screen.h"
#include "viewer/viewer.h"

const uint8_t line_end[2] = {0x0D, 0x0A};
const uint8_t write_error_message[18] = {'D', 'O', 'S', ' ', 'W', 'r', 'i', 't',  'e',
                                         ' ', 'E', 'r', 'r', 'o', 'r', '.', 0x0D, 0x0A};

ExpandedLine expand_tabs(const uint8_t* text, uint16_t length)
{
    uint8_t* out = scratch_line();
    uint16_t expanded = 0;
    while (length--) {
        uint8_t byte = *text++;
        if (byte == 0x09) {
            for (uint8_t n = 0; n < 8; ++n)
                out[expanded++] = ' ';
        } else {
            out[expanded++] = byte;
        }
    }
    ExpandedLine line = {out, expanded, text};
    return line;
}

[[noreturn]] void write_error_exit()
{
    write_stdout(write_error_message, sizeof write_error_message);
    exit_program();
}

// DOS reports a full disk as a short write without an error, so a write
// that falls short counts as failed too.
static void write_checked(uint16_t handle, const uint8_t* data, uint16_t count)
{
    uint16_t written;
    if (!dos_write(handle, data, count, &written) || written != count)
        write_error_exit();
}

void write_document(uint16_t handle)
{
    const LineRecord* record = image_document();
    for (;;) {
        ++viewer.line_counter;
        uint8_t length = *record;
        const uint8_t* next = record + 1 + length;
        if (length) {
            ExpandedLine line = expand_tabs(record + 1, length);
            write_checked(handle, line.text, line.length);
        }
        write_checked(handle, line_end, sizeof line_end);
        if (viewer.line_counter == settings().line_count)
            return;
        record = next;
    }
}
