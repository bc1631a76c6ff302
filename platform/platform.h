// The machine services the viewer uses: DOS, the BIOS, the mouse driver,
// the CGA ports, text video memory and the program's own segment.
// One small function per service, plain values in and out. platform/dos
// implements them in real mode; platform/sim on the PC model of the tests.
#ifndef KEVRO_PLATFORM_H
#define KEVRO_PLATFORM_H

#include <stdint.h>

// --- DOS (INT 21h) -------------------------------------------------------

// 0Bh: standard input status; FFh when a character is waiting.
uint8_t dos_input_status();
// 07h: direct console input without echo, no break check.
uint8_t dos_read_key();
// 08h: console input without echo, with break check.
uint8_t dos_read_key_checked();
// 02h: character output to standard output.
void dos_put_char(uint8_t ch);
// 40h: write to a handle. True when DOS reports no error (carry clear);
// *written then holds the count DOS says it wrote.
bool dos_write(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t* written);
// 3Ch: create or truncate a normal file; name is zero-terminated.
bool dos_create(const uint8_t* name, uint16_t* handle);
// 3Eh: close a handle.
void dos_close(uint16_t handle);
// 4Ch: terminate with an exit code.
[[noreturn]] void dos_exit(uint8_t code);

// --- BIOS video (INT 10h), equipment list (INT 11h) ----------------------

struct BiosCursor {
    uint8_t row;
    uint8_t column;
    uint8_t shape_start;
    uint8_t shape_end;
};

// 01h: set cursor shape.
void bios_set_cursor_shape(uint8_t start, uint8_t end);
// 02h: set cursor position, display page 0.
void bios_set_cursor(uint8_t row, uint8_t column);
// 03h: read cursor position and shape, display page 0.
BiosCursor bios_read_cursor();
// 06h: scroll a window up by lines (0 blanks it), filling with attribute.
void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right);
// 09h: write character and attribute at the cursor, page 0.
void bios_write_char_attr(uint8_t ch, uint8_t attribute, uint16_t count);
// 0Ah: write character only at the cursor, page 0.
void bios_write_char(uint8_t ch, uint16_t count);
// 0Bh, BH = 00h: set background / border colour.
void bios_set_border(uint8_t colour);
// 12h, BL = 10h, BH = 00h: EGA information; returns BX as the BIOS left it.
uint16_t bios_ega_info();
// INT 11h: the equipment word.
uint16_t bios_equipment();

// --- Mouse driver (INT 33h) ----------------------------------------------

struct MousePress {
    uint16_t buttons;  // button state now, bit 0 = left down
    uint16_t count;    // presses since the last query of this button
};

struct MouseMotion {
    int16_t horizontal;
    int16_t vertical;  // positive downward
};

// 00h: reset; returns AX (FFFFh when a mouse is present).
uint16_t mouse_reset();
// 05h: button press information for button 0 (left) or 1 (right).
MousePress mouse_press_info(uint16_t button);
// 0Bh: motion counters since the last read.
MouseMotion mouse_read_motion();

// --- Ports, memory outside the program's segment --------------------------

uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t value);

uint8_t peek_byte(uint16_t segment, uint16_t offset);
uint16_t peek_word(uint16_t segment, uint16_t offset);

// Text video memory: a cell is the character byte then the attribute byte.
void video_write_cell(uint16_t segment, uint16_t offset, uint8_t ch, uint8_t attribute);
void video_write_byte(uint16_t segment, uint16_t offset, uint8_t value);
// count cells from offset, each ch in attribute.
void video_fill(uint16_t segment, uint16_t offset, uint8_t ch, uint8_t attribute, uint16_t count);

// --- The program's own segment --------------------------------------------

// Offset 80h of the process prefix: the command tail, later the scratch line.
uint8_t* prefix_command_tail();
// Image offset 103h: the settings block.
const uint8_t* image_settings();
// The document's first line record, right behind the viewer's last byte.
const uint8_t* image_document();

#endif
