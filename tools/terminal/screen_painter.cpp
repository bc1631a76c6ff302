// The PC's glyphs, colours and cursor as a terminal's escape sequences.
#include "tools/terminal/screen_painter.h"

namespace terminal {

namespace {

// Indexed by the character byte. Codes below 20h have glyphs here too, so no control character
// from video memory reaches the terminal. Bytes 00h, 20h and FFh all look blank. paint_cells
// counts every entry as one column wide, however many UTF-8 bytes it takes.
const char* const cp437_glyphs[256] = {
    " ", "☺", "☻",  "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀",  "♪", "♫", "☼",
    "►", "◄", "↕",  "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟",  "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",",  "-", ".", "/",
    "0", "1", "2",  "3", "4", "5", "6", "7", "8", "9", ":", ";", "<",  "=", ">", "?",
    "@", "A", "B",  "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",  "M", "N", "O",
    "P", "Q", "R",  "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b",  "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",  "m", "n", "o",
    "p", "q", "r",  "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}", "~", "⌂",
    "Ç", "ü", "é",  "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î",  "ì", "Ä", "Å",
    "É", "æ", "Æ",  "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£",  "¥", "₧", "ƒ",
    "á", "í", "ó",  "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼",  "¡", "«", "»",
    "░", "▒", "▓",  "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝",  "╜", "╛", "┐",
    "└", "┴", "┬",  "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠",  "═", "╬", "╧",
    "╨", "╤", "╥",  "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄",  "▌", "▐", "▀",
    "α", "ß", "Γ",  "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞",  "φ", "ε", "∩",
    "≡", "±", "≥",  "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ",  "²", "■", "\xc2\xa0",
};

// PC colour order (blue = 1, red = 4) to ANSI order (red = 1, blue = 4).
const uint8_t ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Rows and columns count from 0 here but from 1 in the sequence: row 0, column 39 gives ESC[1;40H.
std::string move_to(int row, int column)
{
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

bool same_cell(const Cell& a, const Cell& b)
{
    return a.ch == b.ch && a.attribute == b.attribute;
}

// Compares what the terminal would show, not the scan lines: shapes 6-7 and 5-7 are both
// underlines, so going from one to the other sends nothing.
bool same_look(const TextCursor& a, const TextCursor& b)
{
    return cursor_look(a) == cursor_look(b);
}

bool same_place(const TextCursor& a, const TextCursor& b)
{
    return a.row == b.row && a.column == b.column;
}

// Expects a visible look; paint_cursor returns before this call when the cursor is hidden.
const char* look_sequence(CursorLook look)
{
    return look == CursorLook::block ? "\x1b[1 q" : "\x1b[3 q";
}

}  // namespace

void read_frame(const uint8_t* video, const TextCursor& cursor, TextFrame& frame)
{
    for (int row = 0; row < screen_rows; ++row)
        for (int column = 0; column < screen_columns; ++column) {
            // Each cell is a character byte followed by its attribute, so row 1, column 2 starts
            // at byte 164.
            const uint8_t* cell = video + row * 160 + column * 2;
            frame.cells[row][column] = Cell{cell[0], cell[1]};
        }
    frame.cursor = cursor;
}

const char* cp437_utf8(uint8_t ch)
{
    return cp437_glyphs[ch];
}

// The low four bits select the foreground, the high four the background; values from 8 up use the
// bright ranges at 90 and 100. Attribute 1Fh has foreground 15, giving 90 + 7 = 97, and background
// 1, giving 40 + 4 = 44: ESC[97;44m.
std::string colour_sequence(uint8_t attribute)
{
    uint8_t foreground = attribute & 0x0F, background = attribute >> 4;
    int fg = (foreground < 8 ? 30 : 90) + ansi_colour[foreground & 7];
    int bg = (background < 8 ? 40 : 100) + ansi_colour[background & 7];
    return "\x1b[" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

std::string frame_text(const TextFrame& frame)
{
    std::string text, blank_rows;
    for (const auto& row : frame.cells) {
        int length = screen_columns;
        while (length > 0 &&
               (row[length - 1].ch == ' ' || row[length - 1].ch == 0 || row[length - 1].ch == 0xFF))
            --length;
        if (length == 0) {
            // Blank rows are held back until a later row has text, so gaps inside the screen
            // survive while those at the bottom are dropped. An entirely blank screen gives an
            // empty string.
            blank_rows += "\n";
            continue;
        }
        text += blank_rows;
        blank_rows.clear();
        for (int column = 0; column < length; ++column)
            text += cp437_utf8(row[column].ch);
        text += "\n";
    }
    return text;
}

CursorLook cursor_look(const TextCursor& cursor)
{
    if (cursor.start & 0x20)
        return CursorLook::hidden;
    // A cursor parked off the screen counts as hidden, which also keeps paint_cursor from moving
    // to a place outside the 80 x 25 cells.
    if (cursor.row >= screen_rows || cursor.column >= screen_columns)
        return CursorLook::hidden;
    // Only the low five bits are scan lines. Shape 6-7 covers 2 lines and is an underline; 0-7
    // covers 8 and is a block.
    uint8_t start = cursor.start & 0x1F, end = cursor.end & 0x1F;
    // A wrapped shape (start below end) or one of half a cell or more.
    if (start > end || end - start + 1 >= 4)
        return CursorLook::block;
    return CursorLook::underline;
}

// Cells come before the cursor, because drawing them moves it. Both steps compare with shown_, so
// it is replaced only after them. An unchanged frame gives an empty string; when painted_ is
// false, shown_ is ignored and everything is drawn.
std::string ScreenPainter::paint(const TextFrame& frame)
{
    std::string out;
    if (!painted_)
        out += "\x1b[?25l\x1b[2J";
    paint_cells(frame, out);
    paint_cursor(frame, !out.empty(), out);
    shown_ = frame;
    painted_ = true;
    return out;
}

// Walks the cells, moving only over gaps and changing colours only when
// the attribute does.
void ScreenPainter::paint_cells(const TextFrame& frame, std::string& out)
{
    // No attribute byte equals -1, so the first cell drawn always sets its colours.
    int attribute = -1;
    for (int row = 0; row < screen_rows; ++row) {
        // Starting each row at -1 forces a move before its first drawn cell, since with autowrap
        // off the terminal does not go on to the next row by itself.
        int next_column = -1;  // where the terminal's cursor stands
        for (int column = 0; column < screen_columns; ++column) {
            const Cell& cell = frame.cells[row][column];
            if (painted_ && same_cell(cell, shown_.cells[row][column]))
                continue;
            // Hides the cursor once, before the first changed cell, so it is not seen running
            // along the drawing. After a full clear, out already holds this sequence.
            if (out.empty())
                out += "\x1b[?25l";
            if (column != next_column)
                out += move_to(row, column);
            if (cell.attribute != attribute) {
                attribute = cell.attribute;
                out += colour_sequence(cell.attribute);
            }
            out += cp437_utf8(cell.ch);
            next_column = column + 1;
        }
    }
    // Leaves default colours behind, so that a later clear does not fill the screen with the last
    // cell's background.
    if (attribute >= 0)
        out += "\x1b[0m";
}

// Drawing cells hides the cursor and moves it; put it back as the BIOS
// has it.
void ScreenPainter::paint_cursor(const TextFrame& frame, bool moved, std::string& out)
{
    const TextCursor& cursor = frame.cursor;
    CursorLook look = cursor_look(cursor);
    // Tells whether the cursor itself changed; moved tells whether drawing disturbed it. Either
    // one is reason enough to place it again.
    bool changed =
        !painted_ || !same_look(cursor, shown_.cursor) || !same_place(cursor, shown_.cursor);
    if (!moved && !changed)
        return;
    if (look == CursorLook::hidden) {
        out += "\x1b[?25l";
        return;
    }
    out += move_to(cursor.row, cursor.column);
    if (!painted_ || !same_look(cursor, shown_.cursor))
        out += look_sequence(look);
    out += "\x1b[?25h";
}

}  // namespace terminal
