// Prints the figures of the real executable: its size, the room left for a
// document, the instructions of the main roads and the deepest stack use.
// Instruction counts come from the emulator runner and repeat exactly.
#include <stdio.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/fixture_document.h"
#include "tests/support/scenario.h"
#include "tools/builder/image_builder.h"

using namespace harness;

namespace {

std::vector<uint8_t> read_viewer_image()
{
    std::ifstream file(KEVRO_VIEWER_IMAGE, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// The largest document: as many lines as a document may hold, their bytes
// filling the image up to the stack's reserve.
std::vector<std::string> largest_document(size_t viewer_size)
{
    size_t room = 0xFFFE - stack_reserve - 0x100 - viewer_size;
    std::vector<std::string> lines(max_line_count);
    size_t text = room - max_line_count;
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t length = text / (lines.size() - i);
        if (length > 120)
            length = 120;
        std::string line;
        while (line.size() < length)
            line += "lamp river door " + std::to_string(i) + " ";
        line.resize(length);
        text -= length;
        lines[i] = line;
    }
    return lines;
}

Result run(const std::vector<std::string>& lines, std::vector<Step> steps)
{
    Scenario s;
    s.lines = lines;
    s.steps = std::move(steps);
    Result r = run_scenario(s, Target::emulated);
    if (r.ending != Ending::stalled && r.ending != Ending::exited)
        fprintf(stderr, "run ended unexpectedly: %s\n", describe(r).c_str());
    return r;
}

}  // namespace

int main()
{
    std::vector<uint8_t> viewer = read_viewer_image();
    size_t room = 0xFFFE - stack_reserve - 0x100 - viewer.size();
    printf("viewer size:                      %zu bytes\n", viewer.size());
    printf("room for the document:            %zu bytes, %u lines at most\n", room, max_line_count);

    std::vector<std::string> shipped = make_fixture_document();
    uint64_t first_page = run(shipped, {}).instructions;
    printf("start to the first page:          %llu instructions\n",
           static_cast<unsigned long long>(first_page));
    uint64_t page_down = run(shipped, {ext(0x51)}).instructions - first_page;
    printf("one PgDn of a full page:          %llu instructions\n",
           static_cast<unsigned long long>(page_down));

    std::vector<std::string> largest = largest_document(viewer.size());
    uint64_t large_first = run(largest, {}).instructions;
    uint64_t miss = run(largest, {ext(0x41), keys("zzzzzz\r")}).instructions;
    printf("find that misses, largest document: %llu instructions "
           "(%zu lines, from the find key to the repainted page)\n",
           static_cast<unsigned long long>(miss - large_first), largest.size());

    // Every command once, for the deepest stack.
    Result deep =
        run(shipped, {ext(0x3B), key(0x1B), ext(0x41), keys("river\r"), key('r'), ext(0x3C),
                      keys("7\r"), ext(0x21), key('y'), ext(0x23), key('y'), ext(0x4F), key(0x1B)});
    printf("deepest stack use:                %u bytes (lowest SP %04Xh)\n",
           0xFFFEu - deep.lowest_sp, deep.lowest_sp);
    printf("stack reserve of the builder:     %u bytes\n", stack_reserve);
    return 0;
}
