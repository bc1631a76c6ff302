// Scenario tests: describe a PC (adapter, mouse, faults, the keys the
// reader will press), run the viewer on it, look at what it left behind.
// The same scenario runs on the host build (the viewer compiled for Linux
// on the PC model) and on the real executable in the emulator runner.
#ifndef KEVRO_TESTS_SCENARIO_H
#define KEVRO_TESTS_SCENARIO_H

#include <stdint.h>

#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/pc_model.h"

namespace harness {

using pcmodel::Ending;
using pcmodel::ServiceCall;

// One input the reader makes while the program waits.
struct Input {
    enum class Kind : uint8_t {
        key_byte,    // value: a byte as DOS delivers it
        left_press,  // held: still down when the program looks
        right_press,
        vertical_motion,    // value: counts, positive downward
        horizontal_motion,  // value: counts, positive right
    };
    Kind kind;
    int16_t value;
    bool held;
};

// A group of inputs delivered together, when the program next waits.
struct Step {
    std::vector<Input> inputs;
};

Step key(uint8_t ch);                // one character
Step ext(uint8_t scan_code);         // 00h then the scan code
Step keys(const std::string& text);  // every byte of text, typed ahead
Step left_press(bool held = false);
Step right_press();
Step motion(int16_t vertical);
Step motion_x(int16_t horizontal);
Step step(std::initializer_list<Step> parts);  // all parts in one step

enum class Adapter : uint8_t { colour, monochrome };
enum class EgaAnswer : uint8_t { none, colour, monochrome, raw };
enum class Mouse : uint8_t { none, iret_vector, driver };
using Retrace = pcmodel::RetracePattern;

struct Faults {
    bool create_refused = false;
    uint16_t file_write_refused_at = 0;   // Nth write to a created file; 0 never
    uint32_t disk_free = 0xFFFFFFFFu;     // bytes that fit on the disk
    uint16_t printer_write_fails_at = 0;  // Nth printer write; 0 never
};

struct Scenario {
    // The document and its settings (used when executable is empty).
    std::vector<std::string> lines;
    uint8_t text_attribute = 0x1F;
    uint8_t bar_attribute = 0x4E;
    uint8_t colour_codes[3][2] = {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}};
    std::string source_name = "KEVRO.TXT";
    // A ready-made MZ executable instead of a built one.
    std::vector<uint8_t> executable;

    std::string command_tail;  // e.g. "" or " /s"

    Adapter adapter = Adapter::colour;
    EgaAnswer ega = EgaAnswer::none;
    uint16_t ega_raw_bx = 0;  // the answer for EgaAnswer::raw
    uint16_t equipment = 0x0020;
    Mouse mouse = Mouse::none;
    uint16_t mouse_reset_answer = 0xFFFF;

    uint8_t cursor_row = 0, cursor_column = 0;
    uint8_t cursor_start = 0x06, cursor_end = 0x07;
    // Initial screen of the adapter: these rows of text from row 0, every
    // other cell a space; all cells in screen_attribute.
    std::vector<std::string> screen_text;
    uint8_t screen_attribute = 0x07;

    bool stdout_redirected = false;
    Retrace retrace = Retrace::every_third;
    Faults faults;
    std::vector<Step> steps;

    uint64_t instruction_limit = 200000000;  // emulated target
    unsigned time_limit_seconds = 30;        // host target
};

struct Result {
    Ending ending = Ending::crashed;
    uint8_t exit_code = 0;
    uint32_t violation_address = 0;  // linear, for a memory violation
    std::string message;             // what went wrong, when it did

    bool monochrome = false;                // the adapter the scenario gave
    std::vector<uint8_t> colour_video;      // B800h, 32 KB
    std::vector<uint8_t> monochrome_video;  // B000h, 32 KB
    uint8_t cursor_row = 0, cursor_column = 0;
    uint8_t cursor_start = 0, cursor_end = 0;
    uint8_t border = 0;
    bool border_set = false;
    uint8_t mode_control = 0;  // last value written to 3D8h
    bool mode_control_written = false;
    uint32_t retrace_reads = 0, retrace_waits = 0;
    uint32_t bells = 0;
    std::string stdout_bytes;
    std::string printer_bytes;
    std::map<std::string, std::string> files;
    std::vector<ServiceCall> calls;

    uint64_t instructions = 0;    // emulated target only
    uint16_t lowest_sp = 0xFFFF;  // emulated target only

    // On the adapter's segment.
    uint8_t cell_char(int row, int column) const;
    uint8_t cell_attr(int row, int column) const;
    std::string row_text(int row) const;  // 80 characters
    // Calls of one service (and function, unless -1), in order.
    std::vector<ServiceCall> calls_of(pcmodel::Service service, int function = -1) const;
};

enum class Target { host, emulated };

Result run_scenario(const Scenario& scenario, Target target);

std::ostream& operator<<(std::ostream& out, Target target);
// The ending, the message and the screen: for failure output.
std::string describe(const Result& result);

// Scenario tests that run on both targets:
//   class Paging : public harness::BothTargets {};
//   TEST_P(Paging, PgDnShowsTheSecondPage) { ... run_scenario(s, GetParam()) }
//   KEVRO_BOTH_TARGETS(Paging);
class BothTargets : public ::testing::TestWithParam<Target> {};

std::string target_name(const ::testing::TestParamInfo<Target>& info);

}  // namespace harness

namespace pcmodel {
std::ostream& operator<<(std::ostream& out, Ending ending);
}

#define KEVRO_BOTH_TARGETS(suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        , suite, ::testing::Values(::harness::Target::host, ::harness::Target::emulated),          \
        ::harness::target_name)

#endif
