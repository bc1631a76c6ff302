// What a search looks for, which lines it has left to scan, and where it last hit.
#ifndef KEVRO_SEARCH_STATE_H
#define KEVRO_SEARCH_STATE_H

#include <stdint.h>

#include "viewer/input_field.h"

struct SearchState {
    uint16_t search_from = 0;   // the line before the next pass; after a hit, the hit's line
    uint16_t search_end = 0;    // a pass stops before this line
    uint16_t search_start = 0;  // where the search was set up, and so the end of the wrap pass
    bool wrap_pending = false;
    InputField pattern = {sizeof pattern.buffer, ' ', 0x7F};
    uint8_t match_column = 0;  // a byte index in the stored line
    uint8_t match_row = 0;
    bool highlight_on = false;
    bool marker_search = false;
    uint8_t highlight_column = 0;  // match_column as a screen column
};

extern SearchState search_state;

// The find prompt types straight into the pattern.
static constexpr InputField& find_field = search_state.pattern;

#endif
