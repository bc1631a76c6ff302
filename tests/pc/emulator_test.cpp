// The emulator runner: loading, counting, the rules it enforces, and its waits for input.
#include "pc/emulator.h"

#include <string>
#include <vector>

#include "tests/support/fresh_pc.h"

namespace emulator {
namespace {

using pcmodel::Ending;

using harness::make_mz;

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

class Runner : public harness::FreshPc {};

TEST_F(Runner, WritesToStandardOutputAndExits)
{
    RunReport report = run_executable(pc, make_mz(writes_hi_exits_3), 1000);
    EXPECT_EQ(pc.ending, Ending::exited) << pc.message;
    EXPECT_EQ(pc.exit_code, 3);
    EXPECT_EQ(pc.stdout_bytes.view(), "hi");
    EXPECT_EQ(report.instructions, 7u);
    EXPECT_EQ(report.lowest_sp, 0xFFFE);
    EXPECT_EQ(pc.memory[0x1000 * 16 + 0x100 + 20], 'h');
}

TEST_F(Runner, CatchesRuleBreakers)
{
    struct Case {
        const char* name;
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
        SCOPED_TRACE(c.name);
        reset();
        run_executable(pc, make_mz(c.code), 1000);
        EXPECT_EQ(pc.ending, c.ending) << pc.message;
        EXPECT_EQ(pc.violation_address, c.address);
    }
}

TEST_F(Runner, RefusesABrokenHeader)
{
    std::string exe = make_mz(writes_hi_exits_3);
    exe[4] = 9;  // pages beyond the file
    run_executable(pc, exe, 1000);
    EXPECT_EQ(pc.ending, Ending::crashed);
}

TEST_F(Runner, TheProgramsWaitsAreOfferedToTheHandler)
{
    const struct {
        uint8_t function;
        bool key_needed;
        uint8_t exit_code;
    } cases[] = {{0x07, true, 'k'}, {0x08, true, 'k'}, {0x0B, false, 0xFF}};
    for (const auto& c : cases) {
        reset();
        // Calls one input service and exits with what AL then holds.
        std::string exe = make_mz({0xB4, c.function, 0xCD, 0x21, 0xB4, 0x4C, 0xCD, 0x21});
        std::vector<bool> waits;
        run_executable(pc, exe, 1000, [&](bool key_needed) {
            waits.push_back(key_needed);
            const pcmodel::ScriptInput k = {pcmodel::InputKind::key_byte, false, 'k'};
            pcmodel::add_step(pc, &k, 1);
        });
        EXPECT_EQ(pc.ending, Ending::exited) << pc.message;
        EXPECT_EQ(pc.exit_code, c.exit_code);
        EXPECT_EQ(waits, std::vector<bool>{c.key_needed});
    }
}

}  // namespace
}  // namespace emulator
