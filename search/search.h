// Finding text in the document's lines, and marking the match on screen.
#ifndef KEVRO_SEARCH_SEARCH_H
#define KEVRO_SEARCH_SEARCH_H

#include <stdint.h>

#include "search/state.h"

// Setting a search up: one of the first two, then the range.
void fold_pattern();
void prepare_marker_search(uint8_t marker);
void set_search_range();

// Runs or repeats the search. Returns the line to paint from; after a hit highlight_on is set.
uint16_t search_lines();
void clear_match_state();

void highlight_match();

#endif
