#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/emulator.h"
#include "tools/terminal/dos_outputs.h"
#include "tools/terminal/input_decoder.h"
#include "tools/terminal/screen_painter.h"

namespace pcmodel {

bool operator==(const ScriptInput& a, const ScriptInput& b)
{
    return a.kind == b.kind && a.held == b.held && a.value == b.value;
}

std::ostream& operator<<(std::ostream& out, const ScriptInput& input)
{
    return out << "{" << int(input.kind) << "," << input.held << "," << input.value << "}";
}

}  // namespace pcmodel

namespace terminal {
namespace {

using pcmodel::InputKind;
using pcmodel::ScriptInput;

// Everything the terminal sent, as the inputs DOS would hand over.
std::vector<ScriptInput> inputs_for(const std::string& sent)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(sent.data());
    std::vector<TerminalEvent> events;
    for (size_t at = 0; at < sent.size();) {
        TerminalEvent event;
        size_t taken = decode_event(bytes + at, sent.size() - at, true, event);
        if (taken == 0)
            break;
        events.push_back(event);
        at += taken;
    }
    std::vector<ScriptInput> inputs;
    MouseTracker().translate(events, inputs);
    return inputs;
}

std::vector<int> key_bytes(const std::string& sent)
{
    std::vector<int> bytes;
    for (const ScriptInput& input : inputs_for(sent)) {
        EXPECT_EQ(input.kind, InputKind::key_byte) << "for " << sent.substr(1);
        bytes.push_back(input.value);
    }
    return bytes;
}

struct KeyCase {
    const char* name;
    std::string sent;
    std::vector<int> dos;
};

TEST(InputDecoder, TerminalKeysBecomeDosKeys)
{
    const KeyCase cases[] = {
        {"F1 xterm", "\x1bOP", {0, 0x3B}},
        {"F1 vt220", "\x1b[11~", {0, 0x3B}},
        {"F1 console", "\x1b[[A", {0, 0x3B}},
        {"F2", "\x1bOQ", {0, 0x3C}},
        {"F3", "\x1bOR", {0, 0x3D}},
        {"F5 console", "\x1b[[E", {0, 0x3F}},
        {"F7", "\x1b[18~", {0, 0x41}},
        {"F8", "\x1b[19~", {0, 0x42}},
        {"F10", "\x1b[21~", {0, 0x44}},
        {"Home tmux", "\x1b[1~", {0, 0x47}},
        {"Home xterm", "\x1b[H", {0, 0x47}},
        {"Home application", "\x1bOH", {0, 0x47}},
        {"Up", "\x1b[A", {0, 0x48}},
        {"Up application", "\x1bOA", {0, 0x48}},
        {"Ctrl-Up", "\x1b[1;5A", {0, 0x48}},
        {"PgUp", "\x1b[5~", {0, 0x49}},
        {"Left", "\x1b[D", {0, 0x4B}},
        {"Right", "\x1b[C", {0, 0x4D}},
        {"End tmux", "\x1b[4~", {0, 0x4F}},
        {"End xterm", "\x1b[F", {0, 0x4F}},
        {"Down", "\x1b[B", {0, 0x50}},
        {"PgDn", "\x1b[6~", {0, 0x51}},
        {"Alt-F",
         "\x1b"
         "f",
         {0, 0x21}},
        {"Alt-Shift-F",
         "\x1b"
         "F",
         {0, 0x21}},
        {"Alt-H",
         "\x1b"
         "h",
         {0, 0x23}},
        {"Alt-Q",
         "\x1b"
         "q",
         {0, 0x10}},
        {"Alt-M",
         "\x1b"
         "m",
         {0, 0x32}},
        {"ESC alone", "\x1b", {0x1B}},
        {"ESC ESC", "\x1b\x1b", {0x1B, 0x1B}},
        {"Enter", "\r", {0x0D}},
        {"Enter as LF", "\n", {0x0D}},
        {"Backspace DEL", "\x7f", {0x08}},
        {"Backspace BS", "\x08", {0x08}},
        {"Ctrl-C", "\x03", {0x03}},
        {"typed ahead", "12\x1b[6~y", {'1', '2', 0, 0x51, 'y'}},
        {"unknown sequence", "\x1b[99~a", {'a'}},
        {"UTF-8 dropped", "\xc3\xa9z", {'z'}},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(key_bytes(c.sent), c.dos) << c.name;
}

TEST(InputDecoder, WaitsForTheRestOfAnEscapeSequence)
{
    for (const char* part : {"\x1b", "\x1b[", "\x1b[1", "\x1b[18", "\x1bO", "\x1b[<0;3"}) {
        TerminalEvent event;
        std::string sent(part);
        EXPECT_EQ(
            decode_event(reinterpret_cast<const uint8_t*>(sent.data()), sent.size(), false, event),
            0u)
            << sent.substr(1);
    }
    EXPECT_EQ(key_bytes("\x1bO"), (std::vector<int>{0, 0x18}));  // Alt-O
}

struct MouseCase {
    const char* name;
    std::string sent;
    std::vector<ScriptInput> dos;
};

TEST(InputDecoder, MouseReportsBecomePressesAndMotion)
{
    const ScriptInput click{InputKind::left_press, false, 0};
    const ScriptInput held{InputKind::left_press, true, 0};
    const ScriptInput right{InputKind::right_press, false, 0};
    auto motion = [](int16_t counts) {
        return ScriptInput{InputKind::vertical_motion, false, counts};
    };
    const MouseCase cases[] = {
        {"click", "\x1b[<0;10;5M\x1b[<0;10;5m", {click}},
        {"press still down", "\x1b[<0;10;5M", {held}},
        {"right press", "\x1b[<2;10;5M\x1b[<2;10;5m", {right}},
        {"wheel down", "\x1b[<65;10;5M", {motion(16)}},
        {"wheel up", "\x1b[<64;10;5M", {motion(-16)}},
        {"two rows down", "\x1b[<35;10;5M\x1b[<35;12;7M", {motion(32)}},
        {"a row up, then a click", "\x1b[<35;1;9M\x1b[<0;1;8M\x1b[<0;1;8m", {motion(-16), click}},
        {"sideways only", "\x1b[<35;1;9M\x1b[<35;40;9M", {}},
        {"middle button", "\x1b[<1;1;9M", {}},
    };
    for (const MouseCase& c : cases)
        EXPECT_EQ(inputs_for(c.sent), c.dos) << c.name;
}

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
    const std::pair<uint8_t, const char*> colours[] = {
        {0x07, "\x1b[37;40m"}, {0x1F, "\x1b[97;44m"},  {0x4E, "\x1b[93;41m"},
        {0x61, "\x1b[34;43m"}, {0x8C, "\x1b[91;100m"}, {0xF0, "\x1b[30;107m"},
    };
    for (auto [attribute, sequence] : colours)
        EXPECT_EQ(colour_sequence(attribute), sequence) << int(attribute);
}

TEST(ScreenPainter, CursorLookFromTheBiosShape)
{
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
    frame.cursor = {0, 0, 0x20, 0x07};
    return frame;
}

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
    EXPECT_EQ(count(first, " "), 80u * 25u);
    EXPECT_EQ(count(first, "\x1b[?25h"), 0u);
    EXPECT_EQ(painter.paint(frame), "");

