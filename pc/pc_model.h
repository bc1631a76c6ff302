// A model of the PC the viewer runs on: 1 MB of memory, the BIOS video and
// equipment services, DOS console, file and printer services, a mouse
// driver, the CGA ports, and a script of keyboard and mouse input that is
// handed over only when the program waits for it.
//
// The whole state is one struct of fixed size, so it can live in a shared
// mapping that outlives the process that ran the program. Service functions
// take host pointers: the host build passes its own, the emulator pointers
// into the mapped memory.
#ifndef KEVRO_PC_MODEL_H
#define KEVRO_PC_MODEL_H

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string_view>

#include "pc/outputs.h"

namespace pcmodel {

constexpr uint32_t memory_size = 0x100000;
constexpr uint16_t psp_segment = 0x1000;
constexpr uint16_t command_tail_offset = 0x80;
constexpr uint16_t colour_segment = 0xB800;
constexpr uint16_t monochrome_segment = 0xB000;
constexpr uint32_t video_size = 0x8000;  // bytes of each video area
constexpr size_t max_command_tail = 126;
constexpr uint16_t ega_colour = 0x0003;  // the answer of an EGA with 256 KB in a colour mode

// The device word of a handle.
constexpr uint16_t device_bit = 0x0080;  // clear: the handle is a file
constexpr uint16_t binary_mode_bit = 0x0020;
constexpr uint16_t printer_in_text_mode = 0xA8C0;

enum class Ending : uint8_t {
    running,
    exited,     // terminate with exit code
    stalled,    // waited for input with the script used up
    break_key,  // Ctrl-C at a break-checking input
    crashed,
    time_limit,
    instruction_limit,
    memory_violation,
};

enum class RetracePattern : uint8_t { every_third, never, always };

// What the vector of interrupt 33h points at.
enum class MouseVector : uint8_t { unset, iret, driver };

// DOS functions 4400h and 4401h.
enum class DeviceCall : uint8_t { none, get, set };

enum class Service : uint8_t {
    video = 0x10,
    equipment = 0x11,
    dos = 0x21,
    mouse = 0x33,
    port_in = 0xEC,
    port_out = 0xEE,
};

// One service call: for the interrupts AH (mouse: AX) and the main
// arguments as the registers carry them (a = AL/BX..., see the log notes
// in pc_model.cpp); for ports the port and the value.
struct ServiceCall {
    Service service;
    uint8_t function;
    uint16_t a, b, c, d;
};

enum class InputKind : uint8_t {
    key_byte,
    left_press,
    right_press,
    vertical_motion,
    horizontal_motion
};

struct ScriptInput {
    InputKind kind;
    bool held;
    int16_t value;

    bool operator==(const ScriptInput& other) const
    {
        return kind == other.kind && held == other.held && value == other.value;
    }
};

constexpr size_t max_step_inputs = 64;
constexpr size_t max_steps = 2048;
constexpr size_t key_buffer_size = 256;
constexpr size_t max_calls = 1 << 18;

struct ScriptStep {
    uint16_t count;
    ScriptInput inputs[max_step_inputs];
};

template <size_t Capacity>
struct ByteBuffer {
    size_t size = 0;
    char bytes[Capacity] = {};

    // Returns how many of them fitted.
    size_t append(std::string_view more)
    {
        size_t count = more.copy(bytes + size, Capacity - size);
        size += count;
        return count;
    }
    std::string_view view() const { return {bytes, size}; }
};

// A fresh machine has a colour adapter with blank screens, no mouse vector and no input waiting.
struct PcState {
    explicit PcState(Outputs& outputs);

    alignas(4096) uint8_t memory[memory_size] = {};

    // Configuration.
    Outputs& outputs;
    bool monochrome = false;             // the adapter: BIOS output goes to B000h
    std::optional<uint16_t> ega_answer;  // BX after the EGA request; none without an EGA
    uint16_t equipment = 0x0020;
    uint16_t mouse_reset_answer = 0xFFFF;
    RetracePattern retrace = RetracePattern::every_third;
    bool stdout_redirected = false;
    DeviceCall refused_device_call = DeviceCall::none;
    uint32_t script_length = 0;
    ScriptStep script[max_steps] = {};

