// kevro-term [--printer FILE] EXE [ARGS...]
//
// Runs a DOS executable in the emulator runner with this terminal as its screen, keyboard and
// mouse. Files that the program creates land in the current folder; printer output is appended to
// FILE. Exits with the program's status; with 1 when the run or one of its outputs failed, with 2
// when it could not start.
#include <signal.h>
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/emulator.h"
#include "pc/pc_model.h"
#include "tools/files.h"
#include "tools/terminal/host_outputs.h"
#include "tools/terminal/input_decoder.h"
#include "tools/terminal/raw_terminal.h"
#include "tools/terminal/screen_painter.h"

namespace {

using pcmodel::PcState;
using terminal::TerminalEvent;

constexpr int poll_ms = 20;           // a wait of the program at 0Bh
constexpr int escape_wait_ms = 30;    // for the rest of an escape sequence
constexpr int release_wait_ms = 150;  // for the release of a left click

constexpr int status_failed = 1;
constexpr int status_not_started = 2;

struct Options {
    std::string printer_path;
    std::string executable;
    std::vector<std::string> arguments;
};

std::optional<Options> parse_options(int argc, char** argv)
{
    bool printer = argc > 2 && std::string(argv[1]) == "--printer";
    int executable = printer ? 3 : 1;
    if (executable >= argc || argv[executable][0] == '-')
        return std::nullopt;
    return Options{printer ? argv[2] : "", argv[executable], {argv + executable + 1, argv + argc}};
}

bool big_enough(const terminal::TerminalSize& size)
{
    return size.columns >= terminal::screen_columns && size.rows >= terminal::screen_rows;
}

std::string size_message(const terminal::TerminalSize& size)
{
    return "KEVRO needs a terminal of at least 80 x 25; this one is " +
           std::to_string(size.columns) + " x " + std::to_string(size.rows) + ".";
}

class Session {
public:
    void wait(PcState& pc, bool key_needed);

private:
    void show(PcState& pc);
    std::vector<pcmodel::ScriptInput> read_inputs();
    bool read_events(int timeout_ms, std::vector<TerminalEvent>& events);
    void hand_over(PcState& pc, const std::vector<pcmodel::ScriptInput>& inputs);

    terminal::ScreenPainter painter_;
    terminal::MouseTracker mouse_;
    std::string pending_;
    bool too_small_ = false;
    bool closed_ = false;
};

bool has_key(const std::vector<pcmodel::ScriptInput>& inputs)
{
    for (const pcmodel::ScriptInput& input : inputs)
        if (input.kind == pcmodel::InputKind::key_byte)
            return true;
    return false;
}

// The program waits with nothing left to hand over: show its screen,
// read the terminal, and give the program what was typed. A read (07h,
// 08h) waits for a key; a status poll (0Bh) goes on after a short look.
void Session::wait(PcState& pc, bool key_needed)
{
    std::vector<pcmodel::ScriptInput> inputs;
    do {
        show(pc);
        std::vector<pcmodel::ScriptInput> more = read_inputs();
        inputs.insert(inputs.end(), more.begin(), more.end());
    } while (key_needed && !has_key(inputs) && !closed_);
    if (closed_) {
        pcmodel::end_run(pc, pcmodel::Ending::stalled, "the terminal closed");
        return;
    }
    hand_over(pc, inputs);
}

void Session::show(PcState& pc)
{
    bool resized = terminal::take_resize();
    if (resized)
        painter_.forget();
    terminal::TerminalSize size = terminal::terminal_size();
    if (!big_enough(size)) {
        if (!too_small_ || resized)
            terminal::write_terminal("\x1b[0m\x1b[2J\x1b[H\x1b[?25l\x1b[?7h" + size_message(size) +
                                     "\x1b[?7l");
        too_small_ = true;
        return;
    }
    too_small_ = false;
    terminal::TextFrame frame;
    const uint8_t* video = pcmodel::segment_base(pc, pcmodel::video_segment(pc));
    terminal::read_frame(video, {pc.cursor_row, pc.cursor_column, pc.cursor_start, pc.cursor_end},
                         frame);
    terminal::write_terminal(painter_.paint(frame));
}

// Decodes what arrives; an escape sequence cut short gets a moment to
// complete, and after that its ESC is the ESC key.
bool Session::read_events(int timeout_ms, std::vector<TerminalEvent>& events)
{
    if (!terminal::read_terminal(timeout_ms, pending_))
        return false;
    bool paused = false;
    while (!pending_.empty()) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pending_.data());
        size_t taken = 0;
        TerminalEvent event;
        while (taken < pending_.size()) {
            size_t length =
                terminal::decode_event(bytes + taken, pending_.size() - taken, paused, event);
            if (length == 0)
                break;
            events.push_back(event);
            taken += length;
        }
        pending_.erase(0, taken);
        if (pending_.empty())
            break;
        size_t before = pending_.size();
        if (!terminal::read_terminal(escape_wait_ms, pending_))
            return false;
        paused = pending_.size() == before;
    }
    return true;
}

