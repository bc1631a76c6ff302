// Helpers shared by the viewing scenarios: numbered documents whose screen
// tells which line stands where, named key sequences, and page checks.
#ifndef KEVRO_TESTS_VIEWING_H
#define KEVRO_TESTS_VIEWING_H

#include <string>
#include <vector>

#include "tests/support/expected_screen.h"
#include "tests/support/scenario.h"

namespace viewing {

using harness::line_on_row;
using harness::menu_bar;
using harness::numbered_lines;
using harness::pause_bar;

// Keys by name, separated by blanks, each optionally repeated with "*n":
// PgDn PgUp Up Down Home End F1 F5 ESC, or a single character typed as is.
// "PgDn*17 Up" is seventeen PgDn and one Up.
std::vector<harness::Step> named_keys(const std::string& names);

// Rows 0-23 show lines top, top + 1, ... of a numbered document of
// line_count lines, and the rows below a short page are empty.
void expect_page_at(const harness::Result& result, int top, int line_count);

// Row 24, columns 0-78, hold text in attribute.
void expect_bar(const harness::Result& result, const std::string& text, uint8_t attribute);

// The run ended through the viewer's own exit with status 0.
void expect_clean_exit(const harness::Result& result);

}  // namespace viewing

#endif
