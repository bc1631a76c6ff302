// The document in the shape of the shipped ones: 410 lines of headings,
// verses and blank lines, tabs at the start of the lines, chapter markers.
#include "tests/viewer/viewing.h"

#include <fstream>
#include <iterator>

#include "tests/support/fixture_document.h"
#include "tools/builder/image_builder.h"

namespace {

using harness::Ending;
using harness::Result;
using harness::Scenario;

// A stored line as the direct painter shows it on its row: tabs as eight
// blanks, the cells behind the line as the clear left them.
std::string row_of(const std::string& line)
{
    std::string row;
    for (char byte : line)
        row += byte == '\t' ? std::string(8, ' ') : std::string(1, byte);
    return row + std::string(80 - row.size(), '\0');
}

TEST(ShippedImage, TheImageBuilderStoresItsRecordsIn21289Bytes)
{
    std::ifstream file(KEVRO_VIEWER_IMAGE, std::ios::binary);
    std::vector<uint8_t> viewer((std::istreambuf_iterator<char>(file)), {});
    ASSERT_FALSE(viewer.empty());
    BuildResult built = build_executable(viewer, make_fixture_document(), default_settings());
    ASSERT_TRUE(built.ok) << built.error;
    size_t image_end = 0x100 + built.exe.size() - 64;
    EXPECT_EQ(image_end - built.document_offset, 21289u);
    EXPECT_EQ(built.exe[0x43] | built.exe[0x44] << 8, 410);
}

class ShippedDocument : public harness::BothTargets {};

TEST_P(ShippedDocument, FirstAndLastPages)
{
    const std::vector<std::string> lines = make_fixture_document();
    struct Case {
        const char* keys;
        int top;
    };
    for (Case c : {Case{"", 0}, Case{"End", 386}, Case{"PgDn*17", 408}}) {
        SCOPED_TRACE(std::string("keys \"") + c.keys + "\"");
        Scenario s;
        s.lines = lines;
        s.steps = viewing::named_keys(c.keys);
        Result r = harness::run_scenario(s, GetParam());
        ASSERT_EQ(r.ending, Ending::stalled) << describe(r);
        for (int row = 0; row < 24; ++row) {
            int line = c.top + row;
            EXPECT_EQ(r.row_text(row), line < 410 ? row_of(lines[line]) : std::string(80, '\0'))
                << "row " << row;
        }
        viewing::expect_bar(r, viewing::menu_bar, 0x4E);
    }
}

KEVRO_BOTH_TARGETS(ShippedDocument);

}  // namespace
