#include "pc/emulator.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace emulator {
namespace {

using pcmodel::Ending;

// An MZ file with a two-paragraph header whose code and stack share the
// prefix's segment, the code at offset 100h like a .COM program.
std::vector<uint8_t> make_mz(const std::vector<uint8_t>& code)
{
    uint32_t size = 32 + static_cast<uint32_t>(code.size());
    auto word = [](uint16_t v) { return std::vector<uint8_t>{uint8_t(v & 0xFF), uint8_t(v >> 8)}; };
    std::vector<uint8_t> exe{'M', 'Z'};
    for (uint16_t v : {uint16_t(size % 512), uint16_t((size + 511) / 512), uint16_t(0), uint16_t(2),
                       uint16_t(0x0FF0), uint16_t(0xFFFF), uint16_t(0xFFF0), uint16_t(0xFFFE),
                       uint16_t(0), uint16_t(0x0100), uint16_t(0xFFF0), uint16_t(0x1C)}) {
        std::vector<uint8_t> bytes = word(v);
        exe.insert(exe.end(), bytes.begin(), bytes.end());
    }
    exe.resize(32, 0);
    exe.insert(exe.end(), code.begin(), code.end());
    return exe;
}

const std::vector<uint8_t> writes_hi_exits_3 = {
    0xB4, 0x40,        // mov ah, 40h
    0xBB, 0x01, 0x00,  // mov bx, 1
    0xB9, 0x02, 0x00,  // mov cx, 2
    0xBA, 0x14, 0x01,  // mov dx, 0114h
    0xCD, 0x21,        // int 21h
    0xB8, 0x03, 0x4C,  // mov ax, 4C03h
    0xCD, 0x21,        // int 21h
    0x90, 0x90, 'h',  'i',
};

class Runner : public ::testing::Test {
protected:
    std::unique_ptr<pcmodel::PcState> state = std::make_unique<pcmodel::PcState>();
    pcmodel::PcState& pc = *state;
    void SetUp() override { pcmodel::reset_state(pc); }
};

TEST_F(Runner, WritesToStandardOutputAndExits)
{
    RunReport report = run_executable(pc, make_mz(writes_hi_exits_3), 1000);
    EXPECT_EQ(pc.ending, Ending::exited) << pc.message;
    EXPECT_EQ(pc.exit_code, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pc.stdout_bytes), pc.stdout_length), "hi");
    EXPECT_EQ(report.instructions, 7u);
    EXPECT_EQ(report.lowest_sp, 0xFFFE);
    EXPECT_EQ(pc.memory[0x1000 * 16 + 0x100 + 20], 'h');
}

TEST_F(Runner, CatchesRuleBreakers)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
        Ending ending;
        uint32_t address;
    };
    const Case cases[] = {
        {"write outside the segment",
         {0xB8, 0x00, 0x30, 0x8E, 0xD8,  // mov ax,3000h; mov ds,ax
          0xC6, 0x06, 0x10, 0x00, 0x41,  // mov byte [10h], 41h
          0xB8, 0x00, 0x4C, 0xCD, 0x21},
         Ending::memory_violation,
         0x30010},
        {"read past offset FFFFh",
         {0x66, 0xBE, 0x04, 0x00, 0x01, 0x00,  // mov esi, 10004h
          0x67, 0x8A, 0x06,                    // mov al, [esi]
          0xB8, 0x00, 0x4C, 0xCD, 0x21},
         Ending::memory_violation,
         0x20004},
        {"video memory is allowed",
         {0xB8, 0x00, 0xB8, 0x8E, 0xC0,        // mov ax,B800h; mov es,ax
          0x26, 0xC6, 0x06, 0x9E, 0x0F, 0x41,  // mov byte es:[0F9Eh], 41h
          0xB8, 0x00, 0x4C, 0xCD, 0x21},
         Ending::exited,
         0},
        {"endless loop", {0xEB, 0xFE}, Ending::instruction_limit, 0},
        {"unanswered interrupt", {0xCD, 0x16}, Ending::crashed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pcmodel::reset_state(pc);
        run_executable(pc, make_mz(c.code), 1000);
        EXPECT_EQ(pc.ending, c.ending) << pc.message;
        EXPECT_EQ(pc.violation_address, c.address);
    }
}

TEST_F(Runner, RefusesABrokenHeader)
{
    std::vector<uint8_t> exe = make_mz(writes_hi_exits_3);
    exe[4] = 9;  // pages beyond the file
    run_executable(pc, exe, 1000);
    EXPECT_EQ(pc.ending, Ending::crashed);
}

}  // namespace
}  // namespace emulator
