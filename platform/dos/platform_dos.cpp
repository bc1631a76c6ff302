// The machine services in real mode: one software interrupt or one port or
// memory access per function. The program runs in one segment with
// DS = ES = SS = CS; far accesses load ES and give it back.
#include "platform/platform.h"

#include <stddef.h>

// --- DOS (INT 21h) -------------------------------------------------------

static uint8_t dos_call_al(uint16_t ax)
{
    asm volatile("int $0x21" : "+a"(ax) : : "memory");
    return static_cast<uint8_t>(ax);
}

uint8_t dos_input_status()
{
    return dos_call_al(0x0B00);
}
uint8_t dos_read_key()
{
    return dos_call_al(0x0700);
}
uint8_t dos_read_key_checked()
{
    return dos_call_al(0x0800);
}

void dos_put_char(uint8_t ch)
{
    uint16_t ax = 0x0200;
    asm volatile("int $0x21" : "+a"(ax) : "d"(ch) : "memory");
}

bool dos_write(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t* written)
{
    uint16_t ax = 0x4000;
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(failed)
                 : "b"(handle), "c"(count), "d"(data)
                 : "memory");
    *written = ax;
    return !failed;
}

bool dos_create(const uint8_t* name, uint16_t* handle)
{
    uint16_t ax = 0x3C00;
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(failed)
                 : "c"(static_cast<uint16_t>(0)), "d"(name)
                 : "memory");
    *handle = ax;
    return !failed;
}

void dos_close(uint16_t handle)
{
    uint16_t ax = 0x3E00;
    asm volatile("int $0x21" : "+a"(ax) : "b"(handle) : "memory");
}

void dos_exit(uint8_t code)
{
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | code)));
    __builtin_unreachable();
}

// --- BIOS video (INT 10h), equipment list (INT 11h) ----------------------

void bios_set_cursor_shape(uint8_t start, uint8_t end)
{
    uint16_t ax = 0x0100;
    asm volatile("int $0x10" : "+a"(ax) : "c"(static_cast<uint16_t>(start << 8 | end)));
}

void bios_set_cursor(uint8_t row, uint8_t column)
{
    uint16_t ax = 0x0200;
    asm volatile("int $0x10"
                 : "+a"(ax)
                 : "b"(static_cast<uint16_t>(0)), "d"(static_cast<uint16_t>(row << 8 | column)));
}

BiosCursor bios_read_cursor()
{
    uint16_t ax = 0x0300, shape, position;
    asm volatile("int $0x10"
                 : "+a"(ax), "=c"(shape), "=d"(position)
                 : "b"(static_cast<uint16_t>(0)));
    BiosCursor cursor = {static_cast<uint8_t>(position >> 8), static_cast<uint8_t>(position),
                         static_cast<uint8_t>(shape >> 8), static_cast<uint8_t>(shape)};
    return cursor;
}

// Some BIOSes lose BP in the scroll service.
void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right)
{
    uint16_t ax = 0x0600 | lines;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax)
                 : "b"(static_cast<uint16_t>(attribute << 8)),
                   "c"(static_cast<uint16_t>(top << 8 | left)),
                   "d"(static_cast<uint16_t>(bottom << 8 | right)));
}

void bios_write_char_attr(uint8_t ch, uint8_t attribute, uint16_t count)
{
    uint16_t ax = 0x0900 | ch;
    asm volatile("int $0x10" : "+a"(ax) : "b"(static_cast<uint16_t>(attribute)), "c"(count));
}

void bios_write_char(uint8_t ch, uint16_t count)
{
    uint16_t ax = 0x0A00 | ch;
    asm volatile("int $0x10" : "+a"(ax) : "b"(static_cast<uint16_t>(0)), "c"(count));
}

void bios_set_border(uint8_t colour)
{
    uint16_t ax = 0x0B00;
    asm volatile("int $0x10" : "+a"(ax) : "b"(static_cast<uint16_t>(colour)));
}

uint16_t bios_ega_info()
{
    uint16_t ax = 0x1200, bx = 0x0010, cx;
    asm volatile("int $0x10" : "+a"(ax), "+b"(bx), "=c"(cx));
    return bx;
}

uint16_t bios_equipment()
{
    uint16_t ax;
    asm volatile("int $0x11" : "=a"(ax));
    return ax;
}

