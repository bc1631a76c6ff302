#include "tools/builder/image_builder.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <fstream>

#include "tests/support/fixture_document.h"

namespace {

// A stand-in for the viewer's flat image: the entry jump, then filler up
// to the given size (offset 100h up to the document).
std::vector<uint8_t> viewer_of_size(size_t size)
{
    std::vector<uint8_t> image(size, 0x90);
    image[0] = 0xE9;
    return image;
}

uint16_t word_at(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

const size_t shipped_viewer_size = 0x10D3 - 0x100;

TEST(BuildExecutable, HeaderOfTheShippedSizes)
{
    BuildResult result = build_executable(viewer_of_size(shipped_viewer_size),
                                          make_fixture_document(), default_settings());
    ASSERT_TRUE(result.ok) << result.error;
    const std::vector<uint8_t>& exe = result.exe;
    ASSERT_EQ(exe.size(), 25404u);
    EXPECT_EQ(exe[0], 'M');
    EXPECT_EQ(exe[1], 'Z');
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
    EXPECT_EQ(result.document_offset, 0x10D3);
    EXPECT_EQ(word_at(exe, 0x43), 410);  // line_count at image offset 103h
}

TEST(BuildExecutable, SettingsAndRecordsInTheImage)
{
    std::vector<uint8_t> viewer = viewer_of_size(0x200);
    BuildSettings settings = {0x17, 0x70, {{1, 2}, {3, 4}, {5, 6}}, "A.B"};
    std::vector<std::string> lines = {" ", "", std::string("\t \0x\xFF", 5)};
    BuildResult result = build_executable(viewer, lines, settings);
    ASSERT_TRUE(result.ok) << result.error;

    std::vector<uint8_t> image(result.exe.begin() + 64, result.exe.end());
    std::vector<uint8_t> block(image.begin() + 3, image.begin() + 42);
    std::vector<uint8_t> expected = {3, 0, 0x17, 0x70, 1, 2, 3, 4, 5, 6};
    expected.insert(expected.end(), 18, 0x90);  // left as the viewer had it
    expected.insert(expected.end(), {'A', '.', 'B', 0, 0, 0, 0, 0, 0});
    expected.insert(expected.end(), 2, 0x90);
    EXPECT_EQ(block, expected);

    EXPECT_EQ(result.document_offset, 0x300);
    std::vector<uint8_t> records(image.begin() + 0x200, image.end());
    EXPECT_EQ(records, (std::vector<uint8_t>{1, ' ', 0, 5, '\t', ' ', 0, 'x', 0xFF}));
}

std::vector<std::string> lines_with(size_t count, const std::string& line)
{
    return std::vector<std::string>(count, line);
}

BuildSettings named(const std::string& name)
{
    BuildSettings settings = default_settings();
    settings.source_name = name;
    return settings;
}

// The largest document that leaves the stack reserve: records of 128
// bytes, the last one shorter, up to FFFEh minus the reserve.
std::vector<std::string> filling_the_room(size_t viewer_size)
{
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
    one_too_many.push_back("");
    const struct {
        const char* name;
        std::vector<std::string> lines;
        BuildSettings settings;
        const char* error;  // empty: accepted
    } cases[] = {
        {"no lines", {}, default_settings(), "no lines; it needs at least 1"},
        {"most lines", lines_with(6144, ""), default_settings(), ""},
        {"too many lines", lines_with(6145, ""), default_settings(), "6145 lines; at most 6144"},
        {"256 bytes",
         {"a", std::string(256, 'a')},
         default_settings(),
         "line 2: 256 bytes; at most 255"},
        {"128 expanded", {std::string(16, '\t')}, default_settings(), ""},
        {"129 expanded",
         {"a", "b", std::string(16, '\t') + "c"},
         default_settings(),
         "line 3: expands to 129 bytes; at most 128"},
        {"image up to the reserve", fill_room, default_settings(), ""},
        {"image into the reserve", one_too_many, default_settings(),
         "to leave 1024 bytes below the stack"},
        {"nine characters", {" "}, named("ABCDEFGH.I"), "not a plain DOS"},
        {"8.3 of nine", {" "}, named("ABCDE.TXT"), ""},
        {"no extension", {" "}, named("ABCDEFGH"), ""},
        {"empty name", {" "}, named(""), "not a plain DOS"},
        {"drive", {" "}, named("C:KEV.TXT"), "not a plain DOS"},
        {"directory", {" "}, named("D\\KEV.TXT"), "not a plain DOS"},
        {"slash", {" "}, named("D/KEV.TXT"), "not a plain DOS"},
        {"name of nine", {" "}, named("ABCDEFGHI"), "not a plain DOS"},
        {"long extension", {" "}, named("AB.TEXT"), "not a plain DOS"},
        {"no base name", {" "}, named(".TXT"), "not a plain DOS"},
        {"empty extension", {" "}, named("KEVRO."), "not a plain DOS"},
        {"two dots", {" "}, named("A.B.C"), "not a plain DOS"},
        {"blank", {" "}, named("KEV RO"), "not a plain DOS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildResult result = build_executable(viewer_of_size(viewer_size), c.lines, c.settings);
        std::string error = c.error;
        EXPECT_EQ(result.ok, error.empty());
        if (error.empty())
            continue;
        EXPECT_NE(result.error.find(error), std::string::npos) << result.error;
        EXPECT_TRUE(result.exe.empty());
    }
}

TEST(BuildExecutable, RefusesAViewerImageWithoutTheSettingsBlock)
{
    std::vector<uint8_t> not_an_entry = viewer_of_size(0x100);
    not_an_entry[0] = 0xEB;
    for (const std::vector<uint8_t>& viewer : {viewer_of_size(0x29), not_an_entry})
        EXPECT_FALSE(build_executable(viewer, {" "}, default_settings()).ok);
}

std::vector<uint8_t> bytes_of(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(SplitDocument, LineEndsAndKeptBytes)
{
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
        EXPECT_EQ(split_document(bytes_of(c.file)), c.lines) << testing::PrintToString(c.file);
}

// The command line tool writes nothing when the builder refuses.
TEST(KevroBuild, NoOutputFileOnRefusal)
{
    std::string dir = testing::TempDir();
    std::string viewer = dir + "kevro_test_viewer.bin";
    std::string document = dir + "kevro_test_document.txt";
    std::string output = dir + "kevro_test_output.exe";
    std::vector<uint8_t> image = viewer_of_size(0x100);
    std::ofstream(viewer, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), image.size());
    std::ofstream(document, std::ios::binary) << "fine\n" << std::string(200, 'x');
    remove(output.c_str());

    std::string command = std::string(KEVRO_BUILD_PATH) + " " + viewer + " " + document + " " +
                          output + " 2>/dev/null";
    int status = system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_FALSE(std::ifstream(output).good());
}

}  // namespace
