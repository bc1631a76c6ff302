// Movement by line, by screen and to a page. A paint leaves line_counter on the line behind the
// last one painted, and the rules here rely on that.
#include "viewer/movement.h"

#include "document/document.h"
#include "viewer/state.h"

uint16_t clamp_top_line(int16_t candidate)
{
    if (candidate < 0)
        return 0;
    if (candidate >= static_cast<int16_t>(settings().line_count))
        return viewer.top_line;
    return candidate;
}

// Page numbers count in 8 bits: 0 is page 256, and 257 is page 1 again.
uint16_t compute_page_top(uint16_t page)
{
    uint8_t pages_before = page - 1;
    return clamp_top_line(pages_before * viewer.lines_per_page);
}

uint16_t scroll_screen_down()
{
    return clamp_top_line(viewer.line_counter);
}

uint16_t scroll_screen_up()
{
    return clamp_top_line(viewer.line_counter - 2 * viewer.lines_per_page);
}

uint16_t scroll_line_up()
{
    return clamp_top_line(viewer.top_line - 1);
}

uint16_t scroll_line_down()
{
    return clamp_top_line(viewer.line_counter - viewer.lines_per_page + 1);
}
