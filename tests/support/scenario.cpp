// Sets the PC up for a scenario, runs one of the two targets on it and reads the result.
#include "tests/support/scenario.h"

#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <stdexcept>

#include "pc/emulator.h"
#include "platform/sim/sim.h"
#include "tools/builder/image_builder.h"
#include "viewer/viewer.h"

// Unicorn keeps a translation-cache allocation past uc_close.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libunicorn.so\n";
}

// LeakSanitizer calls this hook by its fixed name; the option stops it from listing the
// suppressions it matched.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

namespace harness {

namespace {

using pcmodel::MemoryPc;
using pcmodel::PcState;

constexpr uint64_t instruction_limit = 200'000'000;  // emulated target
constexpr unsigned time_limit_seconds = 30;          // host target

// The host build runs in a forked child, and leaves the machine to its parent.
std::shared_ptr<MemoryPc> shared_machine()
{
    // MAP_SHARED lets the parent see what the child writes after the fork. With a private mapping
    // the child would change its own copy and the parent would read an untouched machine.
    void* memory =
        mmap(nullptr, sizeof(MemoryPc), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::runtime_error("no shared mapping");
    // The machine is built in place inside the mapping, and the deleter only unmaps it, without a
    // destructor call. State that the child must hand back has to lie within MemoryPc itself,
    // because heap memory allocated after the fork exists in the child alone.
    return {new (memory) MemoryPc, [](MemoryPc* machine) { munmap(machine, sizeof *machine); }};
}

// Throws when a script exceeds the model's fixed limits, so a scenario that is too long fails
// loudly instead of running with part of its keys.
void add_steps(PcState& pc, const std::vector<Step>& steps)
{
    if (steps.size() > pcmodel::max_steps)
        throw std::runtime_error("too many steps");
    for (const Step& step : steps) {
        if (step.inputs.size() > pcmodel::max_step_inputs)
            throw std::runtime_error("too many inputs in one step");
        pcmodel::add_step(pc, step.inputs.data(), step.inputs.size());
    }
}

void set_screen(PcState& pc, const Scenario& scenario)
{
    uint8_t* screen = pcmodel::segment_base(pc, pcmodel::video_segment(pc));
    // Each cell takes two bytes, the character and then its attribute. Cell 80 is row 1, column 0,
    // and lies at bytes 160 and 161.
    for (int cell = 0; cell < 80 * 25; ++cell) {
        int row = cell / 80, column = cell % 80;
        // The row is tested before screen_text[row] is touched, so short lists and short rows fall
        // back to spaces. Text past column 79 or row 24 is never reached.
        bool text = row < static_cast<int>(scenario.screen_text.size()) &&
                    column < static_cast<int>(scenario.screen_text[row].size());
        screen[cell * 2] = text ? scenario.screen_text[row][column] : ' ';
        screen[cell * 2 + 1] = scenario.screen_attribute;
    }
}

void prepare(PcState& pc, const Scenario& scenario)
{
    pc.monochrome = scenario.monochrome;
    // Unless the scenario gives its own word, the default follows the adapter, 30h for monochrome
    // and 20h otherwise. A test can set a word that contradicts the adapter.
    pc.equipment = scenario.equipment.value_or(scenario.monochrome ? 0x0030 : 0x0020);
    pc.ega_answer = scenario.ega_answer;
    pcmodel::set_mouse_vector(pc, scenario.mouse);
    pc.mouse_reset_answer = scenario.mouse_reset_answer;
    pc.cursor_row = scenario.cursor_row;
    pc.cursor_column = scenario.cursor_column;
    pc.cursor_start = scenario.cursor_start;
    pc.cursor_end = scenario.cursor_end;
    // set_screen asks pc for its video segment, so the adapter fields above are filled in first.
    set_screen(pc, scenario);
    pc.stdout_redirected = scenario.stdout_redirected;
    pc.retrace = scenario.retrace;
    pc.printer_device_word = scenario.printer_device_word;
    pc.refused_device_call = scenario.refused_device_call;
    add_steps(pc, scenario.steps);
    pcmodel::set_command_tail(pc, scenario.command_tail);
}

// Runs the compiled viewer against the shared machine. run_viewer has to end the process itself:
// this function is declared noreturn, and a child that came back would carry on as a second copy
// of the test program.
[[noreturn]] void run_child(PcState& pc, std::string_view exe)
{
    // The header is not part of the loaded image. substr throws if exe is shorter than the header.
    std::string_view image = exe.substr(mz_header_size);
    memcpy(pcmodel::segment_base(pc, pcmodel::psp_segment) + image_offset, image.data(),
           image.size());
    // The offset passed is the first one behind the viewer's own image, counted from the start of
    // the prefix's segment.
    sim_attach(&pc, image_offset + viewer_image().size());
    run_viewer();
}

// Polls every 2 ms instead of blocking, so that a viewer that hangs can be stopped at the
// deadline.
void wait_for_child(PcState& pc, pid_t child)
{
    const timespec pause{0, 2000000};
    // time() counts whole seconds, so the limit may come up to a second early: a start at 0.9 s
    // reads as 0, and the deadline of 30 is reached after 29.1 s.
    time_t deadline = time(nullptr) + time_limit_seconds;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (time(nullptr) >= deadline) {
            kill(child, SIGKILL);
            // This wait blocks until the killed child is gone. It leaves no zombie, and the child
            // can no longer write to pc when the ending is recorded below.
            waitpid(child, &status, 0);
            pcmodel::end_run(pc, pcmodel::Ending::time_limit, "time limit");
            return;
        }
        nanosleep(&pause, nullptr);
    }
    // With status 0, the ending that stands in pc is kept. The viewer's own exit code is read from
    // pc.exit_code, not from the process status.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return;
    char message[64];
    if (WIFSIGNALED(status))
        snprintf(message, sizeof message, "host process killed by signal %d", WTERMSIG(status));
    else
        snprintf(message, sizeof message, "host process exit status %d", WEXITSTATUS(status));
    pc.ending = pcmodel::Ending::running;  // what the child recorded is void
    pcmodel::end_run(pc, pcmodel::Ending::crashed, message);
}

void run_host(PcState& pc, std::string_view exe)
{
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    fflush(nullptr);
    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0)
        run_child(pc, exe);
    wait_for_child(pc, child);
}

// Copies everything out of the machine, because the mapping is released when run_scenario returns
// and the result outlives it.
Result read_result(PcState& pc, const pcmodel::MemoryOutputs& outputs)
{
    Result result;
    result.ending = pc.ending;
    result.exit_code = pc.exit_code;
    result.violation_address = pc.violation_address;
    result.message = pc.message;
    result.monochrome = pc.monochrome;
    // Both video areas are copied whichever adapter is in use, so a test can also check that the
    // other one was left alone.
    const uint8_t* colour = pcmodel::segment_base(pc, pcmodel::colour_segment);
    const uint8_t* mono = pcmodel::segment_base(pc, pcmodel::monochrome_segment);
    result.colour_video.assign(colour, colour + pcmodel::video_size);
    result.monochrome_video.assign(mono, mono + pcmodel::video_size);
    result.cursor_row = pc.cursor_row;
    result.cursor_column = pc.cursor_column;
    result.cursor_start = pc.cursor_start;
    result.cursor_end = pc.cursor_end;
    result.border = pc.border;
    result.border_set = pc.border_set;
    result.mode_control = pc.mode_control;
    result.mode_control_written = pc.mode_control_written;
    result.retrace_reads = pc.retrace_reads;
    result.retrace_waits = pc.retrace_waits;
    result.bells = pc.bells;
    result.stdout_bytes = pc.stdout_bytes.view();
    result.printer_bytes = outputs.printed.view();
    result.printer_device_word = pc.printer_device_word;
    // An entry with an empty name is passed over. emplace keeps the first of two files with the
    // same name.
    for (const pcmodel::MemoryFile& file : outputs.files)
        if (file.name.size)
            result.files.emplace(file.name.view(), file.content.view());
    // Copies at most max_calls entries, even if the counter has gone higher, so the read stays
    // inside the array.
    result.calls.assign(pc.calls, pc.calls + std::min<size_t>(pc.call_count, pcmodel::max_calls));
    return result;
}

}  // namespace

