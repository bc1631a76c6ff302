// The terminal runner's pieces: its input decoder, its screen painter and its outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/keys.h"
#include "tests/support/temporary_folder.h"
#include "tools/terminal/host_outputs.h"
#include "tools/terminal/input_decoder.h"
#include "tools/terminal/screen_painter.h"

namespace pcmodel {

// Lets googletest show the inputs readably when a comparison fails; it is found through the
// namespace of ScriptInput.
std::ostream& operator<<(std::ostream& out, const ScriptInput& input)
{
    return out << "{" << int(input.kind) << "," << input.held << "," << input.value << "}";
}

}  // namespace pcmodel

namespace terminal {
namespace {

using namespace harness;
using pcmodel::ScriptInput;

// Everything the terminal sent, as the inputs DOS would hand over.
std::vector<ScriptInput> inputs_for(const std::string& sent)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(sent.data());
    std::vector<TerminalEvent> events;
    for (size_t at = 0; at < sent.size();) {
        TerminalEvent event;
        // The true says that nothing more will come, so a lone ESC is decoded as a key instead of
        // being held back as the start of a sequence.
        size_t taken = decode_event(bytes + at, sent.size() - at, true, event);
        // Nothing consumed means no progress, and the loop would never end.
        if (taken == 0)
            break;
        events.push_back(event);
        at += taken;
    }
    std::vector<ScriptInput> inputs;
    // One tracker sees the whole list, because the meaning of a mouse report depends on its
    // neighbours: a press followed by its release is a click, a press alone is a button still
    // held.
    MouseTracker().translate(events, inputs);
    return inputs;
}

struct InputCase {
    const char* name;
    std::string sent;
    Step dos;
};

TEST(InputDecoder, TerminalKeysBecomeDosKeys)
{
    // The Alt cases write ESC as \033, since an octal escape ends after three digits. A hex escape
    // would take a following "f" or "F" as another digit, turning "\x1bf" into the single value
    // 1BFh.
    const InputCase cases[] = {
        {"F1 xterm", "\x1bOP", f1},
        {"F1 vt220", "\x1b[11~", f1},
        {"F1 console", "\x1b[[A", f1},
        {"F2", "\x1bOQ", f2},
        {"F3", "\x1bOR", f3},
        {"F5 console", "\x1b[[E", f5},
        {"F7", "\x1b[18~", f7},
        {"F8", "\x1b[19~", f8},
        {"F10", "\x1b[21~", extended(0x44)},
        {"Home tmux", "\x1b[1~", home},
        {"Home xterm", "\x1b[H", home},
        {"Home application", "\x1bOH", home},
        {"Up", "\x1b[A", up},
        {"Up application", "\x1bOA", up},
        {"Ctrl-Up", "\x1b[1;5A", up},
        {"PgUp", "\x1b[5~", page_up},
        {"Left", "\x1b[D", extended(0x4B)},
        {"Right", "\x1b[C", extended(0x4D)},
        {"End tmux", "\x1b[4~", end_key},
        {"End xterm", "\x1b[F", end_key},
        {"Down", "\x1b[B", down},
        {"PgDn", "\x1b[6~", page_down},
        {"Alt-F", "\033f", alt_f},
        {"Alt-Shift-F", "\033F", alt_f},
        {"Alt-H", "\033h", alt_h},
        {"Alt-Q", "\033q", extended(0x10)},
        {"Alt-M", "\033m", extended(0x32)},
        {"ESC alone", "\x1b", escape},
        {"ESC ESC", "\x1b\x1b", times(2, escape)},
        {"Enter", "\r", enter},
        {"Enter as LF", "\n", enter},
        {"Backspace DEL", "\x7f", backspace},
        {"Backspace BS", "\x08", backspace},
        {"Ctrl-C", "\x03", ctrl_c},
        {"typed ahead", "12\x1b[6~y", together({keys("12"), page_down, key('y')})},
        {"unknown sequence", "\x1b[99~a", key('a')},
        {"UTF-8 dropped", "\xc3\xa9z", key('z')},
    };
    for (const InputCase& c : cases)
        EXPECT_EQ(inputs_for(c.sent), c.dos.inputs) << c.name;
}

// With the flag false, an unfinished sequence must consume nothing, so the caller can try again
// once more bytes have come. A lone ESC is held back too, as it may begin a sequence.
TEST(InputDecoder, WaitsForTheRestOfAnEscapeSequence)
{
    for (const char* part : {"\x1b", "\x1b[", "\x1b[1", "\x1b[18", "\x1bO", "\x1b[<0;3"}) {
        TerminalEvent event;
        std::string sent(part);
        // The failure message leaves out the ESC, which would otherwise act on the terminal that
        // shows it.
        EXPECT_EQ(
            decode_event(reinterpret_cast<const uint8_t*>(sent.data()), sent.size(), false, event),
            0u)
            << sent.substr(1);
    }
    // The same two bytes with nothing to follow are a key of their own.
    EXPECT_EQ(inputs_for("\x1bO"), extended(0x18).inputs);  // Alt-O
}

TEST(InputDecoder, MouseReportsBecomePressesAndMotion)
{
    // A report reads button;column;row, ending in M for a press or motion and m for a release. One
    // row counts as 16, so going from row 5 to row 7 gives 32, while the change of column adds
    // nothing. A click one row above the last position yields the motion first and then the press.
    const InputCase cases[] = {
        {"click", "\x1b[<0;10;5M\x1b[<0;10;5m", left_press(false)},
        {"press still down", "\x1b[<0;10;5M", left_press(true)},
        {"right press", "\x1b[<2;10;5M\x1b[<2;10;5m", right_press()},
        {"wheel down", "\x1b[<65;10;5M", motion(16)},
        {"wheel up", "\x1b[<64;10;5M", motion(-16)},
        {"two rows down", "\x1b[<35;10;5M\x1b[<35;12;7M", motion(32)},
        {"a row up, then a click", "\x1b[<35;1;9M\x1b[<0;1;8M\x1b[<0;1;8m",
         together({motion(-16), left_press(false)})},
        {"sideways only", "\x1b[<35;1;9M\x1b[<35;40;9M", {}},
        {"middle button", "\x1b[<1;1;9M", {}},
    };
    for (const InputCase& c : cases)
        EXPECT_EQ(inputs_for(c.sent), c.dos.inputs) << c.name;
}

// Also covers the codes that have no visible glyph: 00h is drawn as a plain space, and FFh as a
// no-break space, C2 A0 in UTF-8.
TEST(ScreenPainter, Cp437GlyphsAsUtf8)
{
    const std::pair<uint8_t, const char*> glyphs[] = {
        {0x00, " "}, {0x01, "☺"}, {0x1F, "▼"}, {0x41, "A"}, {0x7F, "⌂"}, {0x80, "Ç"},
        {0xB3, "│"}, {0xC9, "╔"}, {0xDB, "█"}, {0xE0, "α"}, {0xFE, "■"}, {0xFF, "\xc2\xa0"},
    };
    for (auto [ch, utf8] : glyphs)
        EXPECT_STREQ(cp437_utf8(ch), utf8) << int(ch);
}

TEST(ScreenPainter, SixteenColoursEachWayWithBlinkingOff)
{
    // The low four bits are the text colour and the high four the background, with bit 7 as
    // brightness instead of blinking. The PC counts blue as 1 and red as 4, ANSI the reverse: 1Fh
    // is bright white (97) on blue (44), and 8Ch is bright red (91) on bright black (100).
    const std::pair<uint8_t, const char*> colours[] = {
        {0x07, "\x1b[37;40m"}, {0x1F, "\x1b[97;44m"},  {0x4E, "\x1b[93;41m"},
        {0x61, "\x1b[34;43m"}, {0x8C, "\x1b[91;100m"}, {0xF0, "\x1b[30;107m"},
    };
    for (auto [attribute, sequence] : colours)
        EXPECT_EQ(colour_sequence(attribute), sequence) << int(attribute);
}

TEST(ScreenPainter, CursorLookFromTheBiosShape)
{
    // The fields are row, column, start and end line. A start with bit 20h set hides the cursor
    // whatever its other bits are, a start beyond the end still gives a block, and row 25 lies
    // below the last row, 24.
    const std::pair<TextCursor, CursorLook> looks[] = {
        {{0, 0, 0x06, 0x07}, CursorLook::underline}, {{0, 0, 0x0B, 0x0C}, CursorLook::underline},
        {{0, 0, 0x00, 0x07}, CursorLook::block},     {{0, 0, 0x07, 0x00}, CursorLook::block},
        {{0, 0, 0x20, 0x07}, CursorLook::hidden},    {{0, 0, 0x26, 0x07}, CursorLook::hidden},
        {{25, 0, 0x06, 0x07}, CursorLook::hidden},
    };
    for (auto [cursor, look] : looks)
        EXPECT_EQ(cursor_look(cursor), look) << int(cursor.start) << "," << int(cursor.end);
}

TextFrame blank_frame()
{
    TextFrame frame;
    for (auto& row : frame.cells)
        for (Cell& cell : row)
            cell = {' ', 0x07};
    // A start of 20h hides the cursor, so a painted blank frame shows none.
    frame.cursor = {0, 0, 0x20, 0x07};
    return frame;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
size_t count(const std::string& text, const std::string& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(ScreenPainter, RedrawsOnlyWhatChanged)
{
    ScreenPainter painter;
    TextFrame frame = blank_frame();
    std::string first = painter.paint(frame);
    // The count works only while the cursor is hidden, because the sequence that sets its shape
    // contains a space of its own, as the one expected further down shows.
    EXPECT_EQ(count(first, " "), 80u * 25u);
    EXPECT_EQ(count(first, "\x1b[?25h"), 0u);
    // The painter remembers the last frame, so an unchanged one sends no bytes at all.
    EXPECT_EQ(painter.paint(frame), "");

    frame.cells[3][10] = {0xDB, 0x1E};
    frame.cells[3][11] = {'x', 0x1E};
    // Frame positions count from 0 and terminal positions from 1, so cell 3,10 becomes 4;11. The
    // two neighbours share an attribute and need one move and one colour. The cursor is hidden
    // before the drawing starts, and its final state is sent after the colour reset.
    EXPECT_EQ(painter.paint(frame), "\x1b[?25l\x1b[4;11H\x1b[93;44m█x\x1b[0m\x1b[?25l");

    frame.cursor = {24, 5, 0x06, 0x07};
    // No cell changed, so only the cursor is sent: its position, the underline shape and the
    // command that shows it.
    EXPECT_EQ(painter.paint(frame), "\x1b[25;6H\x1b[3 q\x1b[?25h");

    // After forget the same frame is painted anew, starting from a cleared screen.
    painter.forget();
    EXPECT_EQ(count(painter.paint(frame), "\x1b[2J"), 1u);
}

// Changes the characters and leaves the attributes alone. The text must fit into the row, as the
// column is not checked.
void put_text(TextFrame& frame, int row, const std::string& text)
{
    for (size_t column = 0; column < text.size(); ++column)
        frame.cells[row][column].ch = static_cast<uint8_t>(text[column]);
}

TEST(ScreenPainter, FrameTextKeepsWhatWasWritten)
{
    TextFrame frame = blank_frame();
    EXPECT_EQ(frame_text(frame), "");
    put_text(frame, 0, "Usage  \xB3");
    put_text(frame, 2, "Unknown Parameter.");
    // Spaces between words and the empty row in the middle survive, while the padding at the end
    // of each row and the blank rows below the last text are dropped.
    EXPECT_EQ(frame_text(frame), "Usage  │\n\nUnknown Parameter.\n");
}

class Outputs : public ::testing::Test {
protected:
    // The tests create files by bare name, so the folder becomes the current one, for the whole
    // process.
    void SetUp() override { std::filesystem::current_path(folder.path()); }
    // Runs before the folder member is destroyed, so the process has left the directory by the
    // time it is removed.
    void TearDown() override { std::filesystem::current_path("/"); }

    TemporaryFolder folder;
};

TEST_F(Outputs, EachWriteReachesTheFileAtOnce)
{
    HostOutputs outputs("");
    uint16_t saved = outputs.create("KEVRO.TXT").value;
    uint16_t left_open = outputs.create("OPEN.TXT").value;
    outputs.write(saved, "saved\r\n");
    outputs.write(left_open, "still open");
    EXPECT_TRUE(outputs.close(saved).ok);
    // A closed handle refuses the write, and the file keeps what it had. The refusal does not
    // count as a failure of the outputs either, as the last check shows.
    EXPECT_FALSE(outputs.write(saved, "late").ok);
    EXPECT_EQ(read_file("KEVRO.TXT"), "saved\r\n");
    // Read while the handle is still open, which proves that the bytes do not wait for close.
    EXPECT_EQ(read_file("OPEN.TXT"), "still open");
    outputs.close_all();
    EXPECT_EQ(outputs.failure(), "");
}

TEST_F(Outputs, PrinterOutputIsAppended)
{
    folder.write("printer.out", "before\n");
    HostOutputs outputs("printer.out");
    outputs.print("one\r\n");
    outputs.print("two\r\n\f");
    // The earlier content stays in front, and both prints follow unchanged, with their line ends
    // and form feed.
    EXPECT_EQ(read_file("printer.out"), "before\none\r\ntwo\r\n\f");
}

// Each argument gets one blank in front, including the first; without arguments the tail is empty.
TEST(CommandTail, BlankThenArguments)
{
    EXPECT_EQ(command_tail({}), "");
    EXPECT_EQ(command_tail({"/s"}), " /s");
    EXPECT_EQ(command_tail({"/p", "x"}), " /p x");
}

}  // namespace
}  // namespace terminal