    frame.cells[3][10] = {0xDB, 0x1E};
    frame.cells[3][11] = {'x', 0x1E};
    EXPECT_EQ(painter.paint(frame), "\x1b[?25l\x1b[4;11H\x1b[93;44m█x\x1b[0m\x1b[?25l");

    frame.cursor = {24, 5, 0x06, 0x07};
    EXPECT_EQ(painter.paint(frame), "\x1b[25;6H\x1b[3 q\x1b[?25h");

    painter.forget();
    EXPECT_EQ(count(painter.paint(frame), "\x1b[2J"), 1u);
}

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
    EXPECT_EQ(frame_text(frame), "Usage  │\n\nUnknown Parameter.\n");
}

std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Outputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/kevro_term_XXXXXX";
        directory = mkdtemp(name);
        pcmodel::reset_state(pc);
    }
    void TearDown() override
    {
        std::string command = "rm -rf " + directory;
        system(command.c_str());
    }
    void make_file(const char* name, const char* text, bool open)
    {
        uint16_t handle = pcmodel::create_file(pc, reinterpret_cast<const uint8_t*>(name)).value;
        pcmodel::write_handle(pc, handle, reinterpret_cast<const uint8_t*>(text),
                              static_cast<uint16_t>(strlen(text)));
        if (!open)
            pcmodel::close_handle(pc, handle);
    }
    void print(const char* text)
    {
        pcmodel::write_handle(pc, 4, reinterpret_cast<const uint8_t*>(text),
                              static_cast<uint16_t>(strlen(text)));
    }

    std::string directory;
    std::unique_ptr<pcmodel::PcState> state = std::make_unique<pcmodel::PcState>();
    pcmodel::PcState& pc = *state;
};

