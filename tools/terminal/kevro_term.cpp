// kevro-term [--printer FILE] EXE [ARGS...]
//
// Runs a DOS executable in the emulator runner with this terminal as its
// screen, keyboard and mouse. Files the program creates land in the
// current directory; printer output is appended to FILE. Exits with the
// program's exit status.
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "pc/emulator.h"
#include "pc/pc_model.h"
#include "tools/terminal/dos_outputs.h"
#include "tools/terminal/input_decoder.h"
#include "tools/terminal/raw_terminal.h"
#include "tools/terminal/screen_painter.h"

namespace {

using pcmodel::PcState;
using terminal::TerminalEvent;

constexpr int poll_ms = 20;           // a wait of the program at 0Bh
constexpr int escape_wait_ms = 30;    // for the rest of an escape sequence
constexpr int release_wait_ms = 150;  // for the release of a left click

struct Options {
    std::string printer_path;
    std::string executable;
    std::vector<std::string> arguments;
};

bool parse_options(int argc, char** argv, Options& options)
{
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "--printer") {
        options.printer_path = argv[i + 1];
        i += 2;
    }
    if (i >= argc || argv[i][0] == '-')
        return false;
    options.executable = argv[i++];
    options.arguments.assign(argv + i, argv + argc);
    return true;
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
    explicit Session(const std::string& printer_path) : outputs_(".", printer_path) {}

    static void on_wait(PcState& pc, bool key_needed, void* context)
    {
        static_cast<Session*>(context)->wait(pc, key_needed);
    }

    terminal::DosOutputs& outputs() { return outputs_; }

private:
    void wait(PcState& pc, bool key_needed);
    void show(PcState& pc);
    std::vector<pcmodel::ScriptInput> read_inputs();
    bool read_events(int timeout_ms, std::vector<TerminalEvent>& events);
    void hand_over(PcState& pc, const std::vector<pcmodel::ScriptInput>& inputs);

    terminal::DosOutputs outputs_;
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
    outputs_.save(pc, false);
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

void prepare_machine(PcState& pc, const Options& options)
{
    pcmodel::reset_state(pc);
    pc.ega_mode = pcmodel::EgaMode::answer;
    pc.ega_bx = 0x0003;  // colour, 256 KB
    pcmodel::install_mouse_vector(pc, pcmodel::driver_segment, pcmodel::driver_offset);
    pc.memory[pcmodel::driver_segment * 16u + pcmodel::driver_offset] = 0xEA;
    std::string tail = terminal::command_tail(options.arguments);
    pcmodel::set_command_tail(pc, reinterpret_cast<const uint8_t*>(tail.data()),
                              static_cast<uint8_t>(tail.size()));
}

// The exit status of the program, or 1 when it did not end by itself.
int report_ending(const PcState& pc, const std::string& errors)
{
    fputs(errors.c_str(), stderr);
    switch (pc.ending) {
    case pcmodel::Ending::exited: return pc.exit_code;
    case pcmodel::Ending::break_key:
        fputs("kevro-term: the program was ended by Ctrl-C\n", stderr);
        return 0;
    case pcmodel::Ending::memory_violation:
        fprintf(stderr, "kevro-term: %s (address %05Xh)\n", pc.message,
                static_cast<unsigned>(pc.violation_address));
        return 1;
    default: fprintf(stderr, "kevro-term: %s\n", pc.message); return 1;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse_options(argc, argv, options)) {
        fputs("usage: kevro-term [--printer FILE] EXE [ARGS...]\n", stderr);
        return 2;
    }
    std::ifstream file(options.executable, std::ios::binary);
    std::vector<uint8_t> exe((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    if (!file.is_open() || exe.empty()) {
        fprintf(stderr, "kevro-term: cannot read %s\n", options.executable.c_str());
        return 2;
    }
    if (terminal::command_tail(options.arguments).size() > 126) {
        fputs("kevro-term: the arguments are longer than DOS allows\n", stderr);
        return 2;
    }
    std::string error;
    if (!terminal::enter_raw_mode(error)) {
        fprintf(stderr, "kevro-term: %s\n", error.c_str());
        return 2;
    }
    terminal::TerminalSize size = terminal::terminal_size();
    if (!big_enough(size)) {
        terminal::leave_raw_mode();
        fprintf(stderr, "kevro-term: %s\n", size_message(size).c_str());
        return 2;
    }
    auto pc = std::make_unique<PcState>();
    prepare_machine(*pc, options);
    Session session(options.printer_path);
    emulator::WaitHandler waits{Session::on_wait, &session};
    emulator::run_executable(*pc, exe, UINT64_MAX, &waits);
    session.outputs().save(*pc, true);
    terminal::leave_raw_mode();
    fputs(final_screen(*pc).c_str(), stdout);
    fflush(stdout);
    return report_ending(*pc, session.outputs().errors());
}
