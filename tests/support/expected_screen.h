// What the scenario tests expect to see, shared by them: documents whose
// screen tells which line stands where, and the two bottom bars.
#ifndef KEVRO_TESTS_EXPECTED_SCREEN_H
#define KEVRO_TESTS_EXPECTED_SCREEN_H

#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace harness {

// count lines; line i reads "L<i>".
std::vector<std::string> numbered_lines(int count);

// The number of the line shown on a row ("L<i>" at its start), or -1.
int line_on_row(const Result& result, int row);

// The 79 characters of each bar, columns 0-78 of row 24.
extern const std::string menu_bar;
extern const std::string pause_bar;

}  // namespace harness

#endif
