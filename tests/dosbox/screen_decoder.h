// Reading an 80x25 text screen back from a DOSBox screenshot: the glyphs
// and the palette are learnt from the screenshot of the calibration
// program (calibration.S), then every cell of a screenshot is decoded into
// character and attribute, or compared with the cells it should show.
#ifndef KEVRO_DOSBOX_SCREEN_DECODER_H
#define KEVRO_DOSBOX_SCREEN_DECODER_H

#include <stdint.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace dosbox {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr int screen_cells = screen_rows * screen_columns;

// A screenshot as 0xRRGGBB pixels, row after row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

bool load_png(const std::string& path, Image* image, std::string* error);

struct Cell {
    uint8_t ch;
    uint8_t attribute;
};
using CellGrid = std::vector<Cell>;  // screen_cells, row after row

// The screen the calibration program leaves for its screenshot.
CellGrid calibration_screen();

// What a screenshot cell shows. A blank glyph has no visible foreground
// and a solid one no visible background; those are -1.
struct DecodedCell {
    bool known = false;  // false: no glyph and colours give these pixels
    uint8_t ch = 0;      // the lowest character that looks like this
    int foreground = -1;
    int background = -1;
};

struct CellDifference {
    int row;
    int column;
    std::string what;
};

class ScreenDecoder {
public:
    // Learns glyphs and palette from the calibration screenshot; false,
    // with the reason, when the image does not show the calibration screen.
    bool calibrate(const Image& image, std::string* error);

    DecodedCell decode(const Image& image, int row, int column) const;
    // Cells whose look differs from the expected ones (the cell at
    // skip_row, skip_column aside: where the cursor blinks).
    std::vector<CellDifference> compare(const Image& image, const CellGrid& expected,
                                        int skip_row = -1, int skip_column = -1) const;
    // The 80 characters of a decoded row, '?' where no glyph matched.
    std::string row_text(const Image& image, int row) const;

private:
    using Mask = std::vector<bool>;
    Mask cell_mask(const Image& image, int row, int column, uint32_t foreground) const;
    std::vector<uint32_t> cell_colours(const Image& image, int row, int column) const;
    bool looks_like(const Image& image, int row, int column, Cell cell, bool glyph_hidden) const;
    static int palette_index(const std::array<uint32_t, 16>& palette, uint32_t colour);

    int cell_width_ = 0;
    int cell_height_ = 0;
    std::array<uint32_t, 16> foreground_{};
    std::array<uint32_t, 16> background_{};
    std::array<Mask, 256> glyphs_;
    std::array<uint8_t, 256> look_alike_{};  // the lowest character with the same glyph
    std::map<Mask, uint8_t> by_mask_;
    bool blink_ = false;  // backgrounds 8-15 show as 0-7: bit 7 of the attribute blinks
};

std::string describe_cell(const DecodedCell& cell);
std::string describe_cell(Cell cell);

}  // namespace dosbox

#endif
