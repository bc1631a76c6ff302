// The controlling terminal in raw mode, on the alternate screen, with
// xterm mouse reports on. Whatever way the process leaves (return, exit,
// a fatal signal), the terminal is put back as it was.
#ifndef KEVRO_TERMINAL_RAW_TERMINAL_H
#define KEVRO_TERMINAL_RAW_TERMINAL_H

#include <string>
#include <string_view>

namespace terminal {

// Throws when standard input and output are not a terminal.
void enter_raw_mode();
// Safe to call more than once and from a signal handler.
void leave_raw_mode();

struct TerminalSize {
    int columns, rows;
};
TerminalSize terminal_size();
// True once after each change of the window's size.
bool take_resize();

// Appends what the terminal sent within timeout_ms to bytes; false when
// the terminal has gone (end of input or an error).
bool read_terminal(int timeout_ms, std::string& bytes);
void write_terminal(std::string_view text);

}  // namespace terminal

#endif
