// What the command tests share: small documents whose screen tells which
// line is where, the texts a user sees, and the expected output bytes.
#ifndef KEVRO_TESTS_COMMAND_SUPPORT_H
#define KEVRO_TESTS_COMMAND_SUPPORT_H

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/expected_screen.h"
#include "tests/support/scenario.h"

namespace commands {

enum : uint8_t {
    escape = 0x1B,
    scan_f1 = 0x3B,
    scan_f2 = 0x3C,
    scan_f3 = 0x3D,
    scan_f5 = 0x3F,
    scan_f7 = 0x41,
    scan_f8 = 0x42,
    scan_alt_f = 0x21,
    scan_alt_h = 0x23,
    scan_home = 0x47,
    scan_up = 0x48,
    scan_page_up = 0x49,
    scan_end = 0x4F,
    scan_down = 0x50,
    scan_page_down = 0x51,
};

using harness::line_on_row;
using harness::menu_bar;
using harness::numbered_lines;
using harness::pause_bar;

// A document whose line i reads "L<i>".
harness::Scenario numbered_document(int count);

// Characters of row 24 from a column.
std::string bar_cells(const harness::Result& result, int column, int count);
// A prompt on row 24: cells from column, the rest of the menu bar around
// them untouched, and the cursor visible at cursor_column.
void expect_prompt_on_bar(const harness::Result& result, const harness::Scenario& scenario,
                          int column, const std::string& cells, uint8_t cursor_column);
// The page prompt stands on the bar with an empty field.
bool page_prompt_open(const harness::Result& result);

extern const std::string clone_prompt;
extern const std::string printer_prompt;
extern const std::string write_error;
std::string help_box();  // 16 lines of 39 characters, CR LF after each

// The exported file and the Alt-H printer output of a document.
std::string plain_text(const std::vector<std::string>& lines);
// What "/h" prints.
std::string hard_copy(const std::vector<std::string>& lines);

}  // namespace commands

#endif
