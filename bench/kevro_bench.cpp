// Prints the figures of the real executable: its size, the room left for a document, the
// instructions of the main roads and the deepest stack use. Instruction counts come from the
// emulator runner and repeat exactly; it counts each round of a repeated string instruction.
#include <stdio.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/expected.h"
#include "tests/support/fixture_document.h"
#include "tools/builder/image_builder.h"

namespace {

using namespace harness;

// As many lines as a document may hold, their bytes filling its room.
std::vector<std::string> largest_document()
{
    std::vector<std::string> lines(max_line_count);
    size_t text = document_room(viewer_image().size()) - max_line_count;
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i] = std::string("lamp river door").substr(0, text / (lines.size() - i));
        text -= lines[i].size();
    }
    return lines;
}

Result run(const std::vector<std::string>& lines, const std::vector<Step>& steps)
{
    Scenario scenario;
    scenario.lines = lines;
    scenario.steps = steps;
    Result result = run_scenario(scenario, Target::emulated);
    if (result.ending != Ending::stalled && result.ending != Ending::exited)
        throw std::runtime_error("the run ended unexpectedly: " + describe(result));
    return result;
}

// From the first of the steps, taken on the first page, to the wait for the next event.
double instructions_for(const std::vector<std::string>& lines, const std::vector<Step>& steps)
{
    return run(lines, steps).instructions - run(lines, {}).instructions;
}

void print_count(const char* figure, double value, const char* unit)
{
    printf("%-44s %8.0f %s\n", figure, value, unit);
}

void print_share(const char* figure, double instructions, size_t count, const char* unit)
{
    printf("%-44s %8.1f instructions (%zu %s)\n", figure, instructions / count, count, unit);
}

}  // namespace

int main()
{
    const std::vector<std::string> fixture = make_fixture_document();
    print_count("viewer size", viewer_image().size(), "bytes");
    print_count("room for the document", document_room(viewer_image().size()), "bytes");
    print_count("start to the first page", run(fixture, {}).instructions, "instructions");

    size_t cells = 0;
    for (size_t line = 24; line < 48; ++line)
        cells += with_tabs_expanded(fixture[line]).size();
    double next_page = instructions_for(fixture, {page_down});
    print_count("one PgDn, the clear included", next_page, "instructions");
    print_share("  per cell of the page's text", next_page, cells, "cells");

    // The pattern starts with the fixture's commonest letter. No search scans line 0.
    const std::vector<Step> missing_find = {f7, keys("eagle\r")};
    size_t searched = 0;
    for (size_t line = 1; line < fixture.size(); ++line)
        searched += fixture[line].size();
    double miss = instructions_for(fixture, missing_find);
    print_count("a find that misses, the repaint included", miss, "instructions");
    print_share("  per byte searched", miss, searched, "bytes");
    print_count("  on the largest document", instructions_for(largest_document(), missing_find),
                "instructions");

    print_count("deepest stack use", stack_top - run(fixture, every_command).lowest_sp, "bytes");
    print_count("stack reserve", stack_reserve, "bytes");
}
