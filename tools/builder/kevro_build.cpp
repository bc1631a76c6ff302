// kevro-build: makes a self-displaying DOS executable of a document.
#include <getopt.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <filesystem>
#include <stdexcept>

#include "tools/builder/image_builder.h"
#include "tools/builder/output_file.h"
#include "tools/files.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    SettingsBlock settings;
    std::string document;
    std::string output;
};

// The name ends at its first zero or at the end of the field. One that fills the field has no zero
// behind it, so its length must be bounded here.
std::string source_name(const SettingsBlock& settings)
{
    const char* characters = settings.source_name.characters;
    return {characters, strnlen(characters, sizeof(SourceName))};
}

[[noreturn]] void exit_with_usage(FILE* stream, int status)
{
    // The defaults shown come from a fresh block, so the help text follows any change of them.
    const SettingsBlock defaults;
    fprintf(
        stream,
        "usage: kevro-build [OPTIONS] DOCUMENT OUTPUT.EXE\n"
        "  --text-attribute HEX       colours of the text (default %02X)\n"
        "  --bar-attribute HEX        colours of the bottom bar (default %02X)\n"
        "  --colour-code N=ATTR,CODE  code N (1-3): the byte CODE switches to the colours ATTR\n"
        "  --source-name NAME         the file that Alt-F saves (default %s)\n"
        "  --help                     this text\n",
        defaults.text_attribute, defaults.bar_attribute, source_name(defaults).c_str());
    exit(status);
}

uint8_t parse_byte(const std::string& option, const std::string& text)
{
    char* end;
    unsigned long value = strtoul(text.c_str(), &end, 16);
    // The empty text needs its own test, since strtoul stops at once and *end is then zero as
    // well. "1F" gives 31, "1G" stops at the G, and a number too large for strtoul comes back as
    // its maximum and fails the range test.
    if (text.empty() || *end || value > UINT8_MAX)
        throw std::runtime_error(option + ": \"" + text + "\" is not a hexadecimal byte");
    return value;
}

void parse_colour_code(const std::string& text, SettingsBlock& settings)
{
    const std::string option = "--colour-code";
    size_t comma = text.find(',');
    // The '=' at index 1 leaves room for just one digit before it. As that digit cannot be a
    // comma, a comma that is found lies at index 2 or later, and the substr calls below stay in
    // range.
    if (text.find('=') != 1 || comma == text.npos || text[0] < '1' || text[0] > '3')
        throw std::runtime_error(option + " wants N=ATTR,CODE with N from 1 to 3");
    // "2=1F,05" sets entry 1 to the bytes 1Fh and 05h. An empty half is refused by parse_byte.
    settings.colour_codes[text[0] - '1'] = {parse_byte(option, text.substr(2, comma - 2)),
                                            parse_byte(option, text.substr(comma + 1))};
}

Options parse_options(int argc, char** argv)
{
    const option known[] = {
        {"text-attribute", required_argument, nullptr, 't'},
        {"bar-attribute", required_argument, nullptr, 'b'},
        {"colour-code", required_argument, nullptr, 'c'},
        {"source-name", required_argument, nullptr, 's'},
        {"help", no_argument, nullptr, 'h'},
        {},
    };
    // Options change only the fields they name; the others keep their defaults, and a repeated
    // option overwrites the earlier value.
    SettingsBlock settings;
    // With no short options given, the letters are just the values from the table above. An
    // unknown option or a lacking argument comes back as another character and ends in the default
    // case.
    for (int letter; (letter = getopt_long(argc, argv, "", known, nullptr)) != -1;) {
        switch (letter) {
        case 't': settings.text_attribute = parse_byte("--text-attribute", optarg); break;
        case 'b': settings.bar_attribute = parse_byte("--bar-attribute", optarg); break;
        case 'c': parse_colour_code(optarg, settings); break;
        case 's': settings.source_name = checked_source_name(optarg); break;
        case 'h': exit_with_usage(stdout, EXIT_SUCCESS);
        default: exit_with_usage(stderr, EXIT_FAILURE);
        }
    }
    // After the loop, optind is the index of the first argument that is not an option; exactly the
    // document and the output must be left.
    if (argc - optind != 2)
        exit_with_usage(stderr, EXIT_FAILURE);
    return {settings, argv[optind], argv[optind + 1]};
}

void check_output(const Options& options)
{
    // With an error code the calls below do not throw. An output that does not exist yet is the
    // normal case and simply does not count as equivalent.
    std::error_code no_such_file;
    if (fs::equivalent(options.document, options.output, no_such_file))
        throw std::runtime_error(options.output + ": the output is the document itself");
    std::string name = source_name(options.settings);
    fs::path output = options.output;
    // Both the name as typed and the one behind any links are compared, because replace_file
    // writes to the latter. Case is ignored, as DOS ignores it.
    for (const fs::path& file : {output, fs::weakly_canonical(output, no_such_file)})
        if (strcasecmp(name.c_str(), file.filename().c_str()) == 0)
            throw std::runtime_error(
                "source name \"" + name +
                "\": the output's own name; Alt-F would overwrite the program");
}

// Puts the document's name in front of a refusal, which build_executable cannot do because it sees
// only the lines.
std::string build(const Options& options, const std::vector<std::string>& lines)
{
    try {
        return build_executable(lines, options.settings);
    } catch (const std::runtime_error& refusal) {
        throw std::runtime_error(options.document + ": " + refusal.what());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The default action would end the process in the middle of a write, before replace_file could
    // remove its temporary file.
    signal(SIGXFSZ, SIG_IGN);  // a file size limit is a failed write like any other
    try {
        Options options = parse_options(argc, argv);
        // The output is checked before any work, and it is not touched until the executable stands
        // complete in memory. A refused document thus leaves an old output as it was.
        check_output(options);
        std::vector<std::string> lines = split_document(read_file(options.document));
        std::string executable = build(options, lines);
        replace_file(options.output, executable);
        // This is the viewer that build_executable takes by default, so taking its size and the
        // header from the total leaves the bytes of the line records.
        size_t viewer = viewer_image().size();
        printf("%s: %zu bytes (viewer %zu; %zu lines in %zu of the %zu bytes for a document)\n",
               options.output.c_str(), executable.size(), viewer, lines.size(),
               executable.size() - mz_header_size - viewer, document_room(viewer));
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fprintf(stderr, "kevro-build: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
