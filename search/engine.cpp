#include "document/document.h"
#include "screen/screen.h"
#include "search/search.h"

SearchState search_state = {
    0, 0, 0, 0, {12, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x20, 0x80}, 0, 0, 0, 0, 0,
};

static uint8_t fold_letter(uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') ? byte | 0x20 : byte;
}

void set_search_range()
{
    search_state.search_end = settings().line_count;
    search_state.search_from = viewer.top_line;
    search_state.search_start = viewer.top_line;
    search_state.wrap_pending = viewer.top_line != 0;
}

void prepare_marker_search(uint8_t marker)
{
    search_state.marker_search = 1;
    search_state.pattern.length = 1;
    search_state.pattern.buffer[0] = marker;
    uint16_t start = viewer.top_line + search_state.match_row + 1;
    if (start >= settings().line_count)
        start = 0;
    search_state.search_start = start;
    viewer.top_line = start;
}

void fold_pattern()
{
    uint8_t* byte = search_state.pattern.buffer;
    for (uint8_t left = search_state.pattern.length; left; --left, ++byte)
        *byte = fold_letter(*byte);
}

void clear_match_state()
{
    search_state.match_row = 0;
    search_state.match_column = 0;
    search_state.search_start = 0;
    search_state.highlight_on = 0;
}

static bool matches_at(const uint8_t* text)
{
    const uint8_t* pattern = search_state.pattern.buffer;
    for (uint8_t k = 0; k < search_state.pattern.length; ++k)
        if (fold_letter(text[k]) != fold_letter(pattern[k]))
            return false;
    return true;
}

// The first position in the line where the whole pattern matches, or -1.
static int16_t find_in_line(RecordText line)
{
    uint8_t pattern_length = search_state.pattern.length;
    if (pattern_length == 0 || line.length < pattern_length)
        return -1;
    for (uint16_t i = 0; i + pattern_length <= line.length; ++i)
        if (matches_at(line.text + i))
            return i;
    return -1;
}

static SearchResult hit(uint16_t line, uint8_t column)
{
    search_state.match_column = column;
    search_state.search_from = line;
    uint16_t page_top = compute_page_top(line / viewer.lines_per_page + 1);
    search_state.match_row = static_cast<uint8_t>(line - page_top);
    move_cursor(search_state.match_row, search_state.match_column);
    search_state.highlight_on = 1;
    search_state.marker_search = 0;
    SearchResult result = {page_top, true};
    return result;
}

static SearchResult miss()
{
    dos_put_char(0x07);
    clear_match_state();
    uint16_t line = viewer.top_line;
    if (search_state.marker_search) {
        search_state.marker_search = 0;
        line = line ? line - 1 : 0;
    }
    SearchResult result = {line, false};
    return result;
}

SearchResult search_lines()
{
    uint16_t line_count = settings().line_count;
    for (;;) {
        uint16_t line = search_state.search_from + 1;
        if (line < line_count) {
            const LineRecord* record = locate_line(line + 1);
            for (;;) {
                RecordText text = get_record_text(record);
                int16_t column = find_in_line(text);
                if (column >= 0)
                    return hit(line, static_cast<uint8_t>(column));
                record = text.text + text.length;
                if (line + 1 >= search_state.search_end)
                    break;
                ++line;
            }
        }
        if (!search_state.wrap_pending)
            return miss();
        search_state.search_from = 0;
        search_state.wrap_pending = 0;
        search_state.search_end = search_state.search_start;
    }
}
