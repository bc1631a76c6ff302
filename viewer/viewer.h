// Viewer control: start-up and exit, the main loop, events, movement, the prompts, the command keys
// and the dialogs.
#ifndef KEVRO_VIEWER_VIEWER_H
#define KEVRO_VIEWER_VIEWER_H

#include <stdint.h>

#include "document/text.h"
#include "viewer/exit.h"
#include "viewer/input_field.h"
#include "viewer/key_event.h"
#include "viewer/movement.h"
#include "viewer/state.h"

// The program's entry, behind the entry jump.
extern "C" [[noreturn]] void run_viewer();

// Returns unless the switch ends the program.
void parse_switch();

// Events.
void init_mouse();
KeyEvent read_event();
// Reads and handles one event. True when it asks to quit.
bool dispatch_event();

// True when a search is due; otherwise the dispatcher goes on with the event as it is left.
bool handle_command_key(KeyEvent& event);

// A character that no command claims: a digit opens the page prompt. Returns the line counter.
uint16_t jump_to_page(uint8_t code);

// Help box and dialogs. Each returns the event that the dispatcher goes on with.
constexpr Text printer_prompt = "Printer ready? <y/n>: ";
KeyEvent show_help();
KeyEvent clone_text_copy();
KeyEvent print_text_copy();
bool is_yes(KeyEvent answer);

#endif
