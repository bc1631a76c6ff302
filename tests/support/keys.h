// The reader's keys and mouse gestures, by name.
#ifndef KEVRO_TESTS_SUPPORT_KEYS_H
#define KEVRO_TESTS_SUPPORT_KEYS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "pc/pc_model.h"

namespace harness {

// Inputs that arrive together, when the program next waits.
struct Step {
    std::vector<pcmodel::ScriptInput> inputs;
};

Step key(uint8_t character);
Step keys(const std::string& text);  // every byte of text, typed ahead
Step extended(uint8_t scan_code);    // 00h, then the scan code
Step left_press(bool held = false);  // held: still down when the program looks
Step right_press();
Step motion(int16_t vertical);  // counts, positive downward
Step motion_x(int16_t horizontal);
Step together(const std::vector<Step>& steps);
Step times(int count, const Step& step);

inline const Step ctrl_c = key(0x03);
inline const Step backspace = key(0x08);
inline const Step enter = key(0x0D);
inline const Step escape = key(0x1B);
inline const Step space = key(' ');
inline const Step f1 = extended(0x3B);
inline const Step f2 = extended(0x3C);
inline const Step f3 = extended(0x3D);
inline const Step f5 = extended(0x3F);
inline const Step f7 = extended(0x41);
inline const Step f8 = extended(0x42);
inline const Step alt_f = extended(0x21);
inline const Step alt_h = extended(0x23);
inline const Step home = extended(0x47);
inline const Step up = extended(0x48);
inline const Step page_up = extended(0x49);
inline const Step end_key = extended(0x4F);
inline const Step down = extended(0x50);
inline const Step page_down = extended(0x51);
// Their scan codes are the codes of "Y" and "y".
inline const Step shift_f6 = extended(0x59);
inline const Step alt_2 = extended(0x79);

// Help, find, repeat, next chapter, page 7, save, print, End, the mouse, and quit.
inline const std::vector<Step> every_command = {
    f1,       escape,           f7,         keys("river\r"), key('r'), f2,
    key('7'), keys("7\r"),      alt_f,      key('y'),        alt_h,    key('y'),
    end_key,  left_press(true), motion(30), escape};

}  // namespace harness

#endif