// A row is 160 bytes, so row 24, column 5 is read at 24 * 160 + 5 * 2 = 3850. Neither argument is
// checked: rows run from 0 to 24 and columns from 0 to 79.
uint8_t Result::cell_char(int row, int column) const
{
    const std::vector<uint8_t>& video = monochrome ? monochrome_video : colour_video;
    return video[row * 160 + column * 2];
}

uint8_t Result::cell_attr(int row, int column) const
{
    const std::vector<uint8_t>& video = monochrome ? monochrome_video : colour_video;
    return video[row * 160 + column * 2 + 1];
}

std::string Result::row_text(int row) const
{
    std::string text;
    for (int column = 0; column < 80; ++column)
        text += static_cast<char>(cell_char(row, column));
    return text;
}

// Any negative function number matches all calls of the service.
std::vector<ServiceCall> Result::calls_of(Service service, int function) const
{
    std::vector<ServiceCall> found;
    for (const ServiceCall& call : calls)
        if (call.service == service && (function < 0 || call.function == function))
            found.push_back(call);
    return found;
}

// Builds the executable unless the scenario brings one, prepares a fresh machine, runs the target
// and copies the outcome. Both targets start from the same prepared state and are read by the same
// code, so their results can be compared. For the host, report keeps its initial values.
Result run_scenario(const Scenario& scenario, Target target)
{
    std::string exe = scenario.executable.empty()
                          ? build_executable(scenario.lines, scenario.settings)
                          : scenario.executable;
    std::shared_ptr<MemoryPc> machine = shared_machine();
    machine->outputs.faults = scenario.faults;
    prepare(machine->pc, scenario);
    emulator::RunReport report;
    if (target == Target::host)
        run_host(machine->pc, exe);
    else
        report = emulator::run_executable(machine->pc, exe, instruction_limit);
    Result result = read_result(machine->pc, machine->outputs);
    result.instructions = report.instructions;
    result.lowest_sp = report.lowest_sp;
    return result;
}

