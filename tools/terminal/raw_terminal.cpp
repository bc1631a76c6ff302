// Raw mode and its undoing, the size of the window, reads and writes.
#include "tools/terminal/raw_terminal.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

#include "tools/files.h"

namespace terminal {

namespace {

// Alternate screen, no autowrap (the last cell must not scroll), mouse
// button and motion reports in SGR form.
const char enter_sequence[] = "\x1b[?1049h\x1b[?7l\x1b[?1000h\x1b[?1003h\x1b[?1006h";
// Undoes the entry sequence in reverse order. The resets in the middle drop colours, cursor shape
// and a hidden cursor that painting may have left, and the alternate screen goes last.
const char leave_sequence[] =
    "\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";

const int fatal_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGSEGV,
                             SIGBUS, SIGFPE, SIGILL,  SIGABRT};

struct termios saved_mode;
volatile sig_atomic_t raw_mode_on = 0;
volatile sig_atomic_t resized = 0;

// With the default action back in place, the raised signal ends the process as if it had never
// been caught, so the parent sees the true cause. The signal is blocked while its handler runs and
// therefore strikes on return.
void on_fatal_signal(int number)
{
    leave_raw_mode();
    signal(number, SIG_DFL);
    raise(number);
}

void on_resize(int)
{
    resized = 1;
}

void catch_signals()
{
    struct sigaction action;
    memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_fatal_signal;
    for (int number : fatal_signals)
        sigaction(number, &action, nullptr);
    action.sa_handler = on_resize;
    sigaction(SIGWINCH, &action, nullptr);
}

}  // namespace

void enter_raw_mode()
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw std::runtime_error("standard input and output must be a terminal");
    // Must succeed before raw_mode_on is set, because leave_raw_mode writes this copy back.
    if (tcgetattr(STDIN_FILENO, &saved_mode) != 0)
        throw host_error("cannot read the terminal's mode");
    struct termios raw = saved_mode;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~OPOST;
    // Without ISIG, Ctrl-C arrives as the byte 03h for the DOS program instead of raising SIGINT
    // here.
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Both can be in place before the mode changes, since leave_raw_mode returns at once while
    // raw_mode_on is 0.
    catch_signals();
    atexit(leave_raw_mode);
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0)
        throw host_error("cannot set the terminal's mode");
    raw_mode_on = 1;
    write_terminal(enter_sequence);
}

void leave_raw_mode()
{
    if (!raw_mode_on)
        return;
    raw_mode_on = 0;
    write_terminal(leave_sequence);
    // TCSAFLUSH also drops unread input, so late mouse reports do not reach the next reader of the
    // terminal.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_mode);
}

TerminalSize terminal_size()
{
    struct winsize size;
    // A failed query gives 0 x 0, which callers treat as too small.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return {0, 0};
    return {size.ws_col, size.ws_row};
}

bool take_resize()
{
    if (!resized)
        return false;
    resized = 0;
    return true;
}

bool read_terminal(int timeout_ms, std::string& bytes)
{
    struct pollfd input = {STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, timeout_ms);
    // A window resize interrupts poll with EINTR. That counts as nothing read, not as a lost
    // terminal, so the session goes on and can pick up the new size.
    if (ready < 0)
        return errno == EINTR;
    if (ready == 0)
        return true;
    char buffer[512];
    ssize_t length = read(STDIN_FILENO, buffer, sizeof buffer);
    if (length < 0)
        return errno == EINTR || errno == EAGAIN;
    bytes.append(buffer, static_cast<size_t>(length));
    // Readable input that yields 0 bytes is the end of input, so the terminal has gone.
    return length > 0;
}

void write_terminal(std::string_view text)
{
    write_bytes(STDOUT_FILENO, text);
}

}  // namespace terminal
