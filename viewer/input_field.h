// What the reader types at a prompt on the bar row.
#ifndef KEVRO_VIEWER_INPUT_FIELD_H
#define KEVRO_VIEWER_INPUT_FIELD_H

#include <stdint.h>

struct InputField {
    uint8_t max_length;
    uint8_t lowest;  // the range of the characters that it accepts
    uint8_t highest;
    uint8_t length = 0;
    char buffer[12] = {};  // room for the longest field, the find prompt's
};

// Reads and echoes a new entry. True when ESC ended it.
bool read_field(InputField& field);

#endif
