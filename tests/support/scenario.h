// Scenario tests: describe a PC (adapter, mouse, faults, the keys the
// reader will press), run the viewer on it, look at what it left behind.
// The same scenario runs on the host build (the viewer compiled for Linux
// on the PC model) and on the real executable in the emulator runner.
#ifndef KEVRO_TESTS_SCENARIO_H
#define KEVRO_TESTS_SCENARIO_H

#include <stdint.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "document/settings.h"
#include "pc/memory_outputs.h"
#include "pc/pc_model.h"
#include "tests/support/keys.h"

namespace harness {

using pcmodel::DeviceCall;
using pcmodel::Ending;
using pcmodel::Faults;
using pcmodel::MouseVector;
using pcmodel::RetracePattern;
using pcmodel::Service;
using pcmodel::ServiceCall;

struct Scenario {
    // The document and its settings, or in their place a ready-made executable.
    std::vector<std::string> lines;
    SettingsBlock settings;
    std::string executable;

    std::string command_tail;  // e.g. "" or " /s"

    bool monochrome = false;
    std::optional<uint16_t> equipment;   // by default the word that names the adapter
    std::optional<uint16_t> ega_answer;  // by default there is no EGA
    MouseVector mouse = MouseVector::unset;
    uint16_t mouse_reset_answer = 0xFFFF;

    uint8_t cursor_row = 0, cursor_column = 0;
    uint8_t cursor_start = 0x06, cursor_end = 0x07;
    // Initial screen of the adapter: these rows of text from row 0, every
    // other cell a space; all cells in screen_attribute.
    std::vector<std::string> screen_text;
    uint8_t screen_attribute = 0x07;

    bool stdout_redirected = false;
    RetracePattern retrace = RetracePattern::every_third;
    uint16_t printer_device_word = pcmodel::printer_in_text_mode;
    DeviceCall refused_device_call = DeviceCall::none;
    Faults faults;
    std::vector<Step> steps;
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
    uint16_t printer_device_word = 0;
    std::map<std::string, std::string> files;
    std::vector<ServiceCall> calls;

    uint64_t instructions = 0;    // emulated target only
    uint16_t lowest_sp = 0xFFFF;  // emulated target only

    // On the adapter's segment.
    uint8_t cell_char(int row, int column) const;
    uint8_t cell_attr(int row, int column) const;
    std::string row_text(int row) const;  // 80 characters
    // Calls of one service (and function, unless -1), in order.
    std::vector<ServiceCall> calls_of(Service service, int function = -1) const;
};

enum class Target { host, emulated };

Result run_scenario(const Scenario& scenario, Target target);

std::ostream& operator<<(std::ostream& out, Target target);
// The ending, the message and the screen: for failure output.
std::string describe(const Result& result);

// Scenario tests that run on both targets:
//   class Paging : public BothTargets {};
//   TEST_P(Paging, PgDnShowsTheSecondPage) { ... run_scenario(scenario, GetParam()) }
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
