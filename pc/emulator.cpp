#include "pc/emulator.h"

#include <stdio.h>
#include <string.h>

#include <unicorn/unicorn.h>

namespace emulator {

namespace {

using pcmodel::Ending;
using pcmodel::PcState;

constexpr uint32_t segment_bytes = 0x10000;
constexpr uint16_t top_of_memory = 0xA000;
constexpr uint32_t carry_flag = 1;

uint16_t header_word(const std::vector<uint8_t>& exe, size_t index)
{
    return static_cast<uint16_t>(exe[index * 2] | exe[index * 2 + 1] << 8);
}

EntryPoint refuse(const char* error)
{
    return {false, error, 0, 0, 0, 0};
}

void write_word(PcState& pc, uint32_t address, uint16_t value)
{
    pc.memory[address] = value & 0xFF;
    pc.memory[address + 1] = value >> 8;
}

void write_prefix(PcState& pc)
{
    uint32_t base = pcmodel::psp_segment * 16u;
    pc.memory[base] = 0xCD;  // INT 20h
    pc.memory[base + 1] = 0x20;
    write_word(pc, base + 2, top_of_memory);
    pc.memory[base + 0x50] = 0xCD;  // INT 21h, RETF
    pc.memory[base + 0x51] = 0x21;
    pc.memory[base + 0x52] = 0xCB;
}

struct Machine {
    PcState& pc;
    uc_engine* uc;
    uint64_t instruction_limit;
    RunReport report;
    const WaitHandler* waits;
};

uint16_t read16(uc_engine* uc, int reg)
{
    uint16_t value = 0;
    uc_reg_read(uc, reg, &value);
    return value;
}

void write16(uc_engine* uc, int reg, uint16_t value)
{
    uc_reg_write(uc, reg, &value);
}

uint8_t high(uint16_t value)
{
    return value >> 8;
}
uint8_t low(uint16_t value)
{
    return value & 0xFF;
}

void set_low(uc_engine* uc, int reg, uint8_t value)
{
    write16(uc, reg, (read16(uc, reg) & 0xFF00) | value);
}

void set_carry(uc_engine* uc, bool carry)
{
    uint32_t flags = 0;
    uc_reg_read(uc, UC_X86_REG_EFLAGS, &flags);
    flags = carry ? flags | carry_flag : flags & ~carry_flag;
    uc_reg_write(uc, UC_X86_REG_EFLAGS, &flags);
}

void stop(Machine& m, Ending ending, const char* message)
{
    pcmodel::end_run(m.pc, ending, message);
    uc_emu_stop(m.uc);
}

void stop_on_violation(Machine& m, uint64_t address, const char* message)
{
    if (m.pc.ending == Ending::running)
        m.pc.violation_address = static_cast<uint32_t>(address);
    stop(m, Ending::memory_violation, message);
}

void unanswered(Machine& m, uint8_t interrupt, uint8_t function)
{
    char message[64];
    snprintf(message, sizeof message, "INT %02Xh function %02Xh not answered", interrupt, function);
    stop(m, Ending::crashed, message);
}

// DS:DX and a byte count, as a host pointer; null past offset FFFFh.
const uint8_t* buffer(Machine& m, uint16_t count)
{
    uint16_t segment = read16(m.uc, UC_X86_REG_DS);
    uint16_t offset = read16(m.uc, UC_X86_REG_DX);
    if (offset + uint32_t{count} > segment_bytes) {
        stop_on_violation(m, segment * 16u + offset, "DOS buffer past offset FFFFh");
        return nullptr;
    }
    return m.pc.memory + segment * 16u + offset;
}

void offer_wait(Machine& m, bool key_needed)
{
    PcState& pc = m.pc;
    if (m.waits && pc.keys_head == pc.keys_tail && pc.next_step >= pc.script_length)
        m.waits->wait(pc, key_needed, m.waits->context);
}

void answer_video(Machine& m)
{
    uc_engine* uc = m.uc;
    uint16_t ax = read16(uc, UC_X86_REG_AX), bx = read16(uc, UC_X86_REG_BX);
    uint16_t cx = read16(uc, UC_X86_REG_CX), dx = read16(uc, UC_X86_REG_DX);
    switch (high(ax)) {
    case 0x01: pcmodel::set_cursor_shape(m.pc, high(cx), low(cx)); break;
    case 0x02: pcmodel::set_cursor(m.pc, high(dx), low(dx)); break;
    case 0x03: {
        pcmodel::CursorAnswer cursor = pcmodel::read_cursor(m.pc);
        write16(uc, UC_X86_REG_CX, cursor.start << 8 | cursor.end);
        write16(uc, UC_X86_REG_DX, cursor.row << 8 | cursor.column);
        break;
    }
    case 0x06:
        pcmodel::scroll_up(m.pc, low(ax), high(bx), high(cx), low(cx), high(dx), low(dx));
        break;
    case 0x09: pcmodel::write_char_attr(m.pc, low(ax), low(bx), cx); break;
    case 0x0A: pcmodel::write_char(m.pc, low(ax), cx); break;
    case 0x0B:
        if (high(bx) != 0)
            return unanswered(m, 0x10, 0x0B);
        pcmodel::set_border(m.pc, low(bx));
        break;
    case 0x12:
        if (low(bx) != 0x10)
            return unanswered(m, 0x10, 0x12);
        write16(uc, UC_X86_REG_BX, pcmodel::ega_info(m.pc, bx));
        break;
    default: unanswered(m, 0x10, high(ax));
    }
}

void answer_dos(Machine& m)
{
    uc_engine* uc = m.uc;
    uint16_t ax = read16(uc, UC_X86_REG_AX), bx = read16(uc, UC_X86_REG_BX);
    uint16_t cx = read16(uc, UC_X86_REG_CX), dx = read16(uc, UC_X86_REG_DX);
    switch (high(ax)) {
    case 0x02:
        pcmodel::put_char(m.pc, low(dx));
        set_low(uc, UC_X86_REG_AX, low(dx));
        break;
    case 0x07:
    case 0x08:
        offer_wait(m, true);
        set_low(uc, UC_X86_REG_AX, pcmodel::read_key(m.pc, high(ax) == 0x08));
        break;
    case 0x0B:
        offer_wait(m, false);
        set_low(uc, UC_X86_REG_AX, pcmodel::input_status(m.pc));
        break;
    case 0x3C: {
        const uint8_t* name = buffer(m, 1);
        if (!name)
            return;
        pcmodel::CreateAnswer answer = pcmodel::create_file(m.pc, name);
        write16(uc, UC_X86_REG_AX, answer.value);
        set_carry(uc, !answer.ok);
        break;
    }
    case 0x3E:
        pcmodel::close_handle(m.pc, bx);
        set_carry(uc, false);
        break;
    case 0x40: {
        const uint8_t* data = buffer(m, cx);
        if (!data)
            return;
        pcmodel::WriteAnswer answer = pcmodel::write_handle(m.pc, bx, data, cx);
        write16(uc, UC_X86_REG_AX, answer.value);
        set_carry(uc, !answer.ok);
        break;
    }
    case 0x4C: pcmodel::terminate(m.pc, low(ax)); break;
    default: unanswered(m, 0x21, high(ax));
    }
}

void answer_mouse(Machine& m)
{
    uc_engine* uc = m.uc;
    uint16_t ax = read16(uc, UC_X86_REG_AX);
    switch (ax) {
    case 0x00: {
        pcmodel::MouseReset answer = pcmodel::mouse_reset(m.pc);
        write16(uc, UC_X86_REG_AX, answer.ax);
        write16(uc, UC_X86_REG_BX, answer.bx);
        break;
    }
    case 0x05: {
        pcmodel::MousePressAnswer answer =
            pcmodel::mouse_press_info(m.pc, read16(uc, UC_X86_REG_BX));
        write16(uc, UC_X86_REG_AX, answer.buttons);
        write16(uc, UC_X86_REG_BX, answer.count);
        write16(uc, UC_X86_REG_CX, 0);
        write16(uc, UC_X86_REG_DX, 0);
        break;
    }
    case 0x0B: {
        pcmodel::MouseMotionAnswer answer = pcmodel::mouse_motion(m.pc);
        write16(uc, UC_X86_REG_CX, static_cast<uint16_t>(answer.horizontal));
        write16(uc, UC_X86_REG_DX, static_cast<uint16_t>(answer.vertical));
        break;
    }
    default: unanswered(m, 0x33, low(ax));
    }
}

void on_interrupt(uc_engine*, uint32_t number, void* user)
{
    Machine& m = *static_cast<Machine*>(user);
    switch (number) {
    case 0x10: answer_video(m); break;
    case 0x11: write16(m.uc, UC_X86_REG_AX, pcmodel::equipment_word(m.pc)); break;
    case 0x21: answer_dos(m); break;
    case 0x33: answer_mouse(m); break;
    default: unanswered(m, static_cast<uint8_t>(number), 0);
    }
    if (m.pc.ending != Ending::running)
        uc_emu_stop(m.uc);
}

uint32_t on_in(uc_engine*, uint32_t port, int, void* user)
{
    Machine& m = *static_cast<Machine*>(user);
    return pcmodel::port_in(m.pc, static_cast<uint16_t>(port));
}

void on_out(uc_engine*, uint32_t port, int, uint32_t value, void* user)
{
    Machine& m = *static_cast<Machine*>(user);
    pcmodel::port_out(m.pc, static_cast<uint16_t>(port), static_cast<uint8_t>(value));
}

void on_code(uc_engine* uc, uint64_t, uint32_t, void* user)
{
    Machine& m = *static_cast<Machine*>(user);
    uint16_t sp = read16(uc, UC_X86_REG_SP);
    if (sp < m.report.lowest_sp)
        m.report.lowest_sp = sp;
    if (++m.report.instructions > m.instruction_limit)
        stop(m, Ending::instruction_limit, "instruction limit reached");
}

bool inside(uint64_t address, int size, uint32_t start, uint32_t length)
{
    return address >= start && address + size <= start + length;
}

// Writes go to the program's own segment or to text video memory.
void on_write(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user)
{
    Machine& m = *static_cast<Machine*>(user);
    uint32_t program = pcmodel::psp_segment * 16u;
    if (inside(address, size, program, segment_bytes))
        return;
    if (inside(address, size, pcmodel::monochrome_segment * 16u, 2 * pcmodel::video_size))
        return;
    stop_on_violation(m, address, "write outside the program's segment and video memory");
}

// The 64 KB above the program's segment: an offset past FFFFh.
void on_read_above(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void* user)
{
    stop_on_violation(*static_cast<Machine*>(user), address,
                      "read past offset FFFFh of the program's segment");
}

bool on_unmapped(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void* user)
{
    stop_on_violation(*static_cast<Machine*>(user), address, "access outside the first megabyte");
    return false;
}

void add_hooks(Machine& m)
{
    uc_hook hook;
    uint32_t above = pcmodel::psp_segment * 16u + segment_bytes;
    uc_hook_add(m.uc, &hook, UC_HOOK_INTR, (void*)on_interrupt, &m, 1, 0);
    uc_hook_add(m.uc, &hook, UC_HOOK_INSN, (void*)on_in, &m, 1, 0, UC_X86_INS_IN);
    uc_hook_add(m.uc, &hook, UC_HOOK_INSN, (void*)on_out, &m, 1, 0, UC_X86_INS_OUT);
    uc_hook_add(m.uc, &hook, UC_HOOK_CODE, (void*)on_code, &m, 1, 0);
    uc_hook_add(m.uc, &hook, UC_HOOK_MEM_WRITE, (void*)on_write, &m, 0, pcmodel::memory_size - 1);
    uc_hook_add(m.uc, &hook, UC_HOOK_MEM_READ, (void*)on_read_above, &m, above,
                above + segment_bytes - 1);
    uc_hook_add(m.uc, &hook, UC_HOOK_MEM_UNMAPPED, (void*)on_unmapped, &m, 1, 0);
}

void set_registers(uc_engine* uc, const EntryPoint& entry)
{
    const int cleared[] = {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX,
                           UC_X86_REG_ESI, UC_X86_REG_EDI, UC_X86_REG_EBP, UC_X86_REG_ESP};
    uint32_t zero = 0;
    for (int reg : cleared)
        uc_reg_write(uc, reg, &zero);
    write16(uc, UC_X86_REG_DS, pcmodel::psp_segment);
    write16(uc, UC_X86_REG_ES, pcmodel::psp_segment);
    write16(uc, UC_X86_REG_SS, entry.ss);
    write16(uc, UC_X86_REG_SP, entry.sp);
    write16(uc, UC_X86_REG_CS, entry.cs);
}

}  // namespace

EntryPoint load_executable(PcState& pc, const std::vector<uint8_t>& exe)
{
    if (exe.size() < 28 || exe[0] != 'M' || exe[1] != 'Z')
        return refuse("not an MZ executable");
    uint32_t last_page = header_word(exe, 1), pages = header_word(exe, 2);
    uint32_t file_size = pages * 512 - (last_page ? 512 - last_page : 0);
    uint32_t header_size = header_word(exe, 4) * 16u;
    if (pages == 0 || file_size > exe.size() || header_size > file_size)
        return refuse("header sizes do not fit the file");
    uint32_t image_size = file_size - header_size;
    uint16_t load = pcmodel::psp_segment + 0x10;
    uint32_t paragraphs = (image_size + 15) / 16 + header_word(exe, 5);
    if (load + paragraphs > top_of_memory)
        return refuse("not enough memory");
    memcpy(pc.memory + load * 16u, exe.data() + header_size, image_size);
    uint32_t table = header_word(exe, 12);
    for (uint32_t i = 0; i < header_word(exe, 3); ++i) {
        uint32_t entry = table + i * 4;
        if (entry + 4 > header_size)
            return refuse("relocation outside the header");
        uint16_t offset = static_cast<uint16_t>(exe[entry] | exe[entry + 1] << 8);
        uint16_t segment = static_cast<uint16_t>(exe[entry + 2] | exe[entry + 3] << 8);
        uint32_t at = ((load + segment) * 16u + offset) & (pcmodel::memory_size - 1);
        write_word(pc, at, static_cast<uint16_t>((pc.memory[at] | pc.memory[at + 1] << 8) + load));
    }
    write_prefix(pc);
    return {true,
            "",
            static_cast<uint16_t>(header_word(exe, 11) + load),
            header_word(exe, 10),
            static_cast<uint16_t>(header_word(exe, 7) + load),
            header_word(exe, 8)};
}

RunReport run_executable(PcState& pc, const std::vector<uint8_t>& exe, uint64_t instruction_limit,
                         const WaitHandler* waits)
{
    RunReport report{0, 0xFFFF};
    EntryPoint entry = load_executable(pc, exe);
    if (!entry.ok) {
        pcmodel::end_run(pc, Ending::crashed, entry.error.c_str());
        return report;
    }
    uc_engine* uc = nullptr;
    if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK) {
        pcmodel::end_run(pc, Ending::crashed, "no emulator");
        return report;
    }
    uc_mem_map_ptr(uc, 0, pcmodel::memory_size, UC_PROT_ALL, pc.memory);
    Machine m{pc, uc, instruction_limit, report, waits};
    add_hooks(m);
    set_registers(uc, entry);
    uc_err err = uc_emu_start(uc, entry.cs * 16u + entry.ip, UINT64_MAX, 0, 0);
    if (pc.ending == Ending::running)
        pcmodel::end_run(pc, Ending::crashed,
                         err != UC_ERR_OK ? uc_strerror(err) : "emulation stopped");
    uc_close(uc);
    return m.report;
}

}  // namespace emulator
