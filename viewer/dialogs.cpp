#include "screen/screen.h"
#include "viewer/viewer.h"

// 16 lines of 39 characters, CR LF after each (656 bytes; the array
// also holds the literal's terminator, which is never written).
static const uint8_t help_box[657] =
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 ESC: Return "
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF\r\n"
    "\xB3    Help for Halvernquistmorelands   \xB3\r\n"
    "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4\r\n"
    "\xB3 F1    :  Help       (This Screen )  \xB3\r\n"
    "\xB3 F2    :  Other Chapters             \xB3\r\n"
    "\xB3 F3-F6 :  Not Used                   \xB3\r\n"
    "\xB3 F, F7 :  Find String                \xB3\r\n"
    "\xB3 R, F8 :  Repeat Find                \xB3\r\n"
    "\xB3 PgUp  :  Up a Screen                \xB3\r\n"
    "\xB3 PgDn  :  Down a Screen              \xB3\r\n"
    "\xB3 UpKey :  Up a Line                  \xB3\r\n"
    "\xB3 DnKey :  Down a Line                \xB3\r\n"
    "\xB3 Alt-F :  Send Scriptures to Disk    \xB3\r\n"
    "\xB3 Alt-H :  Send Scriptures to Printer \xB3\r\n"
    "\xB3 (0-9) :  Jump to Page #             \xB3\r\n"
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9\r\n";

const uint8_t clone_prompt[68] = {
    'T', 'h', 'i', 's', ' ', 'w', 'i', 'l', 'l', ' ', '"', 'C', 'l', 'o', 'n', 'e', '"',
    ' ', 'a', ' ', 'T', 'e', 'x', 't', ' ', 'C', 'o', 'p', 'y', ' ', 'o', 'f', ' ', 't',
    'h', 'e', ' ', 'f', 'i', 'l', 'e', '.', ' ', ' ', 'D', 'o', ' ', 'y', 'o', 'u', ' ',
    'w', 'i', 's', 'h', ' ', 't', 'o', ' ', 'c', 'o', 'n', 't', 'i', 'n', 'u', 'e', '?'};

const uint8_t printer_prompt[22] = {'P', 'r', 'i', 'n', 't', 'e', 'r', ' ', 'r', 'e', 'a',
                                    'd', 'y', '?', ' ', '<', 'y', '/', 'n', '>', ':', ' '};

static uint8_t help_attribute()
{
    if (viewer.screen_segment == colour_segment)
        return settings().colour_codes[2].attribute;
    return 0x0F;
}

KeyEvent show_help()
{
    bios_scroll_up(0, help_attribute(), 0, 0, 16, 40);
    move_cursor(0, 0);
    write_stdout(help_box, sizeof help_box - 1);
    while (read_event().code != code_escape) {
    }
    viewer.restore_flag = 1;
    return neutral_event;
}

static KeyEvent end_dialog(KeyEvent handed_back)
{
    viewer.repaint_flag = 1;
    viewer.restore_flag = 1;
    return handed_back;
}

// A create that DOS refuses ends the program like a failed write: the copy
// must not look made when it was not.
KeyEvent clone_text_copy()
{
    clear_text_area();
    move_cursor(10, 5);
    write_stdout(clone_prompt, sizeof clone_prompt);
    KeyEvent answer = read_event();
    if (answer.code != 'Y' && answer.code != 'y')
        return end_dialog(answer);
    uint16_t handle;
    if (!dos_create(settings().source_name, &handle))
        write_error_exit();
    viewer.line_counter = 0;
    write_document(handle);
    dos_close(handle);
    return end_dialog(neutral_event);
}

KeyEvent print_text_copy()
{
    clear_text_area();
    move_cursor(10, 29);
    write_stdout(printer_prompt, sizeof printer_prompt);
    KeyEvent answer = read_event();
    answer.code |= 0x20;
    if (answer.code != 'y')
        return end_dialog(answer);
    viewer.line_counter = 0;
    write_document(4);
    viewer.restore_flag = 1;
    return neutral_event;
}
