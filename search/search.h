// Finding text in the document's lines, and marking the match on screen.
#ifndef KEVRO_SEARCH_H
#define KEVRO_SEARCH_H

#include <stdint.h>

#include "viewer/viewer.h"

struct SearchState {
    uint16_t search_from;
    uint16_t search_end;
    uint16_t search_start;
    uint8_t wrap_pending;
    InputField<12> pattern;  // the find prompt's field
    uint8_t match_column;
    uint8_t match_row;
    uint8_t highlight_on;
    uint8_t marker_search;
    uint8_t highlight_column;
};

extern SearchState search_state;

inline InputField<12>& find_field()
{
    return search_state.pattern;
}

struct SearchResult {
    uint16_t line;
    bool found;
};

void set_search_range();
void prepare_marker_search(uint8_t marker);
void fold_pattern();
SearchResult search_lines();
void clear_match_state();

void compute_highlight_column();
uint16_t locate_match_row();
void highlight_match();

#endif
