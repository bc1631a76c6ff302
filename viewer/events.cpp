// The event reader: polls the keyboard and the mouse, and gives each gesture the code of a key.
#include "platform/platform.h"
#include "viewer/viewer.h"

constexpr uint8_t mouse_interrupt = 0x33;
constexpr uint8_t iret_instruction = 0xCF;
constexpr int16_t ignored_motion = 10;  // counts between two polls, up or down

static bool mouse_driver_installed()
{
    FarAddress handler = interrupt_vector(mouse_interrupt);
    return (handler.segment || handler.offset) && peek_byte(handler) != iret_instruction;
}

void init_mouse()
{
    if (!mouse_driver_installed() || mouse_reset() != mouse_present)
        return;
    viewer.has_mouse = true;
    mouse_vertical_motion();  // motion counts from now on
}

static KeyEvent read_key_event()
{
    uint8_t code = dos_read_key();
    if (code == code_extended)
        return {dos_read_key(), extended_key};
    return {code, character_key};
}

KeyEvent read_event()
{
    while (dos_input_status() != key_waiting) {
        if (!viewer.has_mouse)
            continue;
        MousePress left = mouse_press_info(left_button);
        if (left.count > 0)
            return {left.buttons & left_button_down ? scan_up : scan_page_down, extended_key};
        if (mouse_press_info(right_button).count != 0)
            return {code_escape, extended_key};
        int16_t motion = mouse_vertical_motion();
        if (motion > ignored_motion)
            return {scan_down, extended_key};
        if (motion < -ignored_motion)
            return {scan_up, extended_key};
    }
    return read_key_event();
}
