#include "screen/screen.h"
#include "search/search.h"
#include "viewer/viewer.h"

void write_stdout(const uint8_t* text, uint16_t count)
{
    uint16_t written;
    dos_write(1, text, count, &written);
}

// min(24, line_count - line_counter)
static uint16_t page_line_count()
{
    uint16_t line_count = settings().line_count;
    if (static_cast<uint16_t>(viewer.line_counter + viewer.lines_per_page) > line_count)
        return line_count - viewer.line_counter;
    return viewer.lines_per_page;
}

PaintedLine paint_line_direct(const LineRecord* record, uint16_t offset, uint8_t attribute)
{
    RecordText line = get_record_text(record);
    const uint8_t* text = line.text;
    for (uint16_t left = line.length; left; --left) {
        uint8_t byte = *text++;
        if (byte == 0x09) {
            video_fill(viewer.screen_segment, offset, ' ', attribute, 8);
            offset += 16;
            continue;
        }
        const ColourCode* code = find_colour_code(byte);
        if (code) {
            attribute = attribute == code->attribute ? settings().text_attribute : code->attribute;
            continue;
        }
        if (!viewer.retrace_free)
            wait_retrace();
        video_write_cell(viewer.screen_segment, offset, byte, attribute);
        offset += 2;
    }
    PaintedLine painted = {attribute, text};
    return painted;
}

void paint_page_direct()
{
    clear_text_area();
    const LineRecord* record = locate_line(viewer.line_counter + 1);
    uint8_t attribute = viewer.screen_attribute;
    uint16_t offset = 0;
    for (uint16_t lines = page_line_count(); lines; --lines) {
        PaintedLine painted = paint_line_direct(record, offset, attribute);
        attribute = painted.attribute;
        record = painted.next;
        offset += row_bytes;
        ++viewer.line_counter;
    }
}

void paint_page_stdout()
{
    clear_text_area();
    redraw_bar();
    move_cursor(0, 0);
    uint16_t lines = page_line_count();
    const LineRecord* record = locate_line(viewer.line_counter + 1);
    for (; lines; --lines) {
        uint8_t length = *record;
        if (length == 0) {
            write_stdout(line_end, sizeof line_end);
            ++record;
        } else {
            ExpandedLine line = expand_tabs(record + 1, length);
            write_stdout(line.text, line.length);
            if (length <= 79)
                write_stdout(line_end, sizeof line_end);
            record = line.next;
        }
        ++viewer.line_counter;
    }
    move_cursor(search_state.match_row, search_state.match_column);
}
