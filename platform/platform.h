// The machine services the viewer uses: DOS, the BIOS, the mouse driver, the CGA ports, text video
// memory and the program's own segment. One small function per service, plain values in and out.
// platform/dos implements them in real mode, platform/sim on the PC model.
#ifndef KEVRO_PLATFORM_PLATFORM_H
#define KEVRO_PLATFORM_PLATFORM_H

#include <stdint.h>

// --- DOS (INT 21h) ---

constexpr uint16_t stdout_handle = 1;
constexpr uint16_t printer_handle = 4;
constexpr uint16_t no_handle = 0xFFFF;
constexpr uint8_t key_waiting = 0xFF;
constexpr uint8_t mode_device = 0x80;  // clear: the handle is a file
constexpr uint8_t mode_binary = 0x20;

// 0Bh: standard input status.
uint8_t dos_input_status();
// 07h: console input without echo, no break check.
uint8_t dos_read_key();
// 08h: console input without echo, with break check.
uint8_t dos_read_key_checked();
// 02h: a character to standard output.
void dos_put_char(uint8_t character);
// 40h: write to a handle. Returns the count written, 0 when DOS reports an error.
uint16_t dos_write(uint16_t handle, const char* bytes, uint16_t count);
// 3Ch: create or truncate a normal file. Returns its handle, or no_handle.
uint16_t dos_create(const char* name);
// 3Eh: close a handle. False when DOS reports an error.
bool dos_close(uint16_t handle);
// 4400h: the low byte of a handle's device word; 0 when DOS refuses.
uint8_t dos_device_mode(uint16_t handle);
// 4401h: set that byte, of a device only.
void dos_set_device_mode(uint16_t handle, uint8_t mode);
// 4Ch: terminate.
[[noreturn]] void dos_exit(uint8_t status);

// --- BIOS video (INT 10h, always display page 0) and equipment list (INT 11h) ---

struct BiosCursor {
    uint8_t row;
    uint8_t column;
    uint8_t shape_start;
    uint8_t shape_end;
};

constexpr uint16_t ega_info_request = 0x0010;

// 01h: set cursor shape.
void bios_set_cursor_shape(uint8_t start, uint8_t end);
// 02h: set cursor position.
void bios_set_cursor(uint8_t row, uint8_t column);
// 03h: read cursor position and shape.
BiosCursor bios_read_cursor();
// 06h: blank the window from the screen's top left corner to this one.
void bios_clear_window(uint8_t bottom, uint8_t right, uint8_t attribute);
// 09h: write a character and its attribute at the cursor, which does not move.
void bios_write_char_attr(uint8_t character, uint8_t attribute);
// 0Ah: the same, but the cell keeps its attribute.
void bios_write_char(uint8_t character);
// 0Bh: set the border colour.
void bios_set_border(uint8_t colour);
// 12h: EGA information. Returns BX, which a BIOS without an EGA leaves at ega_info_request.
uint16_t bios_ega_info();
uint16_t bios_equipment();

// --- Mouse driver (INT 33h) ---

constexpr uint16_t mouse_present = 0xFFFF;
constexpr uint16_t left_button = 0;
constexpr uint16_t right_button = 1;
constexpr uint16_t left_button_down = 0x01;

struct MousePress {
    uint16_t buttons;  // the buttons that are down now
    int16_t count;     // presses of this button since its last query
};

// 00h: reset.
uint16_t mouse_reset();
// 05h: button press information.
MousePress mouse_press_info(uint16_t button);
// 0Bh: counts since the last read, positive downward.
int16_t mouse_vertical_motion();

// --- Ports and memory outside the program's segment ---

struct FarAddress {
    uint16_t offset;
    uint16_t segment;
};

uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t value);
FarAddress interrupt_vector(uint8_t interrupt);
uint8_t peek_byte(FarAddress address);

// Names the segment of the video writes that follow, up to the next DOS, BIOS or mouse service.
void video_select(uint16_t segment);
// Each offset is that of a cell's first byte.
void video_write_cell(uint16_t offset, uint8_t character, uint8_t attribute);
void video_write_attribute(uint16_t offset, uint8_t attribute);
void video_fill(uint16_t offset, uint16_t cells, uint8_t character, uint8_t attribute);

// --- The program's own segment ---

// The 128 bytes at offset 80h of the process prefix.
void* prefix_command_tail();
// The settings block, behind the entry jump.
const void* image_settings();
// The document's first line record, behind the viewer's last byte.
const void* image_document();

#endif
