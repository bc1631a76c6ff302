/*
 * Turns a line of key names into the steps of a scenario and checks the screen and exit state that
 * a run leaves in its Result. named_keys splits the text and lets named_key translate each word.
 * The checks report through googletest and return nothing, so a caller goes on after a failed one.
 */
#include "tests/viewer/viewing.h"

#include <stdlib.h>

namespace viewing {

using harness::Result;
using harness::Step;

static Step named_key(const std::string& name)
{
    static const struct {
        const char* name;
        uint8_t scan_code;
    } extended[] = {
        {"PgDn", 0x51}, {"PgUp", 0x49}, {"Up", 0x48}, {"Down", 0x50},
        {"Home", 0x47}, {"End", 0x4F},  {"F1", 0x3B}, {"F5", 0x3F},
    };
    for (const auto& key : extended)
        if (name == key.name)
            return harness::ext(key.scan_code);
    if (name == "ESC")
        return harness::key(0x1B);
    // An unknown name records a failure but still yields a step from its first character, so the
    // run goes on.
    if (name.size() != 1)
        ADD_FAILURE() << "no key named " << name;
    return harness::key(static_cast<uint8_t>(name[0]));
}

std::vector<Step> named_keys(const std::string& names)
{
    std::vector<Step> steps;
    size_t at = 0;
    while (at < names.size()) {
        size_t end = names.find(' ', at);
        if (end == std::string::npos)
            end = names.size();
        std::string word = names.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue;
        int times = 1;
        // The search starts at 1 so that a leading '*' is itself a key: "**3" types '*' three
        // times.
        size_t star = word.find('*', 1);
        if (star != std::string::npos) {
            // The count is read before resize cuts it off. One that is 0 or not a number adds no
            // steps.
            times = atoi(word.c_str() + star + 1);
            word.resize(star);
        }
        for (int n = 0; n < times; ++n)
            steps.push_back(named_key(word));
    }
    return steps;
}

void expect_page_at(const Result& result, int top, int line_count)
{
    // With 50 lines and top 48, two rows show text and the other 22 must hold 00h in all 80 cells,
    // as the direct painter leaves them.
    int shown = std::min(24, line_count - top);
    for (int row = 0; row < 24; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        if (row < shown)
            EXPECT_EQ(line_on_row(result, row), top + row);
        else
            EXPECT_EQ(result.row_text(row), std::string(80, '\0'));
    }
}

void expect_bar(const Result& result, const std::string& text, uint8_t attribute)
{
    ASSERT_EQ(text.size(), 79u);
    EXPECT_EQ(result.row_text(24).substr(0, 79), text);
    for (int column = 0; column < 79; ++column)
        if (result.cell_attr(24, column) != attribute) {
            // Stops at the first wrong column, so a bar in the wrong attribute gives one failure
            // instead of 79.
            ADD_FAILURE() << "bar attribute at column " << column << ": "
                          << int(result.cell_attr(24, column));
            return;
        }
}

void expect_clean_exit(const Result& result)
{
    EXPECT_EQ(result.ending, harness::Ending::exited) << describe(result);
    EXPECT_EQ(result.exit_code, 0);
}

}  // namespace viewing
