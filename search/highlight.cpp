// The match highlight, laid over the painted page.
#include "document/document.h"
#include "screen/screen.h"
#include "search/search.h"
#include "viewer/state.h"

constexpr uint8_t intensity_bit = 0x08;
constexpr uint8_t monochrome_highlight = 0xF0;

// A code byte takes no cell on a page painted directly; the console shows it as a character.
static void compute_highlight_column()
{
    const LineRecord* record = locate_line(search_state.search_from + 1);
    uint8_t column = 0;
    for (uint8_t byte : Text(record->text, search_state.match_column)) {
        if (byte == tab)
            column += tab_width;
        else if (!viewer.direct_video || !find_colour_code(byte))
            ++column;
    }
    search_state.highlight_column = column;
}

static uint16_t locate_match_row()
{
    return search_state.match_row * row_bytes;
}

void highlight_match()
{
    if (!search_state.highlight_on)
        return;
    compute_highlight_column();
    uint16_t offset = locate_match_row() + search_state.highlight_column * cell_bytes;
    uint8_t attribute =
        colour_adapter() ? settings().bar_attribute | intensity_bit : monochrome_highlight;
    video_select(viewer.screen_segment);
    for (uint8_t cells = find_field.length; cells; --cells, offset += cell_bytes)
        video_write_attribute(offset, attribute);
}
