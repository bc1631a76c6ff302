// The help box, the save dialog and the printer dialog.
#include "document/document.h"
#include "screen/screen.h"
#include "viewer/viewer.h"

// The build stores the viewer's literals in CP437, a byte for each character.
constexpr Text help_box = "┌───────────── ESC: Return ───────────┐\r\n"
                          "│    Help for Halvernquistmorelands   │\r\n"
                          "├─────────────────────────────────────┤\r\n"
                          "│ F1    :  Help       (This Screen )  │\r\n"
                          "│ F2    :  Other Chapters             │\r\n"
                          "│ F3-F6 :  Not Used                   │\r\n"
                          "│ F, F7 :  Find String                │\r\n"
                          "│ R, F8 :  Repeat Find                │\r\n"
                          "│ PgUp  :  Up a Screen                │\r\n"
                          "│ PgDn  :  Down a Screen              │\r\n"
                          "│ UpKey :  Up a Line                  │\r\n"
                          "│ DnKey :  Down a Line                │\r\n"
                          "│ Alt-F :  Send Scriptures to Disk    │\r\n"
                          "│ Alt-H :  Send Scriptures to Printer │\r\n"
                          "│ (0-9) :  Jump to Page #             │\r\n"
                          "└─────────────────────────────────────┘\r\n";
// Holds the box to 16 lines of 39 characters plus a line end. It counts on one byte per character,
// so an edit that changes the total length stops the build.
static_assert(help_box.length == 16 * (39 + line_end.length));
// The box takes up rows 0 to 15 and columns 0 to 38; these limits lie one row and two columns
// beyond its last ones.
constexpr uint8_t help_bottom_row = 16;
constexpr uint8_t help_right_column = 40;
constexpr uint8_t monochrome_help_attribute = 0x0F;

constexpr Text clone_prompt =
    "This will \"Clone\" a Text Copy of the file.  Do you wish to continue?";
constexpr uint8_t question_row = 10;
// The prompt's 68 characters run from column 5 to column 72, so they fit on one row.
constexpr uint8_t clone_prompt_column = 5;
constexpr uint8_t printer_prompt_column = 29;

// Every event but ESC is dropped while the box is up. A right click closes it too, since
// read_event gives that the ESC code. The box stays on the screen on return; restore_flag makes
// the dispatcher paint the page over it.
KeyEvent show_help()
{
    uint8_t attribute =
        colour_adapter() ? settings().colour_codes[2].attribute : monochrome_help_attribute;
    bios_clear_window(help_bottom_row, help_right_column, attribute);
    move_cursor(0, 0);
    write_stdout(help_box);
    while (read_event().code != code_escape)
        continue;
    viewer.restore_flag = true;
    return neutral_event;
}

// Sets restore_flag before the answer is known, so an answer that moves nothing still brings the
// page back through handle_other_key.
static KeyEvent ask(Text question, uint8_t column)
{
    clear_text_area();
    move_cursor(question_row, column);
    write_stdout(question);
    viewer.restore_flag = true;
    return read_event();
}

// Setting the small-letter bit folds the case, so Y and y both agree; any other character
// declines.
bool is_yes(KeyEvent answer)
{
    return (answer.code | small_letter_bit) == 'y';
}

// The key that declines goes on to the dispatcher: ESC quits and a movement key moves.
KeyEvent clone_text_copy()
{
    KeyEvent answer = ask(clone_prompt, clone_prompt_column);
    if (!is_yes(answer))
        return answer;
    uint16_t handle = dos_create(settings().source_name.characters);
    if (handle == no_handle)
        write_error_exit();
    write_document(handle, Tabs::expanded);
    if (!dos_close(handle))  // DOS writes the last buffer only now
        write_error_exit();
    // The Y has been used up here, so the dispatcher gets an event without a meaning and just
    // restores the page.
    return neutral_event;
}

// Whatever the answer, ESC included, the page comes back.
KeyEvent print_text_copy()
{
    if (is_yes(ask(printer_prompt, printer_prompt_column))) {
        begin_printout();
        // Unlike the clone's file, the printer handle is neither created nor closed here; the
        // calls around this one frame the printout.
        write_document(printer_handle, Tabs::expanded);
        end_printout();
    }
    return neutral_event;
}