// A left press whose release comes soon is a click; one still down after
// that is a held button.
std::vector<pcmodel::ScriptInput> Session::read_inputs()
{
    std::vector<TerminalEvent> events;
    closed_ = !read_events(poll_ms, events);
    for (int waited = 0; !closed_ && waited < release_wait_ms && terminal::left_press_open(events);
         waited += poll_ms)
        closed_ = !read_events(poll_ms, events);
    std::vector<pcmodel::ScriptInput> inputs;
    mouse_.translate(events, inputs);
    return inputs;
}

// The script is used up when the program waits, so it starts again from
// its first step; an empty step lets a status poll answer "nothing".
void Session::hand_over(PcState& pc, const std::vector<pcmodel::ScriptInput>& inputs)
{
    pc.script_length = pc.next_step = 0;
    size_t at = 0;
    do {
        size_t count = std::min(inputs.size() - at, pcmodel::max_step_inputs);
        pcmodel::add_step(pc, inputs.data() + at, static_cast<uint16_t>(count));
        at += count;
    } while (at < inputs.size() && pc.script_length < pcmodel::max_steps);
}

// Like DOS, leave in view what the program left on the screen.
std::string final_screen(PcState& pc)
{
    terminal::TextFrame frame;
    terminal::read_frame(pcmodel::segment_base(pc, pcmodel::video_segment(pc)), {}, frame);
    return terminal::frame_text(frame);
}

void report(const std::string& message)
{
    fprintf(stderr, "kevro-term: %s\n", message.c_str());
}

// The exit status of the program, unless it did not end by itself.
int report_ending(const PcState& pc)
{
    switch (pc.ending) {
    case pcmodel::Ending::exited: return pc.exit_code;
    case pcmodel::Ending::break_key: report("the program was ended by Ctrl-C"); return 0;
    case pcmodel::Ending::memory_violation:
        fprintf(stderr, "kevro-term: %s (address %05Xh)\n", pc.message, pc.violation_address);
        return status_failed;
    default: report(pc.message); return status_failed;
    }
}

int run(const Options& options)
{
    std::string exe = read_file(options.executable);
    terminal::HostOutputs outputs(options.printer_path);
    auto pc = std::make_unique<PcState>(outputs);
    pc->ega_answer = pcmodel::ega_colour;
    pcmodel::set_mouse_vector(*pc, pcmodel::MouseVector::driver);
    pcmodel::set_command_tail(*pc, terminal::command_tail(options.arguments));

    terminal::enter_raw_mode();
    terminal::TerminalSize size = terminal::terminal_size();
    if (!big_enough(size))
        throw std::runtime_error(size_message(size));
    Session session;
    emulator::run_executable(*pc, exe, UINT64_MAX,
                             [&](bool key_needed) { session.wait(*pc, key_needed); });
    outputs.close_all();
    terminal::leave_raw_mode();

    terminal::write_terminal(final_screen(*pc));
    int status = report_ending(*pc);
    if (outputs.failure().empty())
        return status;
    report(outputs.failure());
    return status_failed;
}

}  // namespace

int main(int argc, char** argv)
{
    std::optional<Options> options = parse_options(argc, argv);
    if (!options) {
        fputs("usage: kevro-term [--printer FILE] EXE [ARGS...]\n", stderr);
        return status_not_started;
    }
    // A file size limit, or a printer's pipe without a reader, is a failed write like any other.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    try {
        return run(*options);
    } catch (const std::exception& error) {
        terminal::leave_raw_mode();
        report(error.what());
        return status_not_started;
    }
}
