// The emulator runner on Unicorn: the MZ loader, the interrupts, and the watch on memory accesses.
#include "pc/emulator.h"

#include <stdio.h>
#include <string.h>

#include <unicorn/unicorn.h>

#include <algorithm>

namespace emulator {

namespace {

using pcmodel::Ending;
using pcmodel::PcState;

// Loads an MZ executable into the PC model's memory and runs it on a 16-bit Unicorn CPU that works
// on that same array, so the program and the model see each other's writes at once. From then on
// control comes back through hooks: an interrupt or port instruction becomes a pcmodel call whose
// answer goes into the registers, and the memory hooks end the run at a forbidden access. The
// hooks share one Machine, passed as their user pointer. The run's end is recorded in pc.ending,
// where the first ending stands, and the CPU has to be stopped separately.
constexpr uint32_t segment_bytes = 0x10000;
constexpr uint16_t top_of_memory = 0xA000;
constexpr uint32_t carry_flag = 1;

struct EntryPoint {
    uint16_t cs, ip, ss, sp;
};

// The casts stop a byte of 80h or more from being sign-extended into the other half: 34h 92h reads
// as 9234h. The caller makes sure that at + 1 lies inside exe.
uint16_t word_at(std::string_view exe, size_t at)
{
    return static_cast<uint8_t>(exe[at]) | static_cast<uint8_t>(exe[at + 1]) << 8;
}

uint16_t header_word(std::string_view exe, size_t index)
{
    return word_at(exe, index * 2);
}

void write_word(PcState& pc, uint32_t address, uint16_t value)
{
    pc.memory[address] = value & 0xFF;
    pc.memory[address + 1] = value >> 8;
}

// INT 20h at offset 0 is met by a program that returns to its prefix; on_interrupt does not answer
// it, so that ends the run as crashed.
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

// The hooks hold its address for the whole run, so it must not move or go away before the
// emulation ends.
struct Machine {
    PcState& pc;
    uc_engine* uc;
    uint64_t instruction_limit;
    RunReport report;
    const WaitHandler& on_wait;
};

// reg must be a 16-bit register: for a 32-bit one Unicorn would write four bytes into the two of
// value.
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

// The hook takes the place of the whole interrupt and no IRET restores older flags, so the program
// tests the carry just as it is left here.
void set_carry(uc_engine* uc, bool carry)
{
    uint32_t flags = 0;
    uc_reg_read(uc, UC_X86_REG_EFLAGS, &flags);
    flags = carry ? flags | carry_flag : flags & ~carry_flag;
    uc_reg_write(uc, UC_X86_REG_EFLAGS, &flags);
}

void stop(Machine& machine, Ending ending, const char* message)
{
    pcmodel::end_run(machine.pc, ending, message);
    uc_emu_stop(machine.uc);
}

// The address has to be stored before stop changes the ending, and only while the run is still
// going, so that it belongs to the ending that is kept.
void stop_on_violation(Machine& machine, uint64_t address, const char* message)
{
    if (machine.pc.ending == Ending::running)
        machine.pc.violation_address = static_cast<uint32_t>(address);
    stop(machine, Ending::memory_violation, message);
}

void unanswered(Machine& machine, uint8_t interrupt, uint8_t function)
{
    char message[64];
    snprintf(message, sizeof message, "INT %02Xh function %02Xh not answered", interrupt, function);
    stop(machine, Ending::crashed, message);
}

// The memory from DS:DX to the end of that segment.
std::string_view from_ds_dx(Machine& machine)
{
    std::string_view memory(reinterpret_cast<char*>(machine.pc.memory), pcmodel::memory_size);
    std::string_view segment =
        memory.substr(read16(machine.uc, UC_X86_REG_DS) * 16u, segment_bytes);
    // A segment near the top of memory can be shorter than 64 KB, and substr throws on a start
    // past the end; the limit gives an empty view instead.
    return segment.substr(std::min<size_t>(read16(machine.uc, UC_X86_REG_DX), segment.size()));
}

void stop_on_dos_buffer(Machine& machine)
{
    stop_on_violation(machine,
                      read16(machine.uc, UC_X86_REG_DS) * 16u + read16(machine.uc, UC_X86_REG_DX),
                      "DOS buffer past offset FFFFh");
}

// The carry is written for success too; one left over from earlier code would make a good answer
// look like an error.
void give_answer(uc_engine* uc, pcmodel::DosAnswer answer)
{
    write16(uc, UC_X86_REG_AX, answer.value);
    set_carry(uc, !answer.ok);
}

// Has to run before read_key or input_status, which end the run as stalled in the same situation.
// Steps the handler adds are then fetched by their call of deliver_step.
void offer_wait(Machine& machine, bool key_needed)
{
    PcState& pc = machine.pc;
    if (machine.on_wait && pc.keys_head == pc.keys_tail && pc.next_step >= pc.script_length)
        machine.on_wait(key_needed);
}

void answer_video(Machine& machine)
{
    uc_engine* uc = machine.uc;
    uint16_t ax = read16(uc, UC_X86_REG_AX), bx = read16(uc, UC_X86_REG_BX);
    uint16_t cx = read16(uc, UC_X86_REG_CX), dx = read16(uc, UC_X86_REG_DX);
    switch (high(ax)) {
    case 0x01: pcmodel::set_cursor_shape(machine.pc, high(cx), low(cx)); break;
    case 0x02: pcmodel::set_cursor(machine.pc, high(dx), low(dx)); break;
    case 0x03: {
        pcmodel::CursorAnswer cursor = pcmodel::read_cursor(machine.pc);
        write16(uc, UC_X86_REG_CX, cursor.start << 8 | cursor.end);
        write16(uc, UC_X86_REG_DX, cursor.row << 8 | cursor.column);
        break;
    }
    case 0x06:
        pcmodel::scroll_up(machine.pc, low(ax), high(bx), high(cx), low(cx), high(dx), low(dx));
        break;
    case 0x09: pcmodel::write_char_attr(machine.pc, low(ax), low(bx), cx); break;
    case 0x0A: pcmodel::write_char(machine.pc, low(ax), cx); break;
    case 0x0B:
        if (high(bx) != 0)
            return unanswered(machine, 0x10, 0x0B);
        pcmodel::set_border(machine.pc, low(bx));
        break;
    case 0x12:
        if (low(bx) != 0x10)
            return unanswered(machine, 0x10, 0x12);
        // With no EGA answer set, BX comes back as it was, which is how a program finds that the
        // BIOS lacks this function.
        write16(uc, UC_X86_REG_BX, pcmodel::ega_info(machine.pc, bx));
        break;
    default: unanswered(machine, 0x10, high(ax));
    }
}

void answer_dos(Machine& machine)
{
    uc_engine* uc = machine.uc;
    uint16_t ax = read16(uc, UC_X86_REG_AX), bx = read16(uc, UC_X86_REG_BX);
    uint16_t cx = read16(uc, UC_X86_REG_CX), dx = read16(uc, UC_X86_REG_DX);
    switch (high(ax)) {
    case 0x02:
        pcmodel::put_char(machine.pc, low(dx));
        set_low(uc, UC_X86_REG_AX, low(dx));
        break;
    case 0x07:
    case 0x08:
        offer_wait(machine, true);
        // Function 08h passes true, so a Ctrl-C byte ends the run there, while 07h hands it to the
        // program.
        set_low(uc, UC_X86_REG_AX, pcmodel::read_key(machine.pc, high(ax) == 0x08));
        break;
    case 0x0B:
        offer_wait(machine, false);
        set_low(uc, UC_X86_REG_AX, pcmodel::input_status(machine.pc));
        break;
    case 0x3C: {
        std::string_view name = from_ds_dx(machine);
        size_t length = name.find('\0');
        if (length == name.npos)
            return stop_on_dos_buffer(machine);
        give_answer(uc, pcmodel::create_file(machine.pc, std::string(name, 0, length), cx));
        break;
    }
    case 0x3E: give_answer(uc, pcmodel::close_handle(machine.pc, bx)); break;
    case 0x40: {
        // substr cuts without complaint, so a view shorter than CX is the sign of an overrun: DX
        // FFF0h with CX 20h leaves 16 bytes of the 32.
        std::string_view bytes = from_ds_dx(machine).substr(0, cx);
        if (bytes.size() < cx)
            return stop_on_dos_buffer(machine);
        give_answer(uc, pcmodel::write_handle(machine.pc, bx, bytes));
        break;
    }
    case 0x44: {
        if (low(ax) > 0x01)
            return unanswered(machine, 0x21, 0x44);
        bool get = low(ax) == 0x00;
        pcmodel::DosAnswer answer = get ? pcmodel::get_device_word(machine.pc, bx)
                                        : pcmodel::set_device_word(machine.pc, bx, dx);
        give_answer(uc, answer);
        if (get && answer.ok)
            write16(uc, UC_X86_REG_DX, answer.value);
        break;
    }
    case 0x4C: pcmodel::terminate(machine.pc, low(ax)); break;
    default: unanswered(machine, 0x21, high(ax));
    }
}

void answer_mouse(Machine& machine)
{
    uc_engine* uc = machine.uc;
    uint16_t ax = read16(uc, UC_X86_REG_AX);
    switch (ax) {
    case 0x00: {
        pcmodel::MouseReset answer = pcmodel::mouse_reset(machine.pc);
        write16(uc, UC_X86_REG_AX, answer.ax);
        write16(uc, UC_X86_REG_BX, answer.bx);
        break;
    }
    case 0x05: {
        pcmodel::MousePressAnswer answer =
            pcmodel::mouse_press_info(machine.pc, read16(uc, UC_X86_REG_BX));
        write16(uc, UC_X86_REG_AX, answer.buttons);
        write16(uc, UC_X86_REG_BX, answer.count);
        write16(uc, UC_X86_REG_CX, 0);
        write16(uc, UC_X86_REG_DX, 0);
        break;
    }
    case 0x0B: {
        pcmodel::MouseMotionAnswer answer = pcmodel::mouse_motion(machine.pc);
        // Signed counts travel as two's complement: a motion of -3 becomes FFFDh.
        write16(uc, UC_X86_REG_CX, static_cast<uint16_t>(answer.horizontal));
        write16(uc, UC_X86_REG_DX, static_cast<uint16_t>(answer.vertical));
        break;
    }
    default: unanswered(machine, 0x33, low(ax));
    }
}

void on_interrupt(uc_engine*, uint32_t number, void* user)
{
    Machine& machine = *static_cast<Machine*>(user);
    switch (number) {
    case 0x10: answer_video(machine); break;
    case 0x11: write16(machine.uc, UC_X86_REG_AX, pcmodel::equipment_word(machine.pc)); break;
    case 0x21: answer_dos(machine); break;
    case 0x33: answer_mouse(machine); break;
    default: unanswered(machine, static_cast<uint8_t>(number), 0);
    }
    // The model's functions know nothing of Unicorn and just set pc.ending, at an exit or a stall
    // for example. Without this stop the program would run on behind its INT.
    if (machine.pc.ending != Ending::running)
        uc_emu_stop(machine.uc);
}

uint32_t on_in(uc_engine*, uint32_t port, int, void* user)
{
    Machine& machine = *static_cast<Machine*>(user);
    return pcmodel::port_in(machine.pc, static_cast<uint16_t>(port));
}

void on_out(uc_engine*, uint32_t port, int, uint32_t value, void* user)
{
    Machine& machine = *static_cast<Machine*>(user);
    pcmodel::port_out(machine.pc, static_cast<uint16_t>(port), static_cast<uint8_t>(value));
}

void on_code(uc_engine* uc, uint64_t, uint32_t, void* user)
{
    Machine& machine = *static_cast<Machine*>(user);
    uint16_t sp = read16(uc, UC_X86_REG_SP);
    if (sp < machine.report.lowest_sp)
        machine.report.lowest_sp = sp;
    // With a limit of 1000 the first 1000 instructions run; the hook of the next one stops the
    // run, and the report then says 1001.
    if (++machine.report.instructions > machine.instruction_limit)
        stop(machine, Ending::instruction_limit, "instruction limit reached");
}

// The whole access has to fit: two bytes at 100Fh are outside a range of 10h bytes from 1000h, for
// they end at 1011h.
bool inside(uint64_t address, int size, uint32_t start, uint32_t length)
{
    return address >= start && address + size <= start + length;
}

// Writes go to the program's own segment or to text video memory.
void on_write(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user)
{
    Machine& machine = *static_cast<Machine*>(user);
    uint32_t program = pcmodel::psp_segment * 16u;
    if (inside(address, size, program, segment_bytes))
        return;
    if (inside(address, size, pcmodel::monochrome_segment * 16u, 2 * pcmodel::video_size))
        return;
    stop_on_violation(machine, address, "write outside the program's segment and video memory");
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
    // False tells Unicorn not to retry the access, so uc_emu_start returns with an error; by then
    // the ending is recorded and run_executable leaves it alone.
    return false;
}

// A range from 1 to 0, its end below its start, makes Unicorn call the hook for every address. One
// variable takes all the handles because no hook is removed singly; they go with uc_close.
void add_hooks(Machine& machine)
{
    uc_hook hook;
    uint32_t above = pcmodel::psp_segment * 16u + segment_bytes;
    uc_hook_add(machine.uc, &hook, UC_HOOK_INTR, (void*)on_interrupt, &machine, 1, 0);
    uc_hook_add(machine.uc, &hook, UC_HOOK_INSN, (void*)on_in, &machine, 1, 0, UC_X86_INS_IN);
    uc_hook_add(machine.uc, &hook, UC_HOOK_INSN, (void*)on_out, &machine, 1, 0, UC_X86_INS_OUT);
    uc_hook_add(machine.uc, &hook, UC_HOOK_CODE, (void*)on_code, &machine, 1, 0);
    uc_hook_add(machine.uc, &hook, UC_HOOK_MEM_WRITE, (void*)on_write, &machine, 0,
                pcmodel::memory_size - 1);
    uc_hook_add(machine.uc, &hook, UC_HOOK_MEM_READ, (void*)on_read_above, &machine, above,
                above + segment_bytes - 1);
    uc_hook_add(machine.uc, &hook, UC_HOOK_MEM_UNMAPPED, (void*)on_unmapped, &machine, 1, 0);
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
    // uc_emu_start works out IP from its start address and CS, so CS must be in place before it
    // runs.
    write16(uc, UC_X86_REG_CS, entry.cs);
}

// Loads the executable as DOS does, at the prefix segment + 10h, and writes the prefix below it
// (the command tail is left as set).
std::optional<EntryPoint> load_executable(PcState& pc, std::string_view exe)
{
    auto refuse = [&](const char* why) {
        pcmodel::end_run(pc, Ending::crashed, why);
        return std::nullopt;
    };
    // 28 bytes are 14 words, so the header words read below, up to index 12, need no further
    // check.
    if (exe.size() < 28 || exe[0] != 'M' || exe[1] != 'Z')
        return refuse("not an MZ executable");
    uint32_t last_page = header_word(exe, 1), pages = header_word(exe, 2);
    // last_page is the number of bytes used in the last 512-byte page, 0 meaning all of them: 3
    // pages with last_page 100 make 1536 - 412 = 1124 bytes.
    uint32_t file_size = pages * 512 - (last_page ? 512 - last_page : 0);
    uint32_t header_size = header_word(exe, 4) * 16u;
    if (pages == 0 || file_size > exe.size() || header_size > file_size)
        return refuse("header sizes do not fit the file");
    uint32_t image_size = file_size - header_size;
    uint16_t load = pcmodel::psp_segment + 0x10;
    // Rounds the image up to whole paragraphs and adds the minimum the header asks for beyond it:
    // 1000 bytes and 10 more paragraphs make 63 + 10 = 73.
    uint32_t paragraphs = (image_size + 15) / 16 + header_word(exe, 5);
    if (load + paragraphs > top_of_memory)
        return refuse("not enough memory");
    memcpy(pc.memory + load * 16u, exe.data() + header_size, image_size);
    uint32_t table = header_word(exe, 12);
    for (uint32_t i = 0; i < header_word(exe, 3); ++i) {
        uint32_t entry = table + i * 4;
        // The table must lie in the header, which is known to lie inside exe, so both word_at
        // calls stay in range.
        if (entry + 4 > header_size)
            return refuse("relocation outside the header");
        uint16_t offset = word_at(exe, entry);
        uint16_t segment = word_at(exe, entry + 2);
        uint32_t at = ((load + segment) * 16u + offset) & (pcmodel::memory_size - 1);
        // The linker wrote this word as if the program were loaded at segment 0: with load 1000h,
        // 0012h becomes 1012h.
        write_word(pc, at, static_cast<uint16_t>((pc.memory[at] | pc.memory[at + 1] << 8) + load));
    }
    write_prefix(pc);
    return EntryPoint{static_cast<uint16_t>(header_word(exe, 11) + load), header_word(exe, 10),
                      static_cast<uint16_t>(header_word(exe, 7) + load), header_word(exe, 8)};
}

}  // namespace

RunReport run_executable(PcState& pc, std::string_view exe, uint64_t instruction_limit,
                         const WaitHandler& on_wait)
{
    // Loading comes first, so a refused file leaves no engine to close; its report stays at 0
    // instructions and the reason is in pc.message.
    std::optional<EntryPoint> entry = load_executable(pc, exe);
    if (!entry)
        return {};
    uc_engine* uc = nullptr;
    if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK) {
        pcmodel::end_run(pc, Ending::crashed, "no emulator");
        return {};
    }
    // No copy is made: pc.memory has to stay where it is until uc_close.
    uc_mem_map_ptr(uc, 0, pcmodel::memory_size, UC_PROT_ALL, pc.memory);
    Machine machine{pc, uc, instruction_limit, {}, on_wait};
    add_hooks(machine);
    set_registers(uc, *entry);
    // The end address is one the CPU does not reach, and the zeros set neither a time nor an
    // instruction limit; on_code does the counting.
    uc_err err = uc_emu_start(uc, entry->cs * 16u + entry->ip, UINT64_MAX, 0, 0);
    // Still running means that no hook ended the run: the CPU stopped by itself, at an invalid
    // instruction for example.
    if (pc.ending == Ending::running)
        pcmodel::end_run(pc, Ending::crashed,
                         err != UC_ERR_OK ? uc_strerror(err) : "emulation stopped");
    uc_close(uc);
    return machine.report;
}

}  // namespace emulator
