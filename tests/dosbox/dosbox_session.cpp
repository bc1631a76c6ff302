// Starting, typing at, photographing and ending DOSBox and its X server.
#include "tests/dosbox/dosbox_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <thread>

// Runs a DOS program in DOSBox by spawning helper processes, each with its output in a log in the
// session's folder, and following them by process id. Starting fills the folder and writes the
// configuration; with a screen it then brings up Xvfb, DOSBox and the decoder's calibration, in
// that order, because each step uses what the one before left. After that, keys go out through
// xdotool on display_, and screenshots come back as PNG files in the capture folder, to be
// compared with an expected grid.
extern char** environ;

namespace dosbox {

namespace fs = std::filesystem;

namespace {

// No child may outlive these, whatever happens to the test process.
const char process_cap_seconds[] = "300";
const int xdotool_timeout_ms = 10000;
const int screenshot_timeout_ms = 5000;
// The first screenshot keys may come before DOSBox has its window.
const int calibration_shot_timeout_ms = 500;
const int display_timeout_ms = 10000;
const int calibration_timeout_ms = 30000;
const int end_timeout_ms = 3000;

using Clock = std::chrono::steady_clock;

void pause_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Deadlines are taken on the steady clock, so that a change of the system time neither stretches
// nor cuts a wait.
Clock::time_point after_ms(int ms)
{
    return Clock::now() + std::chrono::milliseconds(ms);
}

// The extra entries go first, then those inherited ones whose names extra does not set, so that an
// inherited DISPLAY cannot compete with the session's own.
std::vector<std::string> merged_environment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env(extra);
    for (char** entry = environ; *entry; ++entry) {
        std::string item = *entry;
        // The name keeps its '=', so that "HOME=" does not match "HOMEDIR=". An entry without '='
        // gives npos + 1, which is 0: the empty name matches any extra entry, and the item is
        // dropped unless extra is empty.
        std::string name = item.substr(0, item.find('=') + 1);
        bool overridden = false;
        for (const std::string& e : extra)
            overridden |= e.compare(0, name.size(), name) == 0;
        if (!overridden)
            env.push_back(item);
    }
    return env;
}

// The pointers lead into strings, which must outlive them unchanged. The closing null is how
// posix_spawnp finds the end of both argv and the environment.
std::vector<char*> c_strings(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The first screenshot DOSBox has written into dir, or "".
std::string find_png(const std::string& dir)
{
    // With an error code the iterator does not throw: a folder that cannot be opened gives an
    // empty loop, and so "".
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ignored))
        if (entry.path().extension() == ".png")
            return entry.path().string();
    return "";
}

}  // namespace

// Returns once the process is spawned, without waiting for it to do anything. Call it only while
// no child is held, because pid_ is overwritten and the earlier child could no longer be ended.
bool ChildProcess::start(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extra_env, const std::string& log_path,
                         std::string* error)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Appending lets the many short xdotool runs of a session share one log.
    posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // File actions run in the order they were added, so descriptor 1 is already the log when 2
    // becomes its copy.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Writable copies, because c_strings() needs non-const text; they stay alive until
    // posix_spawnp has returned.
    std::vector<std::string> args(argv);
    std::vector<std::string> env = merged_environment(extra_env);
    std::vector<char*> c_args = c_strings(args);
    std::vector<char*> c_env = c_strings(env);
    pid_t pid;
    int rc = posix_spawnp(&pid, c_args[0], &actions, nullptr, c_args.data(), c_env.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message uses rc and not errno.
    if (rc != 0) {
        *error = "cannot start " + argv[0] + ": " + strerror(rc);
        return false;
    }
    pid_ = pid;
    return true;
}

// Checks every 5 ms without blocking; a timeout of 0 makes a single check. When no child is held
// it returns true at once and leaves *status alone.
bool ChildProcess::wait_exit(int timeout_ms, int* status)
{
    Clock::time_point deadline = after_ms(timeout_ms);
    while (pid_ > 0) {
        if (waitpid(pid_, status, WNOHANG) == pid_) {
            // Once the child is reaped the system may reuse its id, so it is forgotten here and
            // end() cannot signal a stranger.
            pid_ = -1;
            return true;
        }
        if (Clock::now() >= deadline)
            return false;
        pause_ms(5);
    }
    return true;
}

