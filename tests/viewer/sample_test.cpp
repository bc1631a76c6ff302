// The document in the shape of the sample one: 410 lines of headings,
// verses and blank lines, tabs at the start of the lines, chapter markers.
#include "tests/support/expected.h"

#include "tests/support/fixture_document.h"
#include "tools/builder/image_builder.h"

namespace {

using namespace harness;

// A stored line as the direct painter shows it on its row: tabs as eight
// blanks, the cells behind the line as the clear left them.
std::string row_of(const std::string& line)
{
    std::string row = with_tabs_expanded(line);
    return row + std::string(80 - row.size(), '\0');
}

TEST(SampleImage, TheImageBuilderStoresItsRecordsIn21289Bytes)
{
    std::string exe = build_executable(make_fixture_document());
    EXPECT_EQ(exe.size() - 64 - viewer_image().size(), 21289u);
    EXPECT_EQ(exe.substr(0x43, 2), "\x9A\x01") << "410 lines";
}

class SampleDocument : public BothTargets {};

TEST_P(SampleDocument, FirstAndLastPages)
{
    const std::vector<std::string> lines = make_fixture_document();
    struct Case {
        std::vector<Step> steps;
        int top;
    };
    for (const Case& c : {Case{{}, 0}, Case{{end_key}, 386}, Case{{times(17, page_down)}, 408}}) {
        SCOPED_TRACE(c.top);
        Scenario scenario;
        scenario.lines = lines;
        scenario.steps = c.steps;
        Result result = run_scenario(scenario, GetParam());
        ASSERT_EQ(result.ending, Ending::stalled) << describe(result);
        for (int row = 0; row < 24; ++row) {
            int line = c.top + row;
            EXPECT_EQ(result.row_text(row),
                      line < 410 ? row_of(lines[line]) : std::string(80, '\0'))
                << "row " << row;
        }
        expect_bar(result, menu_bar, 0x4E);
    }
}

KEVRO_BOTH_TARGETS(SampleDocument);

}  // namespace
