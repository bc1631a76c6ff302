// kevro-run: runs an MZ executable in the emulator runner on the PC model
// and prints what it left: the screen, standard output, the printer and
// file byte counts, how it ended, the instructions executed and the lowest
// stack pointer.
//
//   kevro-run [--tail TEXT] [--keys SCRIPT] [--mono] [--mouse]
//             [--redirect] [--limit N] EXE
//
// SCRIPT: each character is one key press when the program waits; {esc}
// {enter} {bs} {tab} {up} {down} {pgup} {pgdn} {home} {end} {f1}..{f8}
// {alt-f} {alt-h} {ctrl-c}, {xHH} (a byte) and {sHH} (an extended key).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/harness/scenario.h"

namespace {

using namespace harness;

// Built on the first call and kept. key() wraps a plain byte and ext() an extended code: {esc} is
// byte 1Bh, {up} is extended key 48h. Names match exactly, so {ESC} is not found.
const std::map<std::string, Step>& named_keys() {
    static const std::map<std::string, Step> keys = {
        {"esc", key(0x1B)},   {"enter", key(0x0D)}, {"bs", key(0x08)},
        {"tab", key(0x09)},   {"ctrl-c", key(0x03)}, {"up", ext(0x48)},
        {"down", ext(0x50)},  {"pgup", ext(0x49)},  {"pgdn", ext(0x51)},
        {"home", ext(0x47)},  {"end", ext(0x4F)},   {"f1", ext(0x3B)},
        {"f2", ext(0x3C)},    {"f3", ext(0x3D)},    {"f4", ext(0x3E)},
        {"f5", ext(0x3F)},    {"f6", ext(0x40)},    {"f7", ext(0x41)},
        {"f8", ext(0x42)},    {"alt-f", ext(0x21)}, {"alt-h", ext(0x23)},
    };
    return keys;
}

// Takes the text between the braces and tries it as a name first, then as x or s with two hex
// digits: x1B gives key(1Bh), s48 gives ext(48h). On false nothing has been appended.
bool parse_token(const std::string& token, std::vector<Step>& steps) {
    auto named = named_keys().find(token);
    if (named != named_keys().end()) {
        steps.push_back(named->second);
        return true;
    }
    if (token.size() != 3 || (token[0] != 'x' && token[0] != 's')) return false;
    char* end = nullptr;
    unsigned long value = strtoul(token.c_str() + 1, &end, 16);
    // strtoul stops at the first character it cannot use, so x1G leaves end on the G and the token
    // is refused.
    if (*end != 0) return false;
    uint8_t byte = static_cast<uint8_t>(value);
    steps.push_back(token[0] == 'x' ? key(byte) : ext(byte));
    return true;
}

// An opening brace starts a token wherever it stands, so typing one takes {x7B}; a closing brace
// outside a token is an ordinary key. On false the steps before the bad token are already in the
// list, and main then stops without running them.
bool parse_script(const std::string& script, std::vector<Step>& steps) {
    for (size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            steps.push_back(key(static_cast<uint8_t>(script[i])));
            continue;
        }
        size_t close = script.find('}', i);
        // The missing brace is tested first, because no length can be taken from npos. In a{esc}b,
        // i is 1 and close is 5, which gives 3 characters from position 2.
        if (close == std::string::npos ||
            !parse_token(script.substr(i + 1, close - i - 1), steps))
            return false;
        i = close;
    }
    return true;
}

int usage() {
    fprintf(stderr,
            "usage: kevro-run [--tail TEXT] [--keys SCRIPT] [--mono] [--mouse]\n"
            "                 [--redirect] [--limit N] EXE\n");
    return 2;
}

// Newlines and printable ASCII pass through and other bytes become \xHH, a tab \x09. The backslash
// is escaped too, so a real one cannot be taken for the start of an escape. The loop variable is
// unsigned because a negative char would print with extra leading F digits.
void print_escaped(const std::string& text) {
    for (unsigned char ch : text) {
        if (ch == '\n' || (ch >= 0x20 && ch < 0x7F && ch != '\\'))
            putchar(ch);
        else
            printf("\\x%02X", ch);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Scenario s;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option missing its value fails its own test, and its leading dash keeps it from being
        // taken as the path, so it ends in usage().
        bool has_value = i + 1 < argc;
        if (arg == "--tail" && has_value) {
            s.command_tail = argv[++i];
        } else if (arg == "--keys" && has_value) {
            if (!parse_script(argv[++i], s.steps)) return usage();
        } else if (arg == "--mono") {
            s.adapter = Adapter::monochrome;
            s.equipment = 0x0030;
        } else if (arg == "--mouse") {
            s.mouse = Mouse::driver;
        } else if (arg == "--redirect") {
            s.stdout_redirected = true;
        } else if (arg == "--limit" && has_value) {
            s.instruction_limit = strtoull(argv[++i], nullptr, 10);
        } else if (path.empty() && arg[0] != '-') {
            path = arg;
        } else {
            return usage();
        }
    }
    if (path.empty()) return usage();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        fprintf(stderr, "kevro-run: cannot read %s\n", path.c_str());
        return 1;
    }
    s.executable.assign(std::istreambuf_iterator<char>(file), {});
    Result r = run_scenario(s, Target::emulated);
    for (int row = 0; row < 25; ++row) printf("%2d|%s|\n", row, r.row_text(row).c_str());
    printf("cursor %d,%d shape %02X,%02X\n", r.cursor_row, r.cursor_column,
           r.cursor_start, r.cursor_end);
    printf("stdout (%zu bytes):\n", r.stdout_bytes.size());
    print_escaped(r.stdout_bytes);
    printf("\nprinter: %zu bytes\n", r.printer_bytes.size());
    for (const auto& file : r.files)
        printf("file %s: %zu bytes\n", file.first.c_str(), file.second.size());
    printf("ended: %s\n", describe(r).substr(0, describe(r).find('\n')).c_str());
    printf("exit code %d\ninstructions %llu\nlowest SP %04Xh\n", r.exit_code,
           static_cast<unsigned long long>(r.instructions), r.lowest_sp);
    // Tells how the run ended, not what the program returned: a program that exits with code 3
    // still gives 0 here.
    return r.ending == Ending::exited ? 0 : 1;
}
