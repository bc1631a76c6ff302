// The document as plain text, CR LF after each line: for the saved copy and the printer.
#include "document/document.h"
#include "screen/screen.h"
#include "viewer/exit.h"
#include "viewer/state.h"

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
    end_printout();
    write_stdout(write_error_message);
    exit_program();
}

// DOS reports a full disk as a short write, not as an error.
void write_checked(uint16_t handle, Text text)
{
    if (text.length && dos_write(handle, text.bytes, text.length) != text.length)
        write_error_exit();
}

void write_document(uint16_t handle, Tabs tabs)
{
    viewer.line_counter = 0;
    const LineRecord* record = first_record();
    do {
        Text line = get_record_text(record);
        write_checked(handle, tabs == Tabs::kept ? line : expand_tabs(line));
        write_checked(handle, line_end);
        record = record->next();
    } while (++viewer.line_counter != settings().line_count);
}