// Xvfb and DOSBox run under timeout, which passes the TERM on to them. Calling this again, or
// after the child was reaped, does nothing.
void ChildProcess::end()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    if (wait_exit(end_timeout_ms))
        return;
    kill(pid_, SIGKILL);
    // This wait can block because KILL cannot be caught; it also keeps the child from staying
    // behind as a zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool DosboxSession::start_display(std::string* error)
{
    int fds[2];
    // O_CLOEXEC keeps the pipe out of other children. The flag is then cleared on the write end
    // alone, since Xvfb must inherit it under the number given to -displayfd.
    if (pipe2(fds, O_CLOEXEC) != 0 || fcntl(fds[1], F_SETFD, 0) != 0) {
        *error = "no pipe for Xvfb's display number";
        return false;
    }
    // -displayfd: Xvfb picks a free display and writes its number.
    // -noreset: else the server resets whenever its last client (an
    // xdotool) leaves, and drops a DOSBox that is connecting just then.
    bool started = xvfb_.start({"timeout", "-k", "5", process_cap_seconds, "Xvfb", "-displayfd",
                                std::to_string(fds[1]), "-screen", "0", "640x400x24", "-nolisten",
                                "tcp", "-noreset"},
                               {}, folder_ / "xvfb.log", error);
    // With our copy of the write end closed, read() reports end of file as soon as Xvfb dies, and
    // the loop below need not run to its deadline.
    close(fds[1]);
    std::string number;
    Clock::time_point deadline = after_ms(display_timeout_ms);
    // The number may arrive in pieces, so it counts as complete only with its newline. Polling for
    // 100 ms at a time lets the loop look at the deadline.
    while (started && number.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd waiting = {fds[0], POLLIN, 0};
        if (poll(&waiting, 1, 100) <= 0)
            continue;
        char buffer[16];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, n);
    }
    close(fds[0]);
    if (!started)
        return false;
    if (number.find('\n') == std::string::npos) {
        *error = "Xvfb gave no display number (see its log)";
        return false;
    }
    // Output of "12\n", for example, becomes ":12".
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
}

void DosboxSession::write_config(const DosboxOptions& options)
{
    // With a screen, CALIB.COM has to run before the program, as the decoder learns from its
    // picture. Without one, exit closes DOSBox, which is what wait_exit() waits for.
    std::string run = options.screen ? "CALIB.COM\r\n" + options.command_line + "\r\nHOLD.COM\r\n"
                                     : options.command_line + "\r\nexit\r\n";
    // The captures path must be the folder screenshot() searches. No scaler and no aspect
    // correction keep the pixels as the emulated card drew them, since the decoder compares
    // colours and glyphs exactly.
    std::string config = "[sdl]\nfullscreen=false\noutput=surface\nautolock=false\n"
                         "waitonerror=false\n"
                         "[dosbox]\nmachine=svga_s3\nmemsize=16\ncaptures=" +
                         folder_.path() +
                         "/capture\n"
                         "[render]\nframeskip=0\naspect=false\nscaler=none\n"
                         "[cpu]\ncore=normal\ncycles=fixed 30000\n"
                         "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
                         "[midi]\nmpu401=none\n[dos]\nkeyboardlayout=none\n"
                         "[autoexec]\n@echo off\nmount c " +
                         folder_.path() + "/c\nc:\n" + run;
    folder_.write("dosbox.conf", config);
}

bool DosboxSession::start(const DosboxOptions& options, std::string* error)
{
    // The folders come first because the writes below go into them. DOSBox gets the new home as
    // HOME, so a user's own settings there do not reach it.
    for (const char* name : {"c", "capture", "home"})
        fs::create_directory(folder_ / name);
    for (const DosFile& file : options.files)
        folder_.write("c/" + file.name, file.bytes);
    folder_.write("c/CALIB.COM", read_file(KEVRO_CALIBRATION_COM));
    folder_.write("c/HOLD.COM", read_file(KEVRO_HOLD_COM));
    write_config(options);
    // The dummy driver needs no X server, and there is nothing to calibrate, so this returns as
    // soon as DOSBox is spawned.
    if (!options.screen)
        return start_dosbox("SDL_VIDEODRIVER=dummy", error);
    return start_display(error) && start_dosbox("DISPLAY=" + display_, error) &&
           await_calibration_window(error) && calibrate(error);
}

bool DosboxSession::start_dosbox(const std::string& video, std::string* error)
{
    // timeout sends TERM after 300 seconds and KILL 5 seconds later. It is a process of its own,
    // so this holds even when the test process dies without running its destructors.
    return dosbox_.start(
        {"timeout", "-k", "5", process_cap_seconds, "dosbox", "-conf", folder_ / "dosbox.conf"},
        {"HOME=" + folder_.path() + "/home", video}, folder_ / "dosbox.log", error);
}

// DOSBox names the running program in its window title; before that a
// screenshot key can find it without a screen and end it.
bool DosboxSession::await_calibration_window(std::string* error)
{
    Clock::time_point deadline = after_ms(calibration_timeout_ms);
    while (Clock::now() < deadline) {
        // Checked on each round, so that a DOSBox that died is reported at once with both logs and
        // not as a missing window after 30 seconds.
        if (dosbox_ended()) {
            *error = "DOSBox ended; its output:\n" + log_tail("dosbox.log") + "Xvfb's (display " +
                     display_ + "):\n" + log_tail("xvfb.log");
            return false;
        }
        std::string not_yet;
        // xdotool search fails while no window matches, so a failure here only means "not yet" and
        // its message is dropped. The name is a regular expression: " +" takes one or more spaces.
        if (send({"search", "--name", "Program: +CALIB"}, &not_yet))
            return true;
        pause_ms(50);
    }
    *error = "DOSBox showed no window running CALIB.COM";
    return false;
}

