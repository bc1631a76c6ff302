// The search engine: scans the stored lines below the start, then wraps around once.
#include "document/document.h"
#include "screen/screen.h"
#include "search/search.h"
#include "viewer/movement.h"
#include "viewer/state.h"

constexpr char bell = '\a';

SearchState search_state;

static char fold_letter(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? byte | small_letter_bit : byte;
}

void fold_pattern()
{
    for (char& byte : find_field.buffer)
        byte = fold_letter(byte);
}

// Moves top_line below the last hit, so that the range that is set next starts there.
void prepare_marker_search(uint8_t marker)
{
    search_state.marker_search = true;
    find_field.length = 1;
    find_field.buffer[0] = marker;
    uint16_t start = viewer.top_line + search_state.match_row + 1;
    viewer.top_line = start < settings().line_count ? start : 0;
}

void set_search_range()
{
    search_state.search_end = settings().line_count;
    search_state.search_from = viewer.top_line;
    search_state.search_start = viewer.top_line;
    search_state.wrap_pending = viewer.top_line != 0;
}

void clear_match_state()
{
    search_state.match_row = 0;
    search_state.match_column = 0;
    search_state.search_start = 0;
    search_state.highlight_on = false;
}

static bool matches_at(const char* text)
{
    for (uint8_t i = 0; i < find_field.length; ++i)
        if (fold_letter(text[i]) != find_field.buffer[i])
            return false;
    return true;
}

// The first place in the line where the whole pattern matches, or null. Testing the pattern's
// first and last byte, their case aside, spares nearly every place the full comparison.
static const char* find_in_line(Text line)
{
    if (find_field.length == 0 || find_field.length > line.length)
        return nullptr;
    const size_t last = find_field.length - 1;
    const char first_byte = find_field.buffer[0] | small_letter_bit;
    const char last_byte = find_field.buffer[last] | small_letter_bit;
    const char* at = line.begin();
    do {
        if ((at[0] | small_letter_bit) == first_byte &&
            (at[last] | small_letter_bit) == last_byte && matches_at(at))
            return at;
    } while (++at != line.end() - last);
    return nullptr;
}

// One pass, which leaves a hit in search_from and match_column. Its first line is scanned even when
// that lies past search_end.
static bool scan_range()
{
    uint16_t line = search_state.search_from + 1;
    if (line >= settings().line_count)
        return false;
    const LineRecord* record = locate_line(line + 1);
    do {
        if (const char* match = find_in_line(get_record_text(record))) {
            search_state.search_from = line;
            search_state.match_column = match - record->text;
            return true;
        }
        record = record->next();
    } while (++line < search_state.search_end);
    return false;
}

static uint16_t show_hit()
{
    uint16_t page_top = compute_page_top(search_state.search_from / viewer.lines_per_page + 1);
    search_state.match_row = search_state.search_from - page_top;
    move_cursor(search_state.match_row, search_state.match_column);
    search_state.highlight_on = true;
    search_state.marker_search = false;
    return page_top;
}

static uint16_t report_miss()
{
    dos_put_char(bell);
    clear_match_state();
    if (!search_state.marker_search)
        return viewer.top_line;
    search_state.marker_search = false;
    return scroll_line_up();  // prepare_marker_search moved top_line down
}

uint16_t search_lines()
{
    while (!scan_range()) {
        if (!search_state.wrap_pending)
            return report_miss();
        search_state.wrap_pending = false;
        search_state.search_from = 0;
        search_state.search_end = search_state.search_start;
    }
    return show_hit();
}
