// The document that the executable carries in its own image: the settings block behind the entry
// jump and the packed line records behind the viewer. Read in place, never changed.
#ifndef KEVRO_DOCUMENT_DOCUMENT_H
#define KEVRO_DOCUMENT_DOCUMENT_H

#include <stdint.h>

#include "document/settings.h"
#include "document/text.h"
#include "platform/platform.h"

constexpr char tab = '\t';
constexpr uint8_t tab_width = 8;  // wherever the tab stands: there are no tab stops
constexpr uint8_t chapter_marker = 0x00;
constexpr uint8_t second_marker = 0xFF;
constexpr Text line_end = "\r\n";

// One stored line. The next record begins right behind its text.
struct LineRecord {
    uint8_t length;
    char text[];

    const LineRecord* next() const { return reinterpret_cast<const LineRecord*>(text + length); }
};

// Holds one line with its tabs expanded, in the command tail's bytes once the switch has been read.
using ScratchLine = char[128];

inline const SettingsBlock& settings()
{
    return *static_cast<const SettingsBlock*>(image_settings());
}

inline const LineRecord* first_record()
{
    return static_cast<const LineRecord*>(image_document());
}

// Line records. Record number 1 is line 0.
const LineRecord* locate_line(uint16_t record_number);
Text get_record_text(const LineRecord* record);
// The first colour code with this code byte, or null.
const ColourCode* find_colour_code(uint8_t byte);

// Plain text. The expanded text lies in the scratch line and lasts until the next expansion.
Text expand_tabs(Text text);

// Copies. A failed write shows the write-error message and ends the program.
enum class Tabs : uint8_t { expanded, kept };
void write_document(uint16_t handle, Tabs tabs);
void write_checked(uint16_t handle, Text text);
[[noreturn]] void write_error_exit();

// Around a printout, so that the printer gets every byte as it is written.
void begin_printout();
void end_printout();

#endif