    // BIOS video.
    uint8_t cursor_row = 0, cursor_column = 0;
    uint8_t cursor_start = 0x06, cursor_end = 0x07;
    uint8_t border = 0;
    bool border_set = false;
    uint32_t bells = 0;

    // Keyboard and mouse.
    uint32_t next_step = 0;
    uint32_t keys_head = 0, keys_tail = 0;
    uint8_t keys[key_buffer_size] = {};
    bool left_down = false;
    uint16_t left_presses = 0, right_presses = 0;
    int16_t motion_horizontal = 0, motion_vertical = 0;
    // Polls of 0Bh with the script used up while mouse input still waits
    // in the driver: the program gets a few to read it before it stalls.
    uint8_t idle_status_polls = 0;

    // Ports.
    uint32_t retrace_reads = 0, retrace_waits = 0;
    uint8_t mode_control = 0;
    bool mode_control_written = false;

    // DOS.
    ByteBuffer<1 << 18> stdout_bytes;
    uint16_t printer_device_word = printer_in_text_mode;
    uint32_t printer_column = 0;

    // The run.
    Ending ending = Ending::running;
    uint8_t exit_code = 0;
    uint32_t violation_address = 0;
    char message[128] = {};   // why a run crashed
    uint32_t call_count = 0;  // may exceed max_calls; the log keeps the first
    ServiceCall calls[max_calls] = {};
};

void add_step(PcState& pc, const ScriptInput* inputs, uint16_t count);
// Throws when the text is longer than max_command_tail.
void set_command_tail(PcState& pc, std::string_view text);
void set_mouse_vector(PcState& pc, MouseVector vector);
uint8_t* segment_base(PcState& pc, uint16_t segment);
uint16_t video_segment(const PcState& pc);  // where the BIOS writes
// Records how the run ended, unless it has ended already.
void end_run(PcState& pc, Ending ending, const char* message = "");

// --- BIOS video (INT 10h) and equipment (INT 11h) ---
void set_cursor_shape(PcState& pc, uint8_t start, uint8_t end);
void set_cursor(PcState& pc, uint8_t row, uint8_t column);
struct CursorAnswer {
    uint8_t row, column, start, end;
};
CursorAnswer read_cursor(PcState& pc);
void scroll_up(PcState& pc, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
               uint8_t bottom, uint8_t right);
void write_char_attr(PcState& pc, uint8_t ch, uint8_t attribute, uint16_t count);
void write_char(PcState& pc, uint8_t ch, uint16_t count);
void set_border(PcState& pc, uint8_t colour);
uint16_t ega_info(PcState& pc, uint16_t bx);  // BX out for BX in
uint16_t equipment_word(PcState& pc);

// --- DOS (INT 21h) ---
uint8_t input_status(PcState& pc);
// 07h (break_check false) and 08h. A Ctrl-C at 08h ends the run.
uint8_t read_key(PcState& pc, bool break_check);
void put_char(PcState& pc, uint8_t ch);
// In text mode the printer expands tabs, and a write to it ends at a byte 1Ah.
DosAnswer write_handle(PcState& pc, uint16_t handle, std::string_view bytes);
DosAnswer create_file(PcState& pc, std::string name, uint16_t attributes);
DosAnswer close_handle(PcState& pc, uint16_t handle);
// 4400h and 4401h, answered for the printer's handle.
DosAnswer get_device_word(PcState& pc, uint16_t handle);
DosAnswer set_device_word(PcState& pc, uint16_t handle, uint16_t word);
void terminate(PcState& pc, uint8_t code);

// --- Mouse driver (INT 33h) ---
struct MouseReset {
    uint16_t ax, bx;
};
MouseReset mouse_reset(PcState& pc);
struct MousePressAnswer {
    uint16_t buttons, count;
};
MousePressAnswer mouse_press_info(PcState& pc, uint16_t button);
struct MouseMotionAnswer {
    int16_t horizontal, vertical;
};
MouseMotionAnswer mouse_motion(PcState& pc);

// --- Ports ---
uint8_t port_in(PcState& pc, uint16_t port);
void port_out(PcState& pc, uint16_t port, uint8_t value);

}  // namespace pcmodel

#endif
