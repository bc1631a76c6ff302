#include "tests/support/scenario.h"

#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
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

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

namespace harness {

namespace {

using pcmodel::PcState;

// --- Steps ---

Step single(Input::Kind kind, int16_t value, bool held = false)
{
    return Step{{Input{kind, value, held}}};
}

// --- The machine state, shared with a forked child ---

class SharedState {
public:
    SharedState()
    {
        void* memory = mmap(nullptr, sizeof(PcState), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::runtime_error("no shared mapping");
        pc_ = static_cast<PcState*>(memory);
    }
    ~SharedState() { munmap(pc_, sizeof(PcState)); }
    SharedState(const SharedState&) = delete;
    SharedState& operator=(const SharedState&) = delete;
    PcState& pc() { return *pc_; }

private:
    PcState* pc_;
};

const std::vector<uint8_t>& viewer_image()
{
    static const std::vector<uint8_t> image = [] {
        std::ifstream file(KEVRO_VIEWER_IMAGE, std::ios::binary);
        if (!file)
            throw std::runtime_error("no viewer image " KEVRO_VIEWER_IMAGE);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
    }();
    return image;
}

struct Program {
    std::vector<uint8_t> exe;
    uint16_t document_offset;
};

Program build_program(const Scenario& s)
{
    if (!s.executable.empty())
        return {s.executable, static_cast<uint16_t>(0x100 + viewer_image().size())};
    BuildSettings settings{s.text_attribute, s.bar_attribute, {}, s.source_name};
    memcpy(settings.colour_codes, s.colour_codes, sizeof settings.colour_codes);
    BuildResult built = build_executable(viewer_image(), s.lines, settings);
    if (!built.ok)
        throw std::runtime_error("image builder: " + built.error);
    return {built.exe, built.document_offset};
}

pcmodel::ScriptInput script_input(const Input& input)
{
    const pcmodel::InputKind kinds[] = {
        pcmodel::InputKind::key_byte, pcmodel::InputKind::left_press,
        pcmodel::InputKind::right_press, pcmodel::InputKind::vertical_motion,
        pcmodel::InputKind::horizontal_motion};
    return {kinds[static_cast<int>(input.kind)], input.held, input.value};
}

void add_steps(PcState& pc, const std::vector<Step>& steps)
{
    if (steps.size() > pcmodel::max_steps)
        throw std::runtime_error("too many steps");
    for (const Step& step : steps) {
        if (step.inputs.size() > pcmodel::max_step_inputs)
            throw std::runtime_error("too many inputs in one step");
        pcmodel::ScriptInput inputs[pcmodel::max_step_inputs];
        for (size_t i = 0; i < step.inputs.size(); ++i)
            inputs[i] = script_input(step.inputs[i]);
        pcmodel::add_step(pc, inputs, static_cast<uint16_t>(step.inputs.size()));
    }
}

void set_mouse(PcState& pc, const Scenario& s)
{
    if (s.mouse == Mouse::none)
        return;
    bool iret = s.mouse == Mouse::iret_vector;
    uint16_t segment = iret ? pcmodel::iret_vector_segment : pcmodel::driver_segment;
    uint16_t offset = iret ? pcmodel::iret_vector_offset : pcmodel::driver_offset;
    pcmodel::install_mouse_vector(pc, segment, offset);
    pc.memory[segment * 16u + offset] = iret ? 0xCF : 0xEA;
    pc.mouse_reset_ax = s.mouse_reset_answer;
}

void set_ega(PcState& pc, const Scenario& s)
{
    const uint16_t answers[] = {0, 0x0003, 0x0103, s.ega_raw_bx};
    pc.ega_mode = s.ega == EgaAnswer::none ? pcmodel::EgaMode::no_answer : pcmodel::EgaMode::answer;
    pc.ega_bx = answers[static_cast<int>(s.ega)];
}

void set_screen(PcState& pc, const Scenario& s)
{
    uint8_t* screen = pcmodel::segment_base(pc, pcmodel::video_segment(pc));
    for (int cell = 0; cell < 80 * 25; ++cell) {
        int row = cell / 80, column = cell % 80;
        bool text = row < static_cast<int>(s.screen_text.size()) &&
                    column < static_cast<int>(s.screen_text[row].size());
        screen[cell * 2] = text ? s.screen_text[row][column] : ' ';
        screen[cell * 2 + 1] = s.screen_attribute;
    }
}

void prepare(PcState& pc, const Scenario& s)
{
    pcmodel::reset_state(pc);
    pc.monochrome = s.adapter == Adapter::monochrome;
    set_ega(pc, s);
    pc.equipment = s.equipment;
    set_mouse(pc, s);
    pc.cursor_row = s.cursor_row;
    pc.cursor_column = s.cursor_column;
    pc.cursor_start = s.cursor_start;
    pc.cursor_end = s.cursor_end;
    set_screen(pc, s);
    pc.stdout_redirected = s.stdout_redirected;
    pc.retrace = s.retrace;
    pc.faults = {s.faults.create_refused, s.faults.file_write_refused_at, s.faults.disk_free,
                 s.faults.printer_write_fails_at};
    add_steps(pc, s.steps);
    if (s.command_tail.size() > 126)
        throw std::runtime_error("command tail too long");
    pcmodel::set_command_tail(pc, reinterpret_cast<const uint8_t*>(s.command_tail.data()),
                              static_cast<uint8_t>(s.command_tail.size()));
}

// --- The two targets ---

[[noreturn]] void run_child(PcState& pc, const Program& program)
{
    uint32_t header = (program.exe[8] | program.exe[9] << 8) * 16u;
    uint8_t* image = pcmodel::segment_base(pc, pcmodel::psp_segment) + 0x100;
    memcpy(image, program.exe.data() + header, program.exe.size() - header);
    sim_attach(&pc, program.document_offset);
    run_viewer();
}

void wait_for_child(PcState& pc, pid_t child, unsigned seconds)
{
    const timespec pause{0, 2000000};
    time_t deadline = time(nullptr) + seconds;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (time(nullptr) >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            pcmodel::end_run(pc, pcmodel::Ending::time_limit, "time limit");
            return;
        }
        nanosleep(&pause, nullptr);
    }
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

void run_host(PcState& pc, const Program& program, const Scenario& s)
{
    fflush(nullptr);
    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0)
        run_child(pc, program);
    wait_for_child(pc, child, s.time_limit_seconds);
}

std::string bytes(const uint8_t* data, uint32_t length)
{
    return std::string(reinterpret_cast<const char*>(data), length);
}

Result read_result(PcState& pc)
{
    Result r;
    r.ending = pc.ending;
    r.exit_code = pc.exit_code;
    r.violation_address = pc.violation_address;
    r.message = pc.message;
    r.monochrome = pc.monochrome;
    const uint8_t* colour = pcmodel::segment_base(pc, pcmodel::colour_segment);
    const uint8_t* mono = pcmodel::segment_base(pc, pcmodel::monochrome_segment);
    r.colour_video.assign(colour, colour + pcmodel::video_size);
    r.monochrome_video.assign(mono, mono + pcmodel::video_size);
    r.cursor_row = pc.cursor_row;
    r.cursor_column = pc.cursor_column;
    r.cursor_start = pc.cursor_start;
    r.cursor_end = pc.cursor_end;
    r.border = pc.border;
    r.border_set = pc.border_set;
    r.mode_control = pc.mode_control;
    r.mode_control_written = pc.mode_control_written;
    r.retrace_reads = pc.retrace_reads;
    r.retrace_waits = pc.retrace_waits;
    r.bells = pc.bells;
    r.stdout_bytes = bytes(pc.stdout_bytes, pc.stdout_length);
    r.printer_bytes = bytes(pc.printer_bytes, pc.printer_length);
    for (const pcmodel::ModelFile& file : pc.files)
        if (file.used)
            r.files[file.name] = bytes(file.data, file.size);
    uint32_t logged = pc.call_count < pcmodel::max_calls ? pc.call_count : pcmodel::max_calls;
    r.calls.assign(pc.calls, pc.calls + logged);
    return r;
}

}  // namespace

Step key(uint8_t ch)
{
    return single(Input::Kind::key_byte, ch);
}

Step ext(uint8_t scan_code)
{
    return step({single(Input::Kind::key_byte, 0), single(Input::Kind::key_byte, scan_code)});
}

Step keys(const std::string& text)
{
    Step result;
    for (char ch : text)
        result.inputs.push_back(
            {Input::Kind::key_byte, static_cast<int16_t>(static_cast<uint8_t>(ch)), false});
    return result;
}

Step left_press(bool held)
{
    return single(Input::Kind::left_press, 0, held);
}
Step right_press()
{
    return single(Input::Kind::right_press, 0);
}
Step motion(int16_t vertical)
{
    return single(Input::Kind::vertical_motion, vertical);
}
Step motion_x(int16_t horizontal)
{
    return single(Input::Kind::horizontal_motion, horizontal);
}

Step step(std::initializer_list<Step> parts)
{
    Step result;
    for (const Step& part : parts)
        result.inputs.insert(result.inputs.end(), part.inputs.begin(), part.inputs.end());
    return result;
}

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

std::vector<ServiceCall> Result::calls_of(pcmodel::Service service, int function) const
{
    std::vector<ServiceCall> found;
    for (const ServiceCall& call : calls)
        if (call.service == service && (function < 0 || call.function == function))
            found.push_back(call);
    return found;
}

Result run_scenario(const Scenario& scenario, Target target)
{
    Program program = build_program(scenario);
    SharedState shared;
    PcState& pc = shared.pc();
    prepare(pc, scenario);
    emulator::RunReport report{0, 0xFFFF};
    if (target == Target::host)
        run_host(pc, program, scenario);
    else
        report = emulator::run_executable(pc, program.exe, scenario.instruction_limit);
    Result result = read_result(pc);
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
    if (result.ending == Ending::exited)
        out << " with code " << int(result.exit_code);
    if (result.ending == Ending::memory_violation)
        out << " at " << std::hex << result.violation_address << std::dec;
    if (!result.message.empty())
        out << " (" << result.message << ")";
    out << "\n";
    for (int row = 0; row < 25; ++row)
        out << "|" << result.row_text(row) << "|\n";
    return out.str();
}

std::string target_name(const ::testing::TestParamInfo<Target>& info)
{
    return info.param == Target::host ? "host" : "emulated";
}

}  // namespace harness

namespace pcmodel {

std::ostream& operator<<(std::ostream& out, Ending ending)
{
    const char* names[] = {"running", "exited",     "stalled",           "break",
                           "crashed", "time limit", "instruction limit", "memory violation"};
    return out << names[static_cast<int>(ending)];
}

}  // namespace pcmodel
