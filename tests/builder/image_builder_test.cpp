// The image builder: the executable's bytes, the limits, the stored name, the document's lines.
#include "tools/builder/image_builder.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/fixture_document.h"

namespace {

using namespace std::string_literals;

// A stand-in for the viewer's flat image: the entry jump, then filler.
std::string viewer_of_size(size_t size)
{
    // The size must be at least 1, or size - 1 wraps around.
    return '\xE9' + std::string(size - 1, '\x90');
}

uint16_t word_at(const std::string& bytes, size_t at)
{
    // Low byte first. Without the casts a byte from 80h up could be sign-extended and spoil the
    // upper half of the word.
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

// With an empty error the attempt must pass.
void expect_refusal(const std::function<void()>& attempt, const std::string& error)
{
    std::string refusal;
    try {
        attempt();
    } catch (const std::runtime_error& thrown) {
        refusal = thrown.what();
    }
    // Both must be empty or both filled, so an unexpected pass fails as well as an unexpected
    // refusal. The search below can't tell for an accepted case, as an empty error is found in
    // every string.
    EXPECT_EQ(refusal.empty(), error.empty()) << refusal;
    EXPECT_NE(refusal.find(error), refusal.npos) << refusal;
}

TEST(BuildExecutable, HeaderFieldByField)
{
    // Image offsets count from 100h, so the viewer is FD3h bytes long and its end is where the
    // first record starts.
    const size_t document_offset = 0x10D3;
    std::vector<std::string> lines = make_fixture_document();
    std::string exe = build_executable(lines, {}, viewer_of_size(document_offset - 0x100));
    ASSERT_EQ(exe.size(), 25404u);
    EXPECT_EQ(exe[0], 'M');
    EXPECT_EQ(exe[1], 'Z');
    // 25404 bytes are 49 full pages of 512 and 316 more, hence 316 and 50. The header takes 4
    // paragraphs. The rest rounds up to 630h paragraphs, and 9D0h more make 1000h, a full 64 KB.
    // CS and SS of FFF0h lie 10h paragraphs below the load address, on the PSP, so that IP 100h is
    // the first byte of the image.
    const struct {
        size_t offset;
        uint16_t value;
    } fields[] = {{2, 316},     {4, 50},      {6, 0},       {8, 4},  {10, 0x9D0},
                  {12, 0xFFFF}, {14, 0xFFF0}, {16, 0xFFFE}, {18, 0}, {20, 0x100},
                  {22, 0xFFF0}, {24, 0x40},   {26, 0}};
    for (const auto& field : fields)
        EXPECT_EQ(word_at(exe, field.offset), field.value) << "header offset " << field.offset;
    for (size_t at = 28; at < 64; ++at)
        EXPECT_EQ(exe[at], 0) << "header offset " << at;
    // Less the 100h origin, plus the 64 header bytes, plus 1 for the record's length byte.
    EXPECT_EQ(exe.substr(document_offset - 0x100 + 64 + 1, lines[0].size()), lines[0]);
    EXPECT_EQ(word_at(exe, 0x43), 410);  // line_count at image offset 103h
}

TEST(BuildExecutable, SettingsAndRecordsInTheImage)
{
    // The leading 0 is the line count, which the builder replaces: the image below holds 3, the
    // number of lines passed in.
    SettingsBlock settings = {0, 0x17, 0x70, {{1, 2}, {3, 4}, {5, 6}}};
    settings.source_name = "A.B";
    std::string viewer = viewer_of_size(0x200);
    std::string image = build_executable({" ", "", "\t \0x\xFF"s}, settings, viewer).substr(64);
    // The block starts behind the three bytes of the jump: 2 for the count, 2 attributes, 6 for
    // the colour codes, 18 zeros and 11 for the padded name make 39, so it ends at offset 42.
    EXPECT_EQ(image.substr(3, 39),
              "\3\0\x17\x70\1\2\3\4\5\6"s + std::string(18, '\0') + "A.B" + std::string(8, '\0'));
    EXPECT_EQ(image.substr(42, 0x200 - 42), viewer.substr(42));
    // Each record is a length byte and the line as it stands. The empty line is a lone 0, and tabs
    // and zero bytes are kept.
    EXPECT_EQ(image.substr(0x200), "\1 \0\5\t \0x\xFF"s);
}

std::vector<std::string> lines_with(size_t count, const std::string& line)
{
    return std::vector<std::string>(count, line);
}

// The largest document that leaves the stack reserve: records of 128
// bytes, the last one shorter, up to FFFEh minus the reserve.
std::vector<std::string> filling_the_room(size_t viewer_size)
{
    // For a viewer of 1000h bytes the room is 60158: 469 records of 128 bytes, then 126 bytes for
    // a line of 125 and its length byte. A viewer size that makes the room a multiple of 128 won't
    // do, as the last line's length would wrap around.
    size_t room = 0xFFFE - stack_reserve - 0x100 - viewer_size;
    std::vector<std::string> lines = lines_with(room / 128, std::string(127, 'x'));
    lines.push_back(std::string(room % 128 - 1, 'x'));
    return lines;
}

TEST(BuildExecutable, RefusesWhatBreaksALimit)
{
    const size_t viewer_size = 0x1000;
    std::vector<std::string> fill_room = filling_the_room(viewer_size);
    std::vector<std::string> one_too_many = fill_room;
    // An empty line still costs its length byte, so this overshoots the room by exactly one byte
    // while the line count stays far below its limit.
    one_too_many.push_back("");
    // Sixteen tabs of 8 columns make exactly 128. The line of 256 bytes is too wide as well, so
    // its message also shows that the byte length is tested first. Line numbers in messages count
    // from 1.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* error;  // empty: accepted
    } cases[] = {
        {"no lines", {}, "no lines; it needs at least 1"},
        {"most lines", lines_with(6144, ""), ""},
        {"too many lines", lines_with(6145, ""), "6145 lines; at most 6144"},
        {"256 bytes", {"a", std::string(256, 'a')}, "line 2: 256 bytes; at most 255"},
        {"128 expanded", {std::string(16, '\t')}, ""},
        {"129 expanded",
         {"a", "b", std::string(16, '\t') + "c"},
         "line 3: expands to 129 bytes; at most 128"},
        {"image up to the reserve", fill_room, ""},
        {"image into the reserve", one_too_many, "to leave 1024 bytes below the stack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_refusal([&] { build_executable(c.lines, {}, viewer_of_size(viewer_size)); },
                       c.error);
    }
}

TEST(BuildExecutable, RefusesAViewerImageWithoutTheSettingsBlock)
{
    // The settings block ends at 2Ah, so 29h bytes are one too few. The second image is long
    // enough but starts with another opcode than the E9h jump.
    for (const std::string& viewer : {viewer_of_size(0x29), '\xEB' + viewer_of_size(0xFF)})
        expect_refusal([&] { build_executable({" "}, {}, viewer); }, "the viewer image");
}

TEST(SourceName, OnlyAPlainDosFileNameOfNineCharacters)
{
    // The nine characters include the dot: ABCDE.TXT just fits, ABCDEFGH.I is one over. AB.TEXT is
    // short enough but has an extension of four. Device names count in either case and with any
    // extension, but only as the whole part before the dot, so CONS.TXT and A.CON pass.
    const struct {
        std::vector<std::string> names;
        const char* error;  // empty: accepted
    } cases[] = {
        {{"ABCDE.TXT", "ABCDEFGH", "CONS.TXT", "COM5", "LPT.1", "A.CON"}, ""},
        {{"ABCDEFGH.I", "ABCDEFGHI", "AB.TEXT"}, "not a plain DOS"},
        {{"C:KEV.TXT", "D\\KEV.TXT", "D/KEV.TXT", "KEV RO"}, "not a plain DOS"},
        {{"", ".TXT", "KEVRO.", "A.B.C"}, "not a plain DOS"},
        {{"CON", "prn", "Nul.txt", "AUX.A", "CLOCK$", "clock$.x"}, "a device"},
        {{"COM1", "COM2", "COM3", "com4.txt", "LPT1", "LPT2", "lpt3.doc"}, "a device"},
    };
    for (const auto& c : cases)
        for (const std::string& name : c.names) {
            SCOPED_TRACE(name);
            expect_refusal([&] { checked_source_name(name); }, c.error);
        }
}

TEST(SplitDocument, LineEndsAndKeptBytes)
{
    // A carriage return goes only when it stands right before the line feed, and then just one of
    // them. A last line without a line end still counts, while a final line end starts no further
    // line. The last case gives its lengths because a zero byte would cut the literal short.
    const struct {
        std::string file;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"\n\r\n \n", {"", "", " "}},
        {"a\rb\r\r\n", {"a\rb\r"}},
        {std::string("\t\0\xFF\xE0\x80\n", 6), {std::string("\t\0\xFF\xE0\x80", 5)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_document(c.file), c.lines) << testing::PrintToString(c.file);
}

}  // namespace
