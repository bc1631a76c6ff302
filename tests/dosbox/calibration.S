# CALIB.COM: shows every glyph and colour of the text mode for one
# screenshot, waits for a key, then leaves a blank screen with the cursor
# at the top left in its usual shape for the program that runs next.
#
# The screen (screen_decoder.cpp reads it the same way):
#   rows 0-3     characters 00h-FFh, 64 to a row, in attribute 07h
#   row 5        full blocks (DBh) in foregrounds 0-15 on black
#   row 6        blanks (20h) in backgrounds 0-15
#   rows 8-24    cell n: character n mod 256, attribute (n / 4) mod 128
#   elsewhere    blanks in attribute 07h
        .code16
        .text
        .globl  _start
_start:
        movw    $0x2000, %cx            # no cursor in the screenshot
        movb    $0x01, %ah
        int     $0x10
        movw    $0xB800, %ax
        movw    %ax, %es

        xorw    %di, %di                # everything blank first
        movw    $0x0720, %ax
        movw    $2000, %cx
        rep stosw

        xorw    %di, %di                # the character set
        xorw    %bx, %bx
1:      movb    %bl, %al
        movb    $0x07, %ah
        stosw
        incw    %bx
        testb   $0x3F, %bl
        jnz     2f
        addw    $32, %di                # the rest of the row stays blank
2:      cmpw    $256, %bx
        jne     1b

        movw    $5*160, %di             # the foregrounds
        xorw    %bx, %bx
3:      movb    $0xDB, %al
        movb    %bl, %ah
        stosw
        incw    %bx
        cmpw    $16, %bx
        jne     3b

        movw    $6*160, %di             # the backgrounds
        xorw    %bx, %bx
4:      movb    $0x20, %al
        movb    %bl, %ah
        shlb    $4, %ah
        stosw
        incw    %bx
        cmpw    $16, %bx
        jne     4b

        movw    $8*160, %di             # mixed cells
        movw    $8*80, %bx
5:      movb    %bl, %al
        movw    %bx, %dx
        shrw    $2, %dx
        movb    %dl, %ah
        andb    $0x7F, %ah
        stosw
        incw    %bx
        cmpw    $2000, %bx
        jne     5b

        movw    $0x3D8, %dx             # blink off, as the viewer asks
        movb    $0x09, %al
        outb    %al, %dx

        xorb    %ah, %ah                # wait for a key
        int     $0x16

        xorw    %di, %di                # hand over a blank screen
        movw    $0x0720, %ax
        movw    $2000, %cx
        rep stosw
        movb    $0x02, %ah
        xorb    %bh, %bh
        xorw    %dx, %dx
        int     $0x10
        movw    $0x0607, %cx
        movb    $0x01, %ah
        int     $0x10
        movw    $0x4C00, %ax
        int     $0x21
