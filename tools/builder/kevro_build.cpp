// kevro-build: writes an executable from the viewer's flat image and a
// document file.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <iterator>

#include "tools/builder/image_builder.h"

namespace {

const char usage[] = "usage: kevro-build [--text-attribute HEX] [--bar-attribute HEX]\n"
                     "                   [--colour-code N=ATTR,CODE] [--source-name NAME]\n"
                     "                   VIEWER.BIN DOCUMENT OUTPUT.EXE\n";

[[noreturn]] void fail(const std::string& message)
{
    fprintf(stderr, "kevro-build: %s\n", message.c_str());
    exit(1);
}

uint8_t parse_byte(const std::string& text)
{
    char* end;
    unsigned long value = strtoul(text.c_str(), &end, 16);
    if (text.empty() || *end || value > 0xFF)
        fail("\"" + text + "\" is not a hexadecimal byte");
    return static_cast<uint8_t>(value);
}

void parse_colour_code(const std::string& text, BuildSettings& settings)
{
    size_t equals = text.find('=');
    size_t comma = text.find(',');
    if (equals != 1 || comma == std::string::npos || text[0] < '1' || text[0] > '3')
        fail("--colour-code wants N=ATTR,CODE with N from 1 to 3");
    uint8_t* code = settings.colour_codes[text[0] - '1'];
    code[0] = parse_byte(text.substr(2, comma - 2));
    code[1] = parse_byte(text.substr(comma + 1));
}

std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!out)
        fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv)
{
    BuildSettings settings = default_settings();
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool has_value = i + 1 < argc;
        if (arg == "--text-attribute" && has_value)
            settings.text_attribute = parse_byte(argv[++i]);
        else if (arg == "--bar-attribute" && has_value)
            settings.bar_attribute = parse_byte(argv[++i]);
        else if (arg == "--colour-code" && has_value)
            parse_colour_code(argv[++i], settings);
        else if (arg == "--source-name" && has_value)
            settings.source_name = argv[++i];
        else if (arg.compare(0, 2, "--") == 0)
            fail("unknown option " + arg + "\n" + usage);
        else
            files.push_back(arg);
    }
    if (files.size() != 3) {
        fputs(usage, stderr);
        return 1;
    }

    std::vector<uint8_t> viewer = read_bytes(files[0]);
    std::vector<uint8_t> document = read_bytes(files[1]);
    std::vector<std::string> lines = split_document(document);
    BuildResult result = build_executable(viewer, lines, settings);
    if (!result.ok)
        fail(files[1] + ": " + result.error);
    write_bytes(files[2], result.exe);

    size_t records = result.exe.size() - 64 - viewer.size();
    printf("viewer: %zu bytes (document at %04Xh)\n", viewer.size(),
           static_cast<unsigned>(result.document_offset));
    printf("document: %zu bytes of line records, %zu lines\n", records, lines.size());
    printf("%s: %zu bytes\n", files[2].c_str(), result.exe.size());
    return 0;
}
