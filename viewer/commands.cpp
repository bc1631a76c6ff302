#include "screen/screen.h"
#include "search/search.h"
#include "viewer/viewer.h"

const uint8_t find_label[20] = {' ', 'F', 'i', 'n', 'd', ':', ' ', ' ', ' ', ' ',
                                ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

static CommandOutcome search_due(KeyEvent event)
{
    CommandOutcome outcome = {true, event};
    return outcome;
}

static CommandOutcome no_search(KeyEvent event)
{
    CommandOutcome outcome = {false, event};
    return outcome;
}

// The find prompt on the bar row; an entry of at least one character
// becomes the pattern and a search is due.
static CommandOutcome find_prompt()
{
    move_cursor(bar_row, 34);
    write_stdout(find_label, sizeof find_label);
    show_cursor();
    move_cursor(bar_row, 40);
    read_field(&find_field().max_length);
    hide_cursor();
    redraw_bar();
    if (find_field().length == 0)
        return no_search(neutral_event);
    fold_pattern();
    set_search_range();
    return search_due(neutral_event);
}

static CommandOutcome marker_search(uint8_t marker, KeyEvent event)
{
    prepare_marker_search(marker);
    set_search_range();
    return search_due(event);
}

static CommandOutcome extended_command(KeyEvent event)
{
    switch (event.code) {
    case scan_f1: return no_search(show_help());
    case scan_f2: return marker_search(0x00, event);
    case scan_f3: return marker_search(0xFF, event);
    case scan_f7: return find_prompt();
    case scan_f8: return search_due(event);
    case scan_alt_f: return no_search(clone_text_copy());
    case scan_alt_h: return no_search(print_text_copy());
    default: return no_search(event);
    }
}

CommandOutcome handle_command_key(KeyEvent event)
{
    if (viewer.pause_mode)
        return no_search(event);
    if (event.kind == extended_key)
        return extended_command(event);
    if (event.code >= 'a' && event.code <= 'z')
        event.code &= 0xDF;
    if (event.code == 'R')
        return search_due(event);
    if (event.code == 'F')
        return find_prompt();
    return no_search(event);
}
