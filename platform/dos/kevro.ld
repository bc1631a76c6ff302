/* The viewer's image: loaded at offset 100h of its segment, the entry stub
   and settings block first, then code, constants and variables. The
   document follows right behind the last byte. Linked as ELF, which tools can
   read, then copied out as the flat image. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(image_entry)

SECTIONS
{
    kevro_command_tail = 0x80;
    . = 0x100;
    .image : {
        KEEP(*(.entry))
        kevro_settings = .;
        KEEP(*(.settings))
        *(.text .text.*)
        *(.rodata .rodata.*)
        *(.data .data.*)
        kevro_document = .;
    }
    /* Every variable must be stored in the image with its initial value,
       and nothing runs before run_viewer. */
    .bss : { *(.bss .bss.*) *(COMMON) }
    .init : { *(.init_array* .ctors* .fini_array* .dtors*) }
    /* Tables of position-independent code: the viewer has none. */
    .got : { *(.got .got.plt .igot.plt .plt .iplt .rel.*) }
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}

ASSERT(kevro_settings == 0x103, "settings block must start at 103h")
ASSERT(SIZEOF(.bss) == 0, "uninitialised data (.bss) in the viewer")
ASSERT(SIZEOF(.init) == 0, "static constructors or destructors in the viewer")
ASSERT(SIZEOF(.got) == 0, "position-independent code in the viewer")
