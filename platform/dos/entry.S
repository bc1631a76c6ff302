# The first bytes of the image: the entry jump at 100h, the settings block
# at 103h-129h with the shipped values, then the start code that sets up the
# segment registers and the stack pointer for the C++ code.
        .code16
        .section .entry, "ax"
        .globl  image_entry
image_entry:
        .byte   0xE9                    # jmp near start_code
        .word   start_code - (. + 2)

        .globl  image_settings_block
image_settings_block:
        .word   0                       # line_count, patched by the builder
        .byte   0x1F                    # text_attribute
        .byte   0x4E                    # bar_attribute
        .byte   0x20, 0xE0              # colour codes: attribute, code byte
        .byte   0x50, 0xE1
        .byte   0x07, 0xE2
        .fill   18, 1, 0
        .ascii  "KEVRO.TXT"             # source_name
        .word   0                       # export_handle

start_code:
        cld
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movzwl  %sp, %esp               # the C++ code addresses the stack by ESP
        calll   run_viewer

        .section .note.GNU-stack, "", @progbits
