/* The flat image of the viewer: loaded at offset 100h of its segment, the
   entry stub and settings block first, then code, constants and variables.
   The document follows right behind the last byte. */
OUTPUT_FORMAT(binary)
OUTPUT_ARCH(i386)
ENTRY(image_entry)

SECTIONS
{
    . = 0x100;
    .image : {
        KEEP(*(.entry))
        *(.text .text.*)
        *(.rodata .rodata.*)
        *(.data .data.*)
        kevro_document_start = .;
    }
    /* Every variable must be stored in the image with its initial value,
       and nothing runs before run_viewer. */
    .bss : { *(.bss .bss.*) *(COMMON) }
    .init : { *(.init_array* .ctors* .fini_array* .dtors*) }
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}

ASSERT(image_settings_block == 0x103, "settings block must start at 103h")
ASSERT(SIZEOF(.bss) == 0, "uninitialised data (.bss) in the viewer")
ASSERT(SIZEOF(.init) == 0, "static constructors or destructors in the viewer")
