// Draws the PC's 80 x 25 text screen on an ANSI terminal: CP437 glyphs as
// UTF-8, the 16 foreground and 16 background colours of the attribute
// byte (blinking off, so bit 7 is a bright background), and the BIOS
// cursor. Only the cells that changed since the last paint are redrawn.
#ifndef KEVRO_TERMINAL_SCREEN_PAINTER_H
#define KEVRO_TERMINAL_SCREEN_PAINTER_H

#include <stdint.h>

#include <string>

namespace terminal {

constexpr int screen_columns = 80;
constexpr int screen_rows = 25;

struct Cell {
    uint8_t ch;
    uint8_t attribute;
};

struct TextCursor {
    uint8_t row, column;
    uint8_t start, end;  // the BIOS shape: scan lines; start bit 5 hides it
};

struct TextFrame {
    Cell cells[screen_rows][screen_columns];
    TextCursor cursor;
};

// Fills a frame from text video memory (160 bytes a row) and the cursor.
void read_frame(const uint8_t* video, const TextCursor& cursor, TextFrame& frame);

const char* cp437_utf8(uint8_t ch);
// The select-graphic-rendition sequence for an attribute byte.
std::string colour_sequence(uint8_t attribute);

// The frame's rows as plain text, each with its trailing blanks cut and a
// line end, up to the last row that is not blank: what stays in view
// once the program has ended.
std::string frame_text(const TextFrame& frame);

enum class CursorLook : uint8_t { hidden, block, underline };
CursorLook cursor_look(const TextCursor& cursor);

class ScreenPainter {
public:
    // The terminal output that turns the last painted frame into this one.
    std::string paint(const TextFrame& frame);
    // The next paint redraws everything (a new or resized terminal).
    void forget() { painted_ = false; }

private:
    void paint_cells(const TextFrame& frame, std::string& out);
    void paint_cursor(const TextFrame& frame, bool moved, std::string& out);

    TextFrame shown_{};
    bool painted_ = false;
};

}  // namespace terminal

#endif
