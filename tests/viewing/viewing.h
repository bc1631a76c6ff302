// Helpers shared by the viewing scenarios: numbered documents whose screen
// tells which line stands where, named key sequences, and page checks.
#ifndef KEVRO_TESTS_VIEWING_H
#define KEVRO_TESTS_VIEWING_H

#include <string>
#include <vector>

#include "tests/harness/scenario.h"

namespace viewing {

// count lines; line i holds "L<i>".
std::vector<std::string> numbered_lines(int count);

// The number of the line shown on a row ("L<i>" at its start), or -1.
int line_on_row(const harness::Result& result, int row);

// Keys by name, separated by blanks, each optionally repeated with "*n":
// PgDn PgUp Up Down Home End F1 F5 ESC, or a single character typed as is.
// "PgDn*17 Up" is seventeen PgDn and one Up.
std::vector<harness::Step> named_keys(const std::string& names);

// Rows 0-23 show lines top, top + 1, ... of a numbered document of
// line_count lines, and the rows below a short page are empty.
void expect_page_at(const harness::Result& result, int top, int line_count);

// The 79 characters of each bar, columns 0-78 of row 24.
extern const std::string menu_bar;
extern const std::string pause_bar;

// Row 24, columns 0-78, hold text in attribute.
void expect_bar(const harness::Result& result, const std::string& text,
                uint8_t attribute);

// The run ended through the viewer's own exit with status 0.
void expect_clean_exit(const harness::Result& result);

}  // namespace viewing

#endif
