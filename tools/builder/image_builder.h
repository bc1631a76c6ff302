// The image builder: wraps the viewer's flat image and a document into an MZ executable that DOS
// loads at offset 100h of one 64 KB segment. What it refuses it throws as a std::runtime_error.
#ifndef KEVRO_TOOLS_BUILDER_IMAGE_BUILDER_H
#define KEVRO_TOOLS_BUILDER_IMAGE_BUILDER_H

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "document/settings.h"
#include "platform/dos/viewer_image.h"

constexpr uint16_t mz_header_size = 64;
constexpr uint16_t max_line_count = 6144;
constexpr uint16_t stack_top = 0xFFFE;
// Kept free below the top of the stack. The viewer uses a small part of it (kevro-bench prints how
// much); the rest is for the BIOS, DOS and resident programs, whose handlers run on the same stack.
constexpr uint16_t stack_reserve = 1024;

// The bytes that are left for line records behind a viewer of this size.
constexpr size_t document_room(size_t viewer_size)
{
    return stack_top - stack_reserve - image_offset - viewer_size;
}

// The lines of a document file: LF or CR LF ends a line, a last line without a line end is a line
// too, every other byte is kept as it is.
std::vector<std::string> split_document(std::string_view bytes);

// Refuses a name under which DOS could not keep the reader's copy.
SourceName checked_source_name(const std::string& name);

std::string mz_header(size_t image_size);

// Refuses, naming the line and the limit, a document that breaks a limit the viewer relies on.
std::string build_executable(const std::vector<std::string>& lines, SettingsBlock settings = {},
                             std::string_view viewer = viewer_image());

#endif
