#include "document/document.h"
#include "screen/screen.h"
#include "search/search.h"

// The screen column of the match's first cell: a tab before it is eight
// cells, a colour code none. Pages written through standard output show
// every code byte as a character of its own, so there it keeps its cell.
void compute_highlight_column()
{
    const uint8_t* text = locate_line(search_state.search_from + 1) + 1;
    uint8_t column = search_state.match_column;
    for (uint8_t k = 0; k < search_state.match_column; ++k) {
        uint8_t byte = text[k];
        if (byte == 0x09)
            column += 7;
        else if (viewer.direct_video && find_colour_code(byte))
            column -= 1;
    }
    search_state.highlight_column = column;
}

uint16_t locate_match_row()
{
    return search_state.match_row * row_bytes;
}

void highlight_match()
{
    compute_highlight_column();
    uint16_t offset = locate_match_row() + 2 * search_state.highlight_column;
    if (!search_state.highlight_on)
        return;
    uint8_t attribute =
        viewer.screen_segment == colour_segment ? settings().bar_attribute | 0x08 : 0xF0;
    for (uint8_t cells = search_state.pattern.length; cells; --cells) {
        video_write_byte(viewer.screen_segment, offset + 1, attribute);
        offset += 2;
    }
}
