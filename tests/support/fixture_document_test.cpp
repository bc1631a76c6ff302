// The fixture document has the size and the shape that other tests rely on.
#include "tests/support/fixture_document.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/expected.h"

namespace {

size_t count_of(const std::string& line, char byte)
{
    return std::count(line.begin(), line.end(), byte);
}

TEST(FixtureDocument, SumsOfTheStoredAndWrittenForms)
{
    // The four totals are kept apart because each form adds its own overhead to the same text: one
    // length byte per record, two bytes per line end, and for the hard copy two more bytes once,
    // hence its start at 2.
    std::vector<std::string> lines = make_fixture_document();
    size_t records = 0, exported = 0, hard_copy = 2, tabs = 0;
    for (const std::string& line : lines) {
        records += 1 + line.size();
        tabs += count_of(line, '\t');
        exported += harness::with_tabs_expanded(line).size() + 2;
        hard_copy += line.size() + 2;
    }
    // 397 text lines, three headings, the date line and nine blanks.
    EXPECT_EQ(lines.size(), 410u);
    EXPECT_EQ(records, 21289u);
    // Four in the date line, one in each of the three headings and the 397 text lines.
    EXPECT_EQ(tabs, 404u);
    // 20879 bytes of text, seven more for each of the 404 tabs as it grows to eight columns, and
    // 410 line ends of two bytes.
    EXPECT_EQ(exported, 24527u);
    EXPECT_EQ(hard_copy, 21701u);
}

TEST(FixtureDocument, LinesHaveTheSampleShapes)
{
    std::vector<std::string> lines = make_fixture_document();
    EXPECT_EQ(lines[0].substr(0, 4), "\t\t\t\t");
    size_t headings = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1));
        ASSERT_GE(line.size(), 1u);
        EXPECT_LE(line.size(), 63u);
        EXPECT_LE(harness::with_tabs_expanded(line).size(), 70u);
        for (size_t k = 0; k < line.size(); ++k) {
            unsigned char byte = line[k];
            // A tab counts only at the very start or directly behind another tab, so one between
            // words fails.
            bool leading_tab = byte == '\t' && (k == 0 || line[k - 1] == '\t');
            // The zero byte of a chapter heading follows its tab and space, hence index 2.
            bool marker = byte == 0 && k == 2;
            EXPECT_TRUE((byte >= 0x20 && byte <= 0x7E) || leading_tab || marker) << "byte " << k;
        }
        if (line.size() > 2 && line[2] == '\0') {
            ++headings;
            EXPECT_EQ(line.substr(0, 2), "\t ");
            EXPECT_EQ(lines[i + 1], " ");
            EXPECT_EQ(lines[i - 1], " ");
        }
    }
    EXPECT_EQ(headings, 3u);
    EXPECT_EQ(lines.back(), " ");
}

}  // namespace