// Runs one xdotool process per command and waits for it, so commands reach the display in the
// order of the calls. args must not be empty, as args[0] names the command in messages. A hung
// xdotool is ended by its destructor on return.
bool DosboxSession::send(const std::vector<std::string>& args, std::string* error)
{
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess xdotool;
    if (!xdotool.start(argv, {"DISPLAY=" + display_}, folder_ / "xdotool.log", error))
        return false;
    int status = 0;
    if (!xdotool.wait_exit(xdotool_timeout_ms, &status)) {
        *error = "xdotool " + args[0] + " hung";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "xdotool " + args[0] + " failed";
        return false;
    }
    return true;
}

bool DosboxSession::screenshot(Image* image, int timeout_ms, std::string* error)
{
    std::string capture = folder_ / "capture";
    // A picture requested earlier may have arrived after its timeout. Left here, it would be taken
    // for the answer to this key and show an old screen.
    for (std::string late = find_png(capture); !late.empty(); late = find_png(capture))
        fs::remove(late);
    if (!send({"key", "ctrl+F5"}, error))
        return false;
    Clock::time_point deadline = after_ms(timeout_ms);
    while (Clock::now() < deadline) {
        std::string png = find_png(capture);
        // A file still being written fails to load; try again.
        if (!png.empty() && load_png(png, image, error)) {
            fs::remove(png);
            // Stored only on success, so last_screen_text() shows the latest picture that could be
            // read.
            last_ = *image;
            return true;
        }
        if (dosbox_ended()) {
            *error = "DOSBox ended; its output:\n" + log_tail("dosbox.log");
            return false;
        }
        pause_ms(10);
    }
    *error = "DOSBox wrote no screenshot within " + std::to_string(timeout_ms) + " ms";
    return false;
}

bool DosboxSession::calibrate(std::string* error)
{
    Clock::time_point deadline = after_ms(calibration_timeout_ms);
    std::string why = "no screenshot";
    while (Clock::now() < deadline) {
        Image image;
        // Either failure leaves its reason in why and leads to another try, until the deadline or
        // the end of DOSBox.
        if (!screenshot(&image, calibration_shot_timeout_ms, &why) ||
            !decoder_.calibrate(image, &why)) {
            if (dosbox_ended())
                break;
            continue;
        }
        // This tests more than was learnt: the mixed cells from row 8 down play no part in
        // decoder_.calibrate().
        std::vector<CellDifference> wrong = decoder_.compare(image, calibration_screen());
        if (!wrong.empty()) {
            *error = "the decoder misreads the calibration screen at row " +
                     std::to_string(wrong[0].row) + ", column " + std::to_string(wrong[0].column) +
                     ": " + wrong[0].what;
            return false;
        }
        // Sent only after the check, because the key makes CALIB.COM give up its screen to the
        // program.
        return send({"key", "space"}, error);
    }
    *error = "calibration failed: " + why;
    return false;
}

// Takes at least one screenshot, even with a timeout of 0. The deadline is looked at between
// screenshots, so a slow one can carry the call past timeout_ms.
std::vector<CellDifference> DosboxSession::await_screen(const CellGrid& expected, int skip_row,
                                                        int skip_column, int timeout_ms)
{
    Clock::time_point deadline = after_ms(timeout_ms);
    std::vector<CellDifference> differences;
    do {
        Image image;
        std::string error;
        // A failed screenshot is returned as a difference at row -1, since an empty list would
        // mean that the screen matched.
        if (!screenshot(&image, screenshot_timeout_ms, &error))
            return {{-1, -1, error}};
        differences = decoder_.compare(image, expected, skip_row, skip_column);
        if (differences.empty())
            break;
        pause_ms(20);
    } while (Clock::now() < deadline);
    return differences;
}

// Not const, because noticing the end also reaps the process.
bool DosboxSession::dosbox_ended()
{
    return !dosbox_.running() || dosbox_.wait_exit(0);
}

// Keeps the last 2000 bytes: of a log of 5000, those from offset 3000 on.
std::string DosboxSession::log_tail(const std::string& name) const
{
    std::string text = read_file(folder_ / name);
    const size_t shown = 2000;
    return text.size() > shown ? text.substr(text.size() - shown) : text;
}

bool DosboxSession::wait_exit(int timeout_ms)
{
    return dosbox_.wait_exit(timeout_ms);
}

// Looks only at the top level of C:, so a name with a folder in it finds nothing.
std::optional<std::string> DosboxSession::file_on_c(const std::string& dos_name) const
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_ / "c"))
        if (strcasecmp(entry.path().filename().c_str(), dos_name.c_str()) == 0)
            return read_file(entry.path());
    return std::nullopt;
}

// Rows are numbered from 0 and framed by bars, which makes blanks at the end of a row visible.
std::string DosboxSession::last_screen_text() const
{
    if (last_.pixels.empty())
        return "(no screenshot)\n";
    std::string text;
    for (int row = 0; row < screen_rows; ++row) {
        char number[8];
        snprintf(number, sizeof number, "%2d |", row);
        text += number + decoder_.row_text(last_, row) + "|\n";
    }
    return text;
}

}  // namespace dosbox
