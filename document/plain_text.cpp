// The document as plain text: tabs expanded, CR LF after each line.
#include "document/document.h"
#include "screen/screen.h"
#include "viewer/exit.h"
#include "viewer/state.h"

// The command tail's 128 bytes, free once the switch has been read. The image builder accepts no
// line that expands to more.
using ScratchLine = char[128];

constexpr Text write_error_message = "DOS Write Error.\r\n";

Text expand_tabs(Text text)
{
    ScratchLine& scratch_line = *static_cast<ScratchLine*>(prefix_command_tail());
    char* out = scratch_line;
    for (char byte : text) {
        if (byte != tab)
            *out++ = byte;
        else
            for (uint8_t spaces = tab_width; spaces; --spaces)
                *out++ = ' ';
    }
    return {scratch_line, static_cast<uint16_t>(out - scratch_line)};
}

void write_error_exit()
{
    write_stdout(write_error_message);
    exit_program();
}

// DOS reports a full disk as a short write, not as an error.
static void write_checked(uint16_t handle, Text text)
{
    if (text.length && dos_write(handle, text.bytes, text.length) != text.length)
        write_error_exit();
}

void write_document(uint16_t handle)
{
    const LineRecord* record = first_record();
    do {
        write_checked(handle, expand_tabs(get_record_text(record)));
        write_checked(handle, line_end);
        record = record->next();
    } while (++viewer.line_counter != settings().line_count);
}
