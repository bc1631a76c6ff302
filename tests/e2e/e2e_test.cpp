#include <gtest/gtest.h>

#include "tests/e2e/dosbox_session.h"

namespace {

using e2e::CellDifference;
using e2e::CellGrid;
using e2e::DosboxOptions;
using e2e::DosboxSession;

const int screen_timeout_ms = 15000;

std::string describe(const std::vector<CellDifference>& differences,
                     const DosboxSession& session)
{
    std::string text;
    size_t shown = 0;
    for (const CellDifference& d : differences) {
        if (++shown > 20) {
            text += "... " + std::to_string(differences.size() - 20) +
                    " more\n";
            break;
        }
        text += "row " + std::to_string(d.row) + ", column " +
                std::to_string(d.column) + ": " + d.what + "\n";
    }
    return text + "DOSBox's screen:\n" + session.last_screen_text();
}

// The mechanics alone: the calibration screen decodes back to its own
// cells (checked by start), and the blank screen it hands over is read.
TEST(DosboxMechanics, CalibratesAndReadsTheHandedOverScreen)
{
    DosboxSession session;
    DosboxOptions options;
    std::string error;
    ASSERT_TRUE(session.start(options, &error)) << error;
    CellGrid blank(e2e::screen_cells, e2e::Cell{0x20, 0x07});
    std::vector<CellDifference> differences =
        session.await_screen(blank, 0, 0, screen_timeout_ms);
    EXPECT_TRUE(differences.empty()) << describe(differences, session);
}

}  // namespace
