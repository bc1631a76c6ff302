// The machine services in real mode: one software interrupt or one port or memory access for each
// function. The program runs in one segment, DS = ES = SS = CS; FS reaches every other one.
//
// The function number is loaded inside each asm statement: the compiler takes a 32-bit move for the
// shortest, and in real mode that is six bytes where two do.
#include "platform/platform.h"

// Each wrapper loads the registers its service expects, issues the interrupt or port instruction
// and returns the result as a plain value. Where a DOS call's carry flag is examined, failure
// becomes 0, false or no_handle, so no DOS error code reaches the caller. The functions share one
// piece of state, the FS register: the single-cell video writers and the fill use whatever segment
// it last received. interrupt_vector and peek_byte load FS too, so video_select has to be called
// again after either of them before the next video write.
static uint16_t word(uint8_t high, uint8_t low)
{
    return high << 8 | low;
}

// --- DOS ---

template <uint8_t Function>
static uint8_t dos_input()
{
    uint8_t answer;
    // The "i" constraint needs a compile-time constant, which is why the function number is a
    // template argument. The answer comes back in AL.
    asm volatile("movb %1, %%ah; int $0x21" : "=a"(answer) : "i"(Function));
    return answer;
}

uint8_t dos_input_status()
{
    return dos_input<0x0B>();
}

uint8_t dos_read_key()
{
    return dos_input<0x07>();
}

uint8_t dos_read_key_checked()
{
    return dos_input<0x08>();
}

void dos_put_char(uint8_t character)
{
    asm volatile("movb $0x02, %%ah; int $0x21" : : "d"(character) : "eax");
}

uint16_t dos_write(uint16_t handle, const char* bytes, uint16_t count)
{
    uint16_t written;
    // With carry set AX holds an error code, which is cleared so that it can't pass for a count. A
    // full disk gives a short count without carry. The memory clobber makes the compiler store the
    // buffer's bytes before DOS reads them.
    asm volatile("movb $0x40, %%ah; int $0x21; jnc 1f; xorw %%ax, %%ax; 1:"
                 : "=a"(written)
                 : "b"(handle), "c"(count), "d"(bytes)
                 : "memory");
    return written;
}

uint16_t dos_create(const char* name)
{
    constexpr uint16_t normal_file = 0;
    uint16_t handle;
    bool failed;
    // The carry flag is taken as an output of the statement itself, since later instructions would
    // change it. On failure AX is an error code, not a handle. The name must end in a zero byte.
    asm volatile("movb $0x3C, %%ah; int $0x21"
                 : "=a"(handle), "=@ccc"(failed)
                 : "c"(normal_file), "d"(name)
                 : "memory");
    return failed ? no_handle : handle;
}

bool dos_close(uint16_t handle)
{
    bool closed;
    asm volatile("movb $0x3E, %%ah; int $0x21" : "=@ccnc"(closed) : "b"(handle) : "eax");
    return closed;
}

uint8_t dos_device_mode(uint16_t handle)
{
    uint8_t mode;
    bool failed;
    // The device word arrives in DX and only DL is kept. The 0 for a refused call has mode_device
    // clear, so such a handle looks like a file.
    asm volatile("movw $0x4400, %%ax; int $0x21"
                 : "=d"(mode), "=@ccc"(failed)
                 : "b"(handle)
                 : "eax");
    return failed ? 0 : mode;
}

void dos_set_device_mode(uint16_t handle, uint8_t mode)
{
    // DOS wants DH zero in this call. As that alters DX, mode is an in-out operand.
    asm volatile("movb $0, %%dh; movw $0x4401, %%ax; int $0x21" : "+d"(mode) : "b"(handle) : "eax");
}

void dos_exit(uint8_t status)
{
    asm volatile("movb $0x4C, %%ah; int $0x21" : : "a"(status));
    __builtin_unreachable();
}

// --- BIOS ---

void bios_set_cursor_shape(uint8_t start, uint8_t end)
{
    // CH takes the start line and CL the end line: 6 and 7 give CX = 0607h.
    asm volatile("movb %%al, %%ch; movb $0x01, %%ah; int $0x10" : "+a"(start), "+c"(end));
}

void bios_set_cursor(uint8_t row, uint8_t column)
{
    asm volatile("movb %%al, %%dh; movb $0, %%bh; movb $0x02, %%ah; int $0x10"
                 : "+a"(row), "+d"(column)
                 :
                 : "ebx");
}

BiosCursor bios_read_cursor()
{
    uint16_t shape, position;
    asm volatile("movb $0, %%bh; movb $0x03, %%ah; int $0x10"
                 : "=c"(shape), "=d"(position)
                 :
                 : "eax", "ebx");
    // The high bytes hold row and start line: a position of 184Fh is row 24, column 79.
    return {uint8_t(position >> 8), uint8_t(position), uint8_t(shape >> 8), uint8_t(shape)};
}

// Some BIOSes lose BP in this service.
void bios_clear_window(uint8_t bottom, uint8_t right, uint8_t attribute)
{
    // AL = 0 blanks the whole window instead of scrolling it, and CX = 0 is its top left corner.
    // For bottom 24 and right 79, DX is 184Fh. The attribute has to move to BH.
    asm volatile("movb %%bl, %%bh; xorw %%cx, %%cx; movw $0x0600, %%ax;"
                 "pushw %%bp; int $0x10; popw %%bp"
                 : "+b"(attribute)
                 : "d"(word(bottom, right))
                 : "eax", "ecx");
}

