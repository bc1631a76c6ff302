// A model of the PC the viewer runs on: 1 MB of memory, the BIOS video and
// equipment services, DOS console, file and printer services, a mouse
// driver, the CGA ports, and a script of keyboard and mouse input that is
// handed over only when the program waits for it.
//
// The whole state is one plain struct of fixed size, so it can live in a
// shared mapping that outlives the process that ran the program. Service
// functions take host pointers and counts: the host build passes its own
// pointers, the emulator pointers into the mapped memory.
#ifndef KEVRO_PC_MODEL_H
#define KEVRO_PC_MODEL_H

#include <stddef.h>
#include <stdint.h>

namespace pcmodel {

constexpr uint32_t memory_size = 0x100000;
constexpr uint16_t psp_segment = 0x1000;
constexpr uint16_t command_tail_offset = 0x80;
constexpr uint16_t colour_segment = 0xB800;
constexpr uint16_t monochrome_segment = 0xB000;
constexpr uint32_t video_size = 0x8000;  // bytes of each video area
// Where the interrupt 33h vector points in its two installed forms.
constexpr uint16_t iret_vector_segment = 0xF000, iret_vector_offset = 0xFF53;
constexpr uint16_t driver_segment = 0xC800, driver_offset = 0x0010;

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

enum class EgaMode : uint8_t { no_answer, answer };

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
};

constexpr size_t max_step_inputs = 64;
constexpr size_t max_steps = 2048;
constexpr size_t key_buffer_size = 256;
constexpr size_t max_calls = 1 << 18;
constexpr size_t stdout_capacity = 1 << 18;
constexpr size_t printer_capacity = 1 << 17;
constexpr size_t file_slots = 4;
constexpr size_t file_name_size = 16;
constexpr size_t file_capacity = 1 << 16;
constexpr uint16_t first_file_handle = 5;

struct ScriptStep {
    uint16_t count;
    ScriptInput inputs[max_step_inputs];
};

struct ModelFile {
    bool used;
    bool open;
    char name[file_name_size];
    uint32_t size;
    uint8_t data[file_capacity];
};

struct Faults {
    bool create_refused;
    uint16_t file_write_refused_at;   // Nth write to a created file, 1-based
    uint32_t disk_free;               // bytes still fitting on the disk
    uint16_t printer_write_fails_at;  // Nth printer write, 1-based
};

struct PcState {
    alignas(4096) uint8_t memory[memory_size];

    // Configuration.
    bool monochrome;  // the adapter: BIOS output goes to B000h
    EgaMode ega_mode;
    uint16_t ega_bx;  // BX the EGA request answers
    uint16_t equipment;
    uint16_t mouse_reset_ax;  // the driver's answer to reset
    RetracePattern retrace;
    bool stdout_redirected;
    Faults faults;
    uint32_t script_length;
    ScriptStep script[max_steps];

    // BIOS video.
    uint8_t cursor_row, cursor_column;
    uint8_t cursor_start, cursor_end;
    uint8_t border;
    bool border_set;
    uint32_t bells;

    // Keyboard and mouse.
    uint32_t next_step;
    uint32_t keys_head, keys_tail;
    uint8_t keys[key_buffer_size];
    bool left_down;
    uint16_t left_presses, right_presses;
    int16_t motion_horizontal, motion_vertical;
    // Polls of 0Bh with the script used up while mouse input still waits
    // in the driver: the program gets a few to read it before it stalls.
    uint8_t idle_status_polls;

    // Ports.
    uint32_t retrace_reads, retrace_waits;
    uint8_t mode_control;
    bool mode_control_written;
    uint16_t last_port;
    uint8_t last_port_value;

    // DOS.
    uint32_t stdout_length;
    uint8_t stdout_bytes[stdout_capacity];
    uint32_t printer_length;
    uint8_t printer_bytes[printer_capacity];
    uint32_t file_writes, printer_writes;
    ModelFile files[file_slots];

    // The run.
    Ending ending;
    uint8_t exit_code;
    uint32_t violation_address;
    char message[128];    // why a run crashed
    uint32_t call_count;  // may exceed max_calls; the log keeps the first
    ServiceCall calls[max_calls];
};

// A fresh machine: memory cleared, a colour adapter with blank screens in
// 07h, cursor at 0,0 with shape 06h,07h, no mouse vector, nothing waiting.
void reset_state(PcState& pc);
void add_step(PcState& pc, const ScriptInput* inputs, uint16_t count);
void set_command_tail(PcState& pc, const uint8_t* text, uint8_t length);
void install_mouse_vector(PcState& pc, uint16_t segment, uint16_t offset);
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
void teletype(PcState& pc, uint8_t ch);

// --- DOS (INT 21h) ---
uint8_t input_status(PcState& pc);
// 07h (break_check false) and 08h. A Ctrl-C at 08h ends the run.
uint8_t read_key(PcState& pc, bool break_check);
void put_char(PcState& pc, uint8_t ch);
struct WriteAnswer {
    bool ok;         // carry clear
    uint16_t value;  // bytes written, or the error code
};
WriteAnswer write_handle(PcState& pc, uint16_t handle, const uint8_t* data, uint16_t count);
struct CreateAnswer {
    bool ok;
    uint16_t value;  // the handle, or the error code
};
CreateAnswer create_file(PcState& pc, const uint8_t* name);
void close_handle(PcState& pc, uint16_t handle);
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
