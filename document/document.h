// The document that the executable carries in its own image: the settings
// block behind the entry jump and the packed line records behind the
// viewer. Read in place, never changed.
#ifndef KEVRO_DOCUMENT_H
#define KEVRO_DOCUMENT_H

#include <stdint.h>

#include "platform/platform.h"

// One (attribute, code byte) pair: the code byte inside a line switches the
// direct painter to the attribute.
struct ColourCode {
    uint8_t attribute;
    uint8_t code_byte;
};

// Image offsets 103h-129h.
struct __attribute__((packed)) SettingsBlock {
    uint16_t line_count;
    uint8_t text_attribute;
    uint8_t bar_attribute;
    ColourCode colour_codes[3];
    uint8_t unused[18];
    uint8_t source_name[9];  // ends with the low byte of export_handle
    uint16_t export_handle;
};
static_assert(sizeof(SettingsBlock) == 39, "settings block is 39 bytes");

inline const SettingsBlock& settings()
{
    return *reinterpret_cast<const SettingsBlock*>(image_settings());
}

// A stored line is a length byte followed by that many text bytes.
// LineRecord positions are pointers at the length byte.
typedef uint8_t LineRecord;

struct RecordText {
    const uint8_t* text;
    uint16_t length;
};

const LineRecord* locate_line(uint16_t record_number);
RecordText get_record_text(const LineRecord* record);

// The colour code whose code byte this is, first match in stored order;
// null when the byte is no code byte.
const ColourCode* find_colour_code(uint8_t byte);

// The 128-byte scratch line: the command tail's bytes once the switch has
// been read.
enum { scratch_line_size = 128 };
inline uint8_t* scratch_line()
{
    return prefix_command_tail();
}

struct ExpandedLine {
    uint8_t* text;
    uint16_t length;
    const uint8_t* next;  // behind the source text
};

ExpandedLine expand_tabs(const uint8_t* text, uint16_t length);
void write_document(uint16_t handle);

extern const uint8_t line_end[2];
extern const uint8_t write_error_message[18];

// Shows the write-error message and ends the program.
[[noreturn]] void write_error_exit();

#endif