void bios_write_char_attr(uint8_t character, uint8_t attribute)
{
    // CX is a repeat count, so 1 writes a single cell.
    asm volatile("movb $0, %%bh; movw $1, %%cx; movb $0x09, %%ah; int $0x10"
                 : "+a"(character), "+b"(attribute)
                 :
                 : "ecx");
}

void bios_write_char(uint8_t character)
{
    asm volatile("movb $0, %%bh; movw $1, %%cx; movb $0x0A, %%ah; int $0x10"
                 : "+a"(character)
                 :
                 : "ebx", "ecx");
}

void bios_set_border(uint8_t colour)
{
    // BH = 0 selects the border colour; another value would address the palette.
    asm volatile("movb $0, %%bh; movb $0x0B, %%ah; int $0x10" : "+b"(colour) : : "eax");
}

uint16_t bios_ega_info()
{
    uint16_t info = ega_info_request;
    asm volatile("movb $0x12, %%ah; int $0x10" : "+b"(info) : : "eax", "ecx");
    return info;
}

uint16_t bios_equipment()
{
    uint16_t equipment;
    asm volatile("int $0x11" : "=a"(equipment));
    return equipment;
}

// --- Mouse driver ---

uint16_t mouse_reset()
{
    uint16_t answer;
    // The driver also returns its number of buttons in BX, hence the clobber.
    asm volatile("xorw %%ax, %%ax; int $0x33" : "=a"(answer) : : "ebx");
    return answer;
}

MousePress mouse_press_info(uint16_t button)
{
    MousePress press;
    // BX carries the button in and the count out. CX and DX return the position of the last press,
    // which is dropped.
    asm volatile("movw $0x05, %%ax; int $0x33"
                 : "=a"(press.buttons), "=b"(press.count)
                 : "b"(button)
                 : "ecx", "edx");
    return press;
}

int16_t mouse_vertical_motion()
{
    int16_t counts;
    asm volatile("movw $0x0B, %%ax; int $0x33" : "=d"(counts) : : "eax", "ecx");
    return counts;
}

// --- Ports and far memory ---

uint8_t port_in(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "d"(port));
    return value;
}

void port_out(uint16_t port, uint8_t value)
{
    asm volatile("outb %0, %1" : : "a"(value), "d"(port));
}

static void set_fs(uint16_t segment)
{
    // The compiler doesn't track FS; only the order of the volatile statements ties this load to
    // the accesses that rely on it.
    asm volatile("movw %0, %%fs" : : "rm"(segment));
}

FarAddress interrupt_vector(uint8_t interrupt)
{
    FarAddress handler;
    set_fs(0);
    // The vector table starts at 0:0 with four bytes per entry, offset first: interrupt 33h is
    // read at CCh and CEh. The early clobber keeps the first result out of BX, which the second
    // load still needs.
    asm volatile("movw %%fs:(%%bx), %0; movw %%fs:2(%%bx), %1"
                 : "=&r"(handler.offset), "=r"(handler.segment)
                 : "b"(interrupt * sizeof handler));
    return handler;
}

uint8_t peek_byte(FarAddress address)
{
    uint8_t value;
    set_fs(address.segment);
    asm volatile("movb %%fs:(%%bx), %0" : "=q"(value) : "b"(address.offset));
    return value;
}

void video_select(uint16_t segment)
{
    set_fs(segment);
}

void video_write_cell(uint16_t offset, uint8_t character, uint8_t attribute)
{
    // The word store puts AL first, so 'A' with attribute 07h is AX = 0741h and lands as 41h, 07h.
    // The early clobber keeps the attribute out of AX, which already holds the character.
    asm volatile("movb %2, %%ah; movw %%ax, %%fs:(%%di)"
                 : "+&a"(character)
                 : "D"(offset), "qm"(attribute));
}

void video_write_attribute(uint16_t offset, uint8_t attribute)
{
    asm volatile("movb %1, %%fs:1(%%di)" : : "D"(offset), "q"(attribute));
}

// A string store goes through ES and no other segment register.
void video_fill(uint16_t offset, uint16_t cells, uint8_t character, uint8_t attribute)
{
    // The attribute is read before the pushes, because its operand may be addressed relative to
    // the stack pointer. DI is restored as the compiler takes an input for unchanged, and ES
    // because the rest of the program expects it to equal DS. Zero cells store nothing.
    asm volatile("movb %3, %%ah; pushw %%di; pushw %%es; pushw %%fs; popw %%es;"
                 "rep stosw; popw %%es; popw %%di"
                 : "+&c"(cells), "+&a"(character)
                 : "D"(offset), "qm"(attribute));
}

// --- The program's own segment ---

// Placed by the linker script.
extern "C" char kevro_command_tail[];
extern "C" const char kevro_settings[];
extern "C" const char kevro_document[];

void* prefix_command_tail()
{
    return kevro_command_tail;
}

const void* image_settings()
{
    return kevro_settings;
}

const void* image_document()
{
    return kevro_document;
}
