/*
 * Produces documents whose lines carry their own index and recovers that index from a screen row,
 * so a test can tell how far the view has scrolled.
 */
#include "tests/support/expected_screen.h"

#include <ctype.h>
#include <stdlib.h>

namespace harness {

std::vector<std::string> numbered_lines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("L" + std::to_string(i));
    return lines;
}

int line_on_row(const Result& result, int row)
{
    std::string text = result.row_text(row);
    // The cast matters for screen bytes of 80h and above: isdigit is undefined for the negative
    // values a signed char would give.
    if (text[0] != 'L' || !isdigit(static_cast<unsigned char>(text[1])))
        return -1;
    return atoi(text.c_str() + 1);
}

const std::string menu_bar = " ESC:Exit   F1:Help   F/R:Find/Repeat   #:Page   Home   End   PgUp  "
                             "\x18\x19  PgDn   ";
const std::string pause_bar = " Press Any Key to Continue                                         "
                              "ESC to Quit ";

}  // namespace harness
