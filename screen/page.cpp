// The two page painters: straight into video memory, and through standard output.
#include "document/document.h"
#include "screen/screen.h"
#include "search/state.h"
#include "viewer/state.h"

// A write of no bytes would cut off a file that standard output is redirected to.
void write_stdout(Text text)
{
    if (text.length)
        dos_write(stdout_handle, text.bytes, text.length);
}

// Counts the line just painted. False when it was the last of the page or of the document.
static bool count_painted_line()
{
    ++viewer.line_counter;
    return viewer.line_counter < settings().line_count &&
           viewer.line_counter - viewer.top_line < viewer.lines_per_page;
}

static uint8_t lowest_code_byte()
{
    uint8_t lowest = UINT8_MAX;
    for (const ColourCode& code : settings().colour_codes)
        if (code.code_byte < lowest)
            lowest = code.code_byte;
    return lowest;
}

// A line is not clipped: cells past the last column land on the next row. Returns the attribute in
// which the next line starts.
static uint8_t paint_line_direct(const LineRecord* record, uint16_t offset, uint8_t attribute)
{
    if (record->length == 0)
        return attribute;
    // Nearly every byte lies between the tab and this limit, and needs no further test.
    const uint8_t plain_limit = viewer.retrace_free ? lowest_code_byte() : 0;
    const char* next = record->text;
    const char* end = next + record->length;
    do {
        uint8_t byte = *next++;
        if (byte <= tab || byte >= plain_limit) {
            if (byte == tab) {
                video_fill(offset, tab_width, ' ', attribute);
                offset += tab_width * cell_bytes;
                continue;
            }
            if (const ColourCode* code = find_colour_code(byte)) {
                attribute =
                    attribute == code->attribute ? settings().text_attribute : code->attribute;
                continue;
            }
            if (!viewer.retrace_free)
                wait_retrace();
        }
        video_write_cell(offset, byte, attribute);
        offset += cell_bytes;
    } while (next != end);
    return attribute;
}

void paint_page_direct()
{
    clear_text_area();
    video_select(viewer.screen_segment);
    const LineRecord* record = locate_line(viewer.line_counter + 1);
    uint8_t attribute = viewer.screen_attribute;
    uint16_t offset = 0;
    do {
        attribute = paint_line_direct(record, offset, attribute);
        record = record->next();
        offset += row_bytes;
    } while (count_painted_line());
}

void paint_page_stdout()
{
    clear_text_area();
    redraw_bar();
    move_cursor(0, 0);
    const LineRecord* record = locate_line(viewer.line_counter + 1);
    do {
        write_stdout(expand_tabs(get_record_text(record)));
        if (record->length < screen_columns)  // after a full row the console has wrapped
            write_stdout(line_end);
        record = record->next();
    } while (count_painted_line());
    move_cursor(search_state.match_row, search_state.match_column);
}
