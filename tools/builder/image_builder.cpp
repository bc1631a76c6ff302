#include "tools/builder/image_builder.h"

#include <stdio.h>
#include <string.h>

namespace {

const uint16_t image_start = 0x100;
const uint16_t stack_top = 0xFFFE;
const uint16_t header_size = 64;
const uint16_t settings_offset = 0x103;
const uint16_t settings_end = 0x12A;
const uint16_t max_stored_length = 255;
const uint16_t max_expanded_length = 128;
const uint16_t source_name_field = 9;

uint16_t expanded_length(const std::string& line)
{
    uint16_t length = 0;
    for (char c : line)
        length += c == '\t' ? 8 : 1;
    return length;
}

std::string hex(uint32_t value)
{
    char text[12];
    snprintf(text, sizeof text, "%04Xh", static_cast<unsigned>(value));
    return text;
}

std::string line_error(size_t index, const std::string& what)
{
    return "line " + std::to_string(index + 1) + ": " + what;
}

std::string check_lines(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return "the document has no lines; it needs at least 1";
    if (lines.size() > max_line_count)
        return "the document has " + std::to_string(lines.size()) + " lines; at most " +
               std::to_string(max_line_count) + " fit the page numbers";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > max_stored_length)
            return line_error(i, std::to_string(lines[i].size()) + " bytes; at most " +
                                     std::to_string(max_stored_length));
        uint16_t expanded = expanded_length(lines[i]);
        if (expanded > max_expanded_length)
            return line_error(i, "expands to " + std::to_string(expanded) + " bytes; at most " +
                                     std::to_string(max_expanded_length));
    }
    return "";
}

bool is_name_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           strchr("!#$%&'()-@^_`{}~", c);
}

// A plain DOS file name: 1-8 name characters, optionally a dot and 1-3
// extension characters, at most 9 characters in all for the stored field.
bool is_plain_dos_name(const std::string& name)
{
    if (name.empty() || name.size() > source_name_field)
        return false;
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3)
        return false;
    if (dot != std::string::npos && extension.empty())
        return false;
    for (char c : base + extension)
        if (c == 0 || !is_name_char(c))
            return false;
    return true;
}

void put_word(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

std::vector<uint8_t> mz_header(uint32_t image_size)
{
    uint32_t file_size = header_size + image_size;
    uint16_t image_paragraphs = static_cast<uint16_t>((image_size + 15) / 16);
    std::vector<uint8_t> header(header_size, 0);
    header[0] = 'M';
    header[1] = 'Z';
    put_word(header, 2, file_size % 512);
    put_word(header, 4, (file_size + 511) / 512);
    put_word(header, 6, 0);
    put_word(header, 8, header_size / 16);
    put_word(header, 10, 0x1000 - image_paragraphs);
    put_word(header, 12, 0xFFFF);
    put_word(header, 14, 0xFFF0);
    put_word(header, 16, stack_top);
    put_word(header, 18, 0);
    put_word(header, 20, image_start);
    put_word(header, 22, 0xFFF0);
    put_word(header, 24, header_size);
    put_word(header, 26, 0);
    return header;
}

void patch_settings(std::vector<uint8_t>& image, uint16_t line_count, const BuildSettings& settings)
{
    uint8_t* block = &image[settings_offset - image_start];
    block[0] = static_cast<uint8_t>(line_count);
    block[1] = static_cast<uint8_t>(line_count >> 8);
    block[2] = settings.text_attribute;
    block[3] = settings.bar_attribute;
    for (int n = 0; n < 3; ++n) {
        block[4 + 2 * n] = settings.colour_codes[n][0];
        block[5 + 2 * n] = settings.colour_codes[n][1];
    }
    uint8_t* name = block + 28;
    memset(name, 0, source_name_field);
    memcpy(name, settings.source_name.data(), settings.source_name.size());
}

BuildResult refused(const std::string& error)
{
    BuildResult result = {false, error, {}, 0};
    return result;
}

}  // namespace

BuildResult build_executable(const std::vector<uint8_t>& viewer_image,
                             const std::vector<std::string>& lines, const BuildSettings& settings)
{
    if (viewer_image.size() < settings_end - image_start || viewer_image[0] != 0xE9)
        return refused("the viewer image does not start with the entry "
                       "jump and the settings block");
    std::string error = check_lines(lines);
    if (!error.empty())
        return refused(error);
    if (!is_plain_dos_name(settings.source_name))
        return refused("source name \"" + settings.source_name +
                       "\": not a plain DOS file name (8.3, at most 9 "
                       "characters, no drive or directory)");

    uint32_t document_offset = image_start + viewer_image.size();
    uint32_t image_end = document_offset;
    for (const std::string& line : lines)
        image_end += 1 + line.size();
    uint32_t limit = stack_top - stack_reserve;
    if (image_end > limit)
        return refused("the image would end at " + hex(image_end) + "; it must end by " +
                       hex(limit) + " to leave " + std::to_string(stack_reserve) +
                       " bytes below the stack");

    std::vector<uint8_t> image = viewer_image;
    patch_settings(image, static_cast<uint16_t>(lines.size()), settings);
    for (const std::string& line : lines) {
        image.push_back(static_cast<uint8_t>(line.size()));
        image.insert(image.end(), line.begin(), line.end());
    }

    BuildResult result = {true, "", mz_header(image.size()),
                          static_cast<uint16_t>(document_offset)};
    result.exe.resize(header_size + image.size());
    memcpy(&result.exe[header_size], image.data(), image.size());
    return result;
}

BuildSettings default_settings()
{
    BuildSettings settings = {0x1F, 0x4E, {{0x20, 0xE0}, {0x50, 0xE1}, {0x07, 0xE2}}, "KEVRO.TXT"};
    return settings;
}

std::vector<std::string> split_document(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        } else {
            line.push_back(static_cast<char>(bytes[i]));
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}
