#include "viewer/viewer.h"

#include "platform/platform.h"

KeyEvent read_event()
{
    for (;;) {
        if (dos_input_status() == 0xFF) {
            uint8_t byte = dos_read_key();
            if (byte) {
                KeyEvent character = {byte, character_key};
                return character;
            }
            KeyEvent extended = {dos_read_key(), extended_key};
            return extended;
        }
        if (!viewer.has_mouse)
            continue;
        MousePress left = mouse_press_info(0);
        if (static_cast<int16_t>(left.count) > 0) {
            KeyEvent press = {(left.buttons & 1) ? scan_up : scan_page_down, extended_key};
            return press;
        }
        if (mouse_press_info(1).count != 0) {
            KeyEvent quit = {code_escape, extended_key};
            return quit;
        }
        int16_t vertical = mouse_read_motion().vertical;
        if (vertical > 10 || vertical < -10) {
            KeyEvent motion = {vertical > 10 ? scan_down : scan_up, extended_key};
            return motion;
        }
    }
}
