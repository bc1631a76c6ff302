// One run of a DOS program in DOSBox: a temporary folder mounted as C:, a
// generated configuration, and for the screen an X server of its own
// (Xvfb) that xdotool types into and DOSBox takes screenshots on. Every
// wait is bounded and every process is ended by its id.
#ifndef KEVRO_DOSBOX_SESSION_H
#define KEVRO_DOSBOX_SESSION_H

#include <stdint.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/dosbox/screen_decoder.h"
#include "tests/support/temporary_folder.h"

namespace dosbox {

// A child process that is ended (TERM, then KILL) when this goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { end(); }

    // argv[0] is looked up in PATH; extra_env adds NAME=VALUE entries;
    // stdout and stderr go to log_path.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
               const std::string& log_path, std::string* error);
    // True when it ended within timeout_ms; *status is its wait status.
    bool wait_exit(int timeout_ms, int* status = nullptr);
    void end();
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

struct DosFile {
    std::string name;
    std::string bytes;
};

struct DosboxOptions {
    std::vector<DosFile> files;  // put on C: before the start
    std::string command_line;    // what the autoexec runs, e.g. "KEVRO.EXE /s"
    // With a screen: Xvfb, the calibration first, and the screen stays
    // after the program ends. Without: no display, and DOSBox exits when
    // the program has ended.
    bool screen = true;
};

class DosboxSession {
public:
    // Starts DOSBox; with a screen also calibrates the decoder and checks
    // it on the calibration screen, then lets the program start.
    bool start(const DosboxOptions& options, std::string* error);

    // Input as xdotool commands, e.g. {"key", "alt+f"} or {"click", "3"}.
    bool send(const std::vector<std::string>& xdotool_args, std::string* error);
    // Polls screenshots until the screen shows expected (the cursor cell
    // aside, when skip_row is not -1) or timeout_ms pass; the differences
    // of the last screenshot, none when it came.
    std::vector<CellDifference> await_screen(const CellGrid& expected, int skip_row,
                                             int skip_column, int timeout_ms);
    // Without a screen: true when DOSBox ended within timeout_ms.
    bool wait_exit(int timeout_ms);
    // A file of C: by its DOS name, whatever case the host gave it.
    std::optional<std::string> file_on_c(const std::string& dos_name) const;

    // The decoded rows of the last screenshot, for failure messages.
    std::string last_screen_text() const;

private:
    bool start_display(std::string* error);
    bool start_dosbox(const std::string& video, std::string* error);
    bool await_calibration_window(std::string* error);
    void write_config(const DosboxOptions& options);
    bool screenshot(Image* image, int timeout_ms, std::string* error);
    bool calibrate(std::string* error);
    bool dosbox_ended();
    std::string log_tail(const std::string& name) const;

    harness::TemporaryFolder folder_;  // first, so that it goes after the processes
    std::string display_;
    ChildProcess xvfb_;
    ChildProcess dosbox_;
    ScreenDecoder decoder_;
    Image last_;
};

}  // namespace dosbox

#endif
