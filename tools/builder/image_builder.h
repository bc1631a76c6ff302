// The image builder: wraps the viewer's flat image and a document into an
// MZ executable that DOS loads at offset 100h of one 64 KB segment.
#ifndef KEVRO_IMAGE_BUILDER_H
#define KEVRO_IMAGE_BUILDER_H

#include <stdint.h>

#include <string>
#include <vector>

struct BuildSettings {
    uint8_t text_attribute, bar_attribute;
    uint8_t colour_codes[3][2];  // attribute, code byte
    std::string source_name;
};

struct BuildResult {
    bool ok;
    std::string error;
    std::vector<uint8_t> exe;
    uint16_t document_offset;  // image offset of the first line record
};

// Room kept free between the end of the image and the top of the stack:
// the viewer's deepest use, 104 bytes as kevro-bench measures it, and the
// rest for the BIOS, DOS and resident programs' interrupt handlers, which
// run on the same stack.
constexpr uint16_t stack_reserve = 1024;
constexpr uint16_t max_line_count = 6144;

// Refuses (ok false, error naming the line and the limit, exe empty) a
// document that breaks a limit the viewer relies on.
BuildResult build_executable(const std::vector<uint8_t>& viewer_image,
                             const std::vector<std::string>& lines, const BuildSettings&);

// The settings of the shipped executables.
BuildSettings default_settings();

// The lines of a document file: LF or CR LF ends a line, a last line
// without a line end is a line too, every other byte is kept as it is.
std::vector<std::string> split_document(const std::vector<uint8_t>& bytes);

#endif
