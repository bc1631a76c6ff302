// Turns what a terminal sends (keys as xterm and the Linux console encode
// them, and xterm's SGR mouse reports) into the input a DOS program sees:
// key bytes as DOS delivers them (a character, or 00h and a scan code),
// mouse button presses and vertical motion counts.
#ifndef KEVRO_TERMINAL_INPUT_DECODER_H
#define KEVRO_TERMINAL_INPUT_DECODER_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "pc/pc_model.h"

namespace terminal {

struct TerminalEvent {
    enum class Kind : uint8_t {
        ignored,       // a sequence with no DOS meaning
        character,     // code: the byte
        extended_key,  // code: the scan code DOS gives after 00h
        left_down,
        left_up,
        right_down,
        wheel_up,
        wheel_down,
        pointer_moved,
    };
    Kind kind;
    uint8_t code;
    int16_t row;  // mouse events: the pointer's text row, from 0
};

// Decodes the event at the start of bytes and returns how many bytes it
// took. Returns 0 when bytes end inside an escape sequence and more may
// still come; with input_paused set, such an ESC is the ESC key.
size_t decode_event(const uint8_t* bytes, size_t length, bool input_paused, TerminalEvent& event);

// Vertical mouse counts for one text row of pointer motion and one notch
// of the wheel: more than the 10 counts the viewer moves a line for.
constexpr int16_t counts_per_row = 16;

// Mouse events carry positions; DOS wants motion. Remembers the row.
class MouseTracker {
public:
    // Appends the DOS input for the events (none for ignored ones). A left
    // press is held unless its release follows in the same batch.
    void translate(const std::vector<TerminalEvent>& events,
                   std::vector<pcmodel::ScriptInput>& inputs);

private:
    void follow_pointer(int16_t row, std::vector<pcmodel::ScriptInput>& inputs);

    int16_t row_ = -1;
};

// True when a left press has no release later in the batch, so its
// release may still be on its way.
bool left_press_open(const std::vector<TerminalEvent>& events);

// The command tail that DOS gives a program started with these arguments: a blank before each.
std::string command_tail(const std::vector<std::string>& arguments);

}  // namespace terminal

#endif
