# HOLD.COM: waits for a key and ends, leaving the screen as it was.
        .code16
        .text
        .globl _start
_start:
        xorb %ah, %ah
        int $0x16
        movw $0x4C00, %ax
        int $0x21