// --- Mouse driver (INT 33h) ----------------------------------------------

uint16_t mouse_reset()
{
    uint16_t ax = 0x0000, bx;
    asm volatile("int $0x33" : "+a"(ax), "=b"(bx));
    return ax;
}

MousePress mouse_press_info(uint16_t button)
{
    uint16_t ax = 0x0005, bx = button, cx, dx;
    asm volatile("int $0x33" : "+a"(ax), "+b"(bx), "=c"(cx), "=d"(dx));
    MousePress press = {ax, bx};
    return press;
}

MouseMotion mouse_read_motion()
{
    uint16_t ax = 0x000B, cx, dx;
    asm volatile("int $0x33" : "+a"(ax), "=c"(cx), "=d"(dx));
    MouseMotion motion = {static_cast<int16_t>(cx), static_cast<int16_t>(dx)};
    return motion;
}

// --- Ports, memory outside the program's segment --------------------------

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

uint8_t peek_byte(uint16_t segment, uint16_t offset)
{
    uint8_t value;
    asm volatile("pushw %%es\n\tmovw %1, %%es\n\tmovb %%es:(%%bx), %0\n\t"
                 "popw %%es"
                 : "=q"(value)
                 : "r"(segment), "b"(offset));
    return value;
}

uint16_t peek_word(uint16_t segment, uint16_t offset)
{
    uint16_t value;
    asm volatile("pushw %%es\n\tmovw %1, %%es\n\tmovw %%es:(%%bx), %0\n\t"
                 "popw %%es"
                 : "=r"(value)
                 : "r"(segment), "b"(offset));
    return value;
}

void video_write_cell(uint16_t segment, uint16_t offset, uint8_t ch, uint8_t attribute)
{
    asm volatile("pushw %%es\n\tmovw %0, %%es\n\tmovw %2, %%es:(%%bx)\n\t"
                 "popw %%es"
                 :
                 : "r"(segment), "b"(offset), "r"(static_cast<uint16_t>(attribute << 8 | ch))
                 : "memory");
}

void video_write_byte(uint16_t segment, uint16_t offset, uint8_t value)
{
    asm volatile("pushw %%es\n\tmovw %0, %%es\n\tmovb %2, %%es:(%%bx)\n\t"
                 "popw %%es"
                 :
                 : "r"(segment), "b"(offset), "q"(value)
                 : "memory");
}

void video_fill(uint16_t segment, uint16_t offset, uint8_t ch, uint8_t attribute, uint16_t count)
{
    asm volatile("pushw %%es\n\tmovw %2, %%es\n\trep stosw\n\tpopw %%es"
                 : "+D"(offset), "+c"(count)
                 : "r"(segment), "a"(static_cast<uint16_t>(attribute << 8 | ch))
                 : "memory");
}

// --- The program's own segment --------------------------------------------

extern "C" const uint8_t kevro_document_start[];

uint8_t* prefix_command_tail()
{
    return reinterpret_cast<uint8_t*>(0x80);
}

const uint8_t* image_settings()
{
    return reinterpret_cast<const uint8_t*>(0x103);
}

const uint8_t* image_document()
{
    return kevro_document_start;
}

// --- What the compiler may call on its own ---------------------------------

extern "C" {

void* memcpy(void* dest, const void* src, size_t n)
{
    void* d = dest;
    asm volatile("rep movsb" : "+D"(d), "+S"(src), "+c"(n) : : "memory");
    return dest;
}

void* memmove(void* dest, const void* src, size_t n)
{
    if (dest <= src)
        return memcpy(dest, src, n);
    void* d = static_cast<uint8_t*>(dest) + n - 1;
    src = static_cast<const uint8_t*>(src) + n - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(src), "+c"(n) : : "memory");
    return dest;
}

void* memset(void* dest, int value, size_t n)
{
    void* d = dest;
    asm volatile("rep stosb" : "+D"(d), "+c"(n) : "a"(value) : "memory");
    return dest;
}

int memcmp(const void* a, const void* b, size_t n)
{
    const uint8_t* x = static_cast<const uint8_t*>(a);
    const uint8_t* y = static_cast<const uint8_t*>(b);
    for (; n; --n, ++x, ++y)
        if (*x != *y)
            return *x - *y;
    return 0;
}
}
