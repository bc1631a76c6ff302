// A keystroke, or a mouse gesture that has been given the code of a key.
#ifndef KEVRO_VIEWER_KEY_EVENT_H
#define KEVRO_VIEWER_KEY_EVENT_H

#include <stdint.h>

enum KeyKind : uint8_t { extended_key, character_key };

// Characters.
constexpr uint8_t code_extended = 0x00;  // DOS delivers a scan code behind it
constexpr uint8_t code_backspace = 0x08;
constexpr uint8_t code_enter = 0x0D;
constexpr uint8_t code_escape = 0x1B;

// Extended keys.
constexpr uint8_t scan_alt_f = 0x21;
constexpr uint8_t scan_alt_h = 0x23;
constexpr uint8_t scan_f1 = 0x3B;
constexpr uint8_t scan_f2 = 0x3C;
constexpr uint8_t scan_f3 = 0x3D;
constexpr uint8_t scan_f7 = 0x41;
constexpr uint8_t scan_f8 = 0x42;
constexpr uint8_t scan_home = 0x47;
constexpr uint8_t scan_up = 0x48;
constexpr uint8_t scan_page_up = 0x49;
constexpr uint8_t scan_end = 0x4F;
constexpr uint8_t scan_down = 0x50;
constexpr uint8_t scan_page_down = 0x51;

struct KeyEvent {
    uint8_t code;
    KeyKind kind;
};

// An event that neither quits nor moves.
constexpr KeyEvent neutral_event = {0x00, extended_key};

#endif
