// The command keys, and the find prompt that two of them open.
#include "document/document.h"
#include "screen/screen.h"
#include "search/search.h"
#include "viewer/viewer.h"

constexpr Text find_label = " Find:              ";
constexpr uint8_t find_label_column = 34;
constexpr uint8_t find_entry_column = 40;

// An entry that ESC ended is searched for like any other; an empty one is not.
static bool find_prompt(KeyEvent& event)
{
    move_cursor(bar_row, find_label_column);
    write_stdout(find_label);
    show_cursor();
    move_cursor(bar_row, find_entry_column);
    read_field(find_field);
    hide_cursor();
    redraw_bar();
    if (find_field.length == 0) {
        event = neutral_event;
        return false;
    }
    fold_pattern();
    set_search_range();
    return true;
}

static bool find_marker(uint8_t marker)
{
    prepare_marker_search(marker);
    set_search_range();
    return true;
}

// F and R, in either case, stand for F7 and F8; no other character is a command.
static uint8_t command_scan_code(KeyEvent event)
{
    if (event.kind == extended_key)
        return event.code;
    switch (event.code | small_letter_bit) {
    case 'f': return scan_f7;
    case 'r': return scan_f8;
    default: return neutral_event.code;
    }
}

bool handle_command_key(KeyEvent& event)
{
    if (viewer.pause_mode)
        return false;
    switch (command_scan_code(event)) {
    case scan_f2: return find_marker(chapter_marker);
    case scan_f3: return find_marker(second_marker);
    case scan_f7: return find_prompt(event);
    case scan_f8: return true;  // a repeat goes on from where the last search stopped
    case scan_f1: event = show_help(); break;
    case scan_alt_f: event = clone_text_copy(); break;
    case scan_alt_h: event = print_text_copy(); break;
    }
    return false;
}
