// Viewer control: start-up and exit, the main loop, events, movement, the
// prompts, the command keys and the dialogs.
#ifndef KEVRO_VIEWER_H
#define KEVRO_VIEWER_H

#include <stdint.h>

struct ViewerState {
    uint8_t retrace_free;
    uint8_t direct_video;
    uint16_t screen_segment;
    uint8_t pause_mode;
    uint8_t has_mouse;
    uint8_t repaint_flag;
    uint8_t restore_flag;
    uint16_t line_counter;
    uint16_t top_line;
    uint16_t lines_per_page;
    uint8_t screen_attribute;
    uint8_t cursor_start;
    uint8_t cursor_end;
};

extern ViewerState viewer;

// The program's entry, behind the entry jump.
extern "C" [[noreturn]] void run_viewer();

void init_mouse();
void start_up();
[[noreturn]] void reset_screen_and_exit();
[[noreturn]] void exit_program();

// Events: kind 0 is an extended key (a scan code, or a mouse gesture given
// a key's code); any other kind is an ordinary character.
enum : uint8_t { extended_key = 0, character_key = 1 };

enum : uint8_t {
    code_escape = 0x1B,
    scan_f1 = 0x3B,
    scan_f2 = 0x3C,
    scan_f3 = 0x3D,
    scan_f7 = 0x41,
    scan_f8 = 0x42,
    scan_alt_f = 0x21,
    scan_alt_h = 0x23,
    scan_home = 0x47,
    scan_up = 0x48,
    scan_page_up = 0x49,
    scan_end = 0x4F,
    scan_down = 0x50,
    scan_page_down = 0x51,
};

struct KeyEvent {
    uint8_t code;
    uint8_t kind;
};

// An extended event that neither quits nor moves.
const KeyEvent neutral_event = {0x00, extended_key};

KeyEvent read_event();

// Dispatcher and movement.
bool dispatch_event();
uint16_t clamp_top_line(int16_t candidate);
uint16_t scroll_screen_down();
uint16_t scroll_screen_up();
uint16_t scroll_line_up();
uint16_t scroll_line_down();

// A bounded input record: max_length, length, max_length bytes of buffer,
// then the lowest (signed) and highest (unsigned) accepted character.
template <uint8_t Size>
struct InputField {
    uint8_t max_length;
    uint8_t length;
    uint8_t buffer[Size];
    int8_t lowest;
    uint8_t highest;
};

struct FieldEntry {
    bool cancelled;
    uint8_t count;
};

// Works on any InputField through its first byte.
FieldEntry read_field(uint8_t* field);

extern InputField<3> page_field;
extern const uint8_t page_label[12];

uint16_t jump_to_page(uint8_t code);
void show_page_prompt();
uint16_t parse_page_number();
uint16_t compute_page_top(uint16_t page);

// Command-line switch and hard copy.
void parse_switch();

// Command keys.
struct CommandOutcome {
    bool search_due;
    KeyEvent event;
};
CommandOutcome handle_command_key(KeyEvent event);
extern const uint8_t find_label[20];

// Help box and dialogs.
KeyEvent show_help();
KeyEvent clone_text_copy();
KeyEvent print_text_copy();
extern const uint8_t clone_prompt[68];
extern const uint8_t printer_prompt[22];

#endif