std::ostream& operator<<(std::ostream& out, Target target)
{
    return out << (target == Target::host ? "host" : "emulated");
}

std::string describe(const Result& result)
{
    std::ostringstream out;
    out << result.ending;
    // Without int() the stream would print the uint8_t as a character.
    if (result.ending == Ending::exited)
        out << " with code " << int(result.exit_code);
    // std::hex stays in force on the stream, so std::dec is put back for whatever follows.
    if (result.ending == Ending::memory_violation)
        out << " at " << std::hex << result.violation_address << std::dec;
    if (!result.message.empty())
        out << " (" << result.message << ")";
    out << "\n";
    for (int row = 0; row < 25; ++row)
        out << "|" << result.row_text(row) << "|\n";
    return out.str();
}

// PrintToString goes through the operator<< above, giving "host" and "emulated"; googletest
// accepts only letters, digits and underscores in such names.
std::string target_name(const ::testing::TestParamInfo<Target>& info)
{
    return ::testing::PrintToString(info.param);
}

}  // namespace harness

namespace pcmodel {

// Stands in the namespace of Ending so that argument-dependent lookup finds it, also from within
// googletest.
std::ostream& operator<<(std::ostream& out, Ending ending)
{
    // Indexed by the enumerator's value, so the order must match that of Ending, and a new ending
    // needs its name here.
    const char* names[] = {"running", "exited",     "stalled",           "break",
                           "crashed", "time limit", "instruction limit", "memory violation"};
    return out << names[static_cast<int>(ending)];
}

}  // namespace pcmodel
