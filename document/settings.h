// The settings block behind the entry jump: its layout and its defaults. The image builder writes
// it, the viewer only reads it.
#ifndef KEVRO_DOCUMENT_SETTINGS_H
#define KEVRO_DOCUMENT_SETTINGS_H

#include <stdint.h>

// Offsets in the program's one segment.
constexpr uint16_t image_offset = 0x100;
constexpr uint16_t settings_offset = 0x103;

// Inside a line, the code byte switches the direct painter to the attribute and back.
struct ColourCode {
    uint8_t attribute;
    uint8_t code_byte;
};

// A file name padded with 00h. One that fills the field has no terminator of its own.
struct [[gnu::packed]] SourceName {
    char characters[9] = {};

    constexpr SourceName(const char* name)
    {
        for (char& character : characters)
            character = *name ? *name++ : '\0';
    }
};

struct [[gnu::packed]] SettingsBlock {
    uint16_t line_count = 0;
    uint8_t text_attribute = 0x1F;
    uint8_t bar_attribute = 0x4E;
    ColourCode colour_codes[3] = {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}};
    uint8_t unused[18] = {};
    SourceName source_name = "KEVRO.TXT";
    uint16_t export_handle = 0;  // stays 0: its low byte ends source_name
};
static_assert(settings_offset + sizeof(SettingsBlock) == 0x12A);

#endif
