# The image's first three bytes, a jump over the settings block, and the start
# code that sets the registers up as the C++ code expects them.
        .code16
        .section .entry, "ax"
        .globl  image_entry
image_entry:
        jmp     start_code

        .text
start_code:
        cld
        pushw   %cs
        popw    %ds
        pushw   %cs
        popw    %es
        movzwl  %sp, %esp               # the C++ code addresses the stack by ESP
        jmp     run_viewer

        .section .note.GNU-stack, "", @progbits