TEST_F(Outputs, ClosedFilesAtOnceOpenOnesAtTheEnd)
{
    DosOutputs outputs(directory, "");
    make_file("kevro.txt", "saved\r\n", false);
    make_file("open.txt", "still open", true);
    outputs.save(pc, false);
    EXPECT_EQ(read_all(directory + "/KEVRO.TXT"), "saved\r\n");
    EXPECT_EQ(access((directory + "/OPEN.TXT").c_str(), F_OK), -1);
    outputs.save(pc, true);
    EXPECT_EQ(read_all(directory + "/OPEN.TXT"), "still open");
    EXPECT_EQ(outputs.errors(), "");
}

TEST_F(Outputs, PrinterOutputIsAppended)
{
    std::string printer = directory + "/printer.out";
    std::ofstream(printer) << "before\n";
    DosOutputs outputs(directory, printer);
    print("one\r\n");
    outputs.save(pc, false);
    outputs.save(pc, false);
    print("two\r\n\f");
    outputs.save(pc, true);
    EXPECT_EQ(read_all(printer), "before\none\r\ntwo\r\n\f");
}

TEST(CommandTail, BlankThenArguments)
{
    EXPECT_EQ(command_tail({}), "");
    EXPECT_EQ(command_tail({"/s"}), " /s");
    EXPECT_EQ(command_tail({"/p", "x"}), " /p x");
}

// A program at 100h of its prefix's segment that calls one DOS input
// service and exits with what AL then holds.
std::vector<uint8_t> input_then_exit(uint8_t function)
{
    std::vector<uint8_t> exe(32, 0);
    const uint16_t header[] = {'M' | 'Z' << 8, 32 + 8, 1, 0,      2,      0x0FF0, 0xFFFF,
                               0xFFF0,         0xFFFE, 0, 0x0100, 0xFFF0, 0x1C};
    for (size_t i = 0; i < sizeof header / 2; ++i) {
        exe[i * 2] = header[i] & 0xFF;
        exe[i * 2 + 1] = header[i] >> 8;
    }
    const uint8_t code[] = {0xB4, function, 0xCD, 0x21,   // mov ah, function; int 21h
                            0xB4, 0x4C,     0xCD, 0x21};  // mov ah, 4Ch; int 21h
    exe.insert(exe.end(), code, code + sizeof code);
    return exe;
}

struct WaitLog {
    int waits = 0;
    bool key_needed = false;
};

void type_k(pcmodel::PcState& pc, bool key_needed, void* context)
{
    WaitLog& log = *static_cast<WaitLog*>(context);
    ++log.waits;
    log.key_needed = key_needed;
    const ScriptInput k{InputKind::key_byte, false, 'k'};
    pcmodel::add_step(pc, &k, 1);
}

TEST(WaitHandler, TheProgramsWaitsAreOfferedToIt)
{
    const struct {
        uint8_t function;
        bool key_needed;
        uint8_t exit_code;
    } cases[] = {{0x07, true, 'k'}, {0x08, true, 'k'}, {0x0B, false, 0xFF}};
    for (const auto& c : cases) {
        auto pc = std::make_unique<pcmodel::PcState>();
        pcmodel::reset_state(*pc);
        WaitLog log;
        emulator::WaitHandler handler{type_k, &log};
        emulator::run_executable(*pc, input_then_exit(c.function), 1000, &handler);
        EXPECT_EQ(pc->ending, pcmodel::Ending::exited) << pc->message;
        EXPECT_EQ(pc->exit_code, c.exit_code);
        EXPECT_EQ(log.waits, 1);
        EXPECT_EQ(log.key_needed, c.key_needed);
    }
}

}  // namespace
}  // namespace terminal
