// The limits of a document, and the executable's bytes: header, viewer, settings, line records.
#include "tools/builder/image_builder.h"

#include <string.h>

#include <algorithm>
#include <stdexcept>

#include "document/document.h"
#include "tools/files.h"

namespace {

// A line record opens with a single length byte, which can count no further than this.
constexpr size_t max_stored_length = UINT8_MAX;
// settings_offset is an address in the loaded segment; taking image_offset away turns it into an
// index into the viewer's bytes.
constexpr size_t settings_position = settings_offset - image_offset;
constexpr char near_jump = '\xE9';

[[noreturn]] void refuse(const std::string& why)
{
    throw std::runtime_error(why);
}

std::string over_limit(size_t count, const std::string& unit, size_t limit)
{
    return std::to_string(count) + " " + unit + "; at most " + std::to_string(limit);
}

// The number counts from 1 and serves only the message.
void check_line(const std::string& line, size_t number)
{
    std::string where = "line " + std::to_string(number) + ": ";
    // A tab counts at its full width wherever it stands, so this is the widest the line can get. A
    // line of 10 bytes with 2 tabs counts as 8 + 2 * tab_width.
    size_t expanded = line.size() + (tab_width - 1) * std::count(line.begin(), line.end(), tab);
    if (line.size() > max_stored_length)
        refuse(where + over_limit(line.size(), "bytes", max_stored_length));
    if (expanded > sizeof(ScratchLine))
        refuse(where + "expands to " + over_limit(expanded, "bytes", sizeof(ScratchLine)));
}

std::string line_records(const std::vector<std::string>& lines)
{
    if (lines.empty())
        refuse("the document has no lines; it needs at least 1");
    if (lines.size() > max_line_count)
        refuse("the document has " + over_limit(lines.size(), "lines", max_line_count) +
               " fit the page numbers");
    std::string records;
    size_t number = 0;
    for (const std::string& line : lines) {
        check_line(line, ++number);
        // The cast loses nothing because check_line has just held the size to 255. The line "ab"
        // becomes 02 61 62, and an empty line is a lone zero byte.
        records += static_cast<char>(line.size()) + line;
    }
    return records;
}

}  // namespace

std::vector<std::string> split_document(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (char byte : bytes) {
        if (byte != '\n') {
            line += byte;
            continue;
        }
        // Only the CR directly before the LF goes: "a\r\r\n" keeps one CR, and so does a last line
        // that ends in CR without LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    // Bytes that end in LF leave nothing here, so no empty line is added at the end. Empty input
    // gives no lines, which line_records refuses later.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

SourceName checked_source_name(const std::string& name)
{
    std::string which = "source name \"" + name + "\": ";
    // The device test comes first because CON would also pass as a plain name, and this message
    // tells the user more.
    if (is_dos_device_name(name))
        refuse(which + "DOS takes it for a device, and the saved copy would be lost");
    if (!is_plain_dos_name(name) || name.size() > sizeof(SourceName))
        refuse(which +
               "not a plain DOS file name (8.3, at most 9 characters, no drive or directory)");
    return name.c_str();
}

std::string mz_header(size_t image_size)
{
    constexpr size_t page = 512;
    constexpr size_t paragraph = 16;
    constexpr size_t prefix_segment = 0xFFF0;  // relative to the image: 100h bytes below it
    size_t file_size = mz_header_size + image_size;
    size_t image_paragraphs = (image_size + paragraph - 1) / paragraph;
    // The order is that of the MZ header's words. For an image of 1000 bytes the file has 1064: 40
    // bytes in the last page, 3 pages, 63 image paragraphs and so 4033 extra ones.
    const size_t fields[] = {
        file_size % page,               // bytes in the last page
        (file_size + page - 1) / page,  // pages
        0,                              // relocation entries
        mz_header_size / paragraph,     // header size
        0x1000 - image_paragraphs,      // minimum extra paragraphs: 64 KB with the image
        0xFFFF,                         // maximum extra paragraphs
        prefix_segment,                 // SS
        stack_top,                      // SP
        0,                              // checksum
        image_offset,                   // IP
        prefix_segment,                 // CS
        mz_header_size,                 // offset of the empty relocation table
    };
    std::string header = "MZ";
    // Each field goes out as 16 bits, low byte first: 0x1234 becomes 34 12.
    for (size_t field : fields)
        header += {static_cast<char>(field), static_cast<char>(field >> 8)};
    // The signature and 12 fields take 26 bytes; resize fills the rest of the header with zeros.
    header.resize(mz_header_size);
    return header;
}

std::string build_executable(const std::vector<std::string>& lines, SettingsBlock settings,
                             std::string_view viewer)
{
    // The size test must stay in front: it keeps both viewer[0] and the later copy of the settings
    // inside the viewer.
    if (viewer.size() < settings_position + sizeof settings || viewer[0] != near_jump)
        refuse("the viewer image does not start with the entry jump and the settings block");
    std::string records = line_records(lines);
    size_t room = document_room(viewer.size());
    if (records.size() > room)
        refuse("the document takes " + over_limit(records.size(), "bytes", room) +
               " fit, to leave " + std::to_string(stack_reserve) + " bytes below the stack");

    std::string image = std::string(viewer) + records;
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the block is stored as it stands");
    // The settings are this function's own copy, and a line count set by the caller is replaced by
    // the real one.
    settings.line_count = lines.size();
    // The block is overwritten in place, so the viewer keeps its size and the records still start
    // right behind it.
    memcpy(&image[settings_position], &settings, sizeof settings);
    return mz_header(image.size()) + image;
}
