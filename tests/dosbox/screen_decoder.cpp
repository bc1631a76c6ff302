// Glyphs and palette learnt from one screenshot, and cells read from others.
#include "tests/dosbox/screen_decoder.h"

#include <png.h>
#include <stdio.h>

#include <algorithm>

namespace dosbox {

namespace {

// Where calibration.S puts things.
constexpr int glyphs_per_row = 64;
// The low four bits select the foreground and the high four the background: 07h is colour 7 on
// colour 0.
constexpr uint8_t glyph_attribute = 0x07;
// Colour n stands in column n: as a solid block in this row, which shows pure foreground, and as a
// blank in the next, which shows pure background.
constexpr int foreground_row = 5;
constexpr int background_row = 6;
// From here down, character and attribute follow from the cell's position. These cells are for
// checking and are not learnt from.
constexpr int mixed_first_row = 8;
constexpr uint8_t solid_block = 0xDB;
constexpr uint8_t blank = 0x20;

// The mask limits the output to two digits, which fit text[4] with their null.
std::string hex_byte(unsigned value)
{
    char text[4];
    snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// Gives "41h 'A'" for a printable character and the code alone for others, the space included.
std::string shown_char(uint8_t ch)
{
    std::string text = hex_byte(ch) + "h";
    if (ch > 0x20 && ch < 0x7F)
        text += std::string(" '") + static_cast<char>(ch) + "'";
    return text;
}

}  // namespace

bool load_png(const std::string& path, Image* image, std::string* error)
{
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        *error = path + ": " + png.message;
        return false;
    }
    // Asking for RGB makes libpng convert whatever the file holds, palette images too, to three
    // bytes a pixel. PNG_IMAGE_SIZE depends on the format, so this must come before the buffer is
    // sized.
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        *error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    // Reached only when the whole file was read, so a failed load leaves *image as it was.
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->pixels.resize(static_cast<size_t>(image->width) * image->height);
    // Packs a pixel as 0xRRGGBB: the bytes FF, 80, 00 become 0xFF8000.
    for (size_t i = 0; i < image->pixels.size(); ++i)
        image->pixels[i] = rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    return true;
}

// Must agree cell for cell with what CALIB.COM draws, for calibrate() reads glyphs and colours
// from these same places.
CellGrid calibration_screen()
{
    CellGrid cells(screen_cells, Cell{blank, glyph_attribute});
    // The 256 characters fill 64 columns of rows 0 to 3. Character 200 lands in row 200 / 64 = 3,
    // column 200 % 64 = 8.
    for (int ch = 0; ch < 256; ++ch)
        cells[ch / glyphs_per_row * screen_columns + ch % glyphs_per_row] =
            Cell{static_cast<uint8_t>(ch), glyph_attribute};
    for (int colour = 0; colour < 16; ++colour) {
        cells[foreground_row * screen_columns + colour] =
            Cell{solid_block, static_cast<uint8_t>(colour)};
        cells[background_row * screen_columns + colour] =
            Cell{blank, static_cast<uint8_t>(colour << 4)};
    }
    // The first cell, n = 640, gets character 80h (the low byte of 640) and attribute (640 >> 2) &
    // 7Fh = 20h. The mask keeps bit 7 clear, so none of these cells blinks.
    for (int n = mixed_first_row * screen_columns; n < screen_cells; ++n)
        cells[n] = Cell{static_cast<uint8_t>(n), static_cast<uint8_t>((n >> 2) & 0x7F)};
    return cells;
}

// Lists the distinct colours in the order met, from the cell's top left pixel. Needs the cell size
// that calibrate() sets.
std::vector<uint32_t> ScreenDecoder::cell_colours(const Image& image, int row, int column) const
{
    std::vector<uint32_t> colours;
    for (int y = 0; y < cell_height_; ++y) {
        const uint32_t* line =
            &image.pixels[static_cast<size_t>(row * cell_height_ + y) * image.width +
                          column * cell_width_];
        for (int x = 0; x < cell_width_; ++x)
            if (std::find(colours.begin(), colours.end(), line[x]) == colours.end())
                colours.push_back(line[x]);
    }
    return colours;
}

// One entry per pixel, row by row, true where the colour is exactly foreground. looks_like()
// relies on this order when it indexes a glyph.
ScreenDecoder::Mask ScreenDecoder::cell_mask(const Image& image, int row, int column,
                                             uint32_t foreground) const
{
    Mask mask;
    mask.reserve(cell_width_ * cell_height_);
    for (int y = 0; y < cell_height_; ++y)
        for (int x = 0; x < cell_width_; ++x)
            mask.push_back(image.pixels[static_cast<size_t>(row * cell_height_ + y) * image.width +
                                        column * cell_width_ + x] == foreground);
    return mask;
}

// Returns the first match or -1. When background colours repeat, the lower number is therefore the
// one reported.
int ScreenDecoder::palette_index(const std::array<uint32_t, 16>& palette, uint32_t colour)
{
    auto found = std::find(palette.begin(), palette.end(), colour);
    return found == palette.end() ? -1 : static_cast<int>(found - palette.begin());
}

bool ScreenDecoder::calibrate(const Image& image, std::string* error)
{
    // Zero has to be tested separately, as 0 leaves no remainder either.
    if (image.width % screen_columns || image.height % screen_rows || image.width == 0 ||
        image.height == 0) {
        *error = "a " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 " screenshot is no 80x25 text screen";
        return false;
    }
    // A 640x400 screenshot gives cells of 8x16 pixels.
    cell_width_ = image.width / screen_columns;
    cell_height_ = image.height / screen_rows;
    for (int colour = 0; colour < 16; ++colour) {
        std::vector<uint32_t> fg = cell_colours(image, foreground_row, colour);
        std::vector<uint32_t> bg = cell_colours(image, background_row, colour);
        if (fg.size() != 1 || bg.size() != 1) {
            *error = "no calibration screen: the colour cells are not plain";
            return false;
        }
        foreground_[colour] = fg[0];
        background_[colour] = bg[0];
        // The colour was just stored, so an index other than its own means that an earlier entry
        // has the same value. Foregrounds must differ for decode() to name them; backgrounds may
        // repeat.
        if (palette_index(foreground_, fg[0]) != colour) {
            *error = "no calibration screen: foreground " + std::to_string(colour) +
                     " repeats an earlier one";
            return false;
        }
    }
    // While the card blinks, attribute bit 7 no longer counts towards the background, so
    // backgrounds 8 to 15 look just like 0 to 7.
    blink_ = std::equal(background_.begin(), background_.begin() + 8, background_.begin() + 8);
    uint32_t ink = foreground_[glyph_attribute & 0x0F];
    uint32_t paper = background_[glyph_attribute >> 4];
    // Calibration is tried repeatedly, and an attempt that failed halfway may have left masks
    // behind.
    by_mask_.clear();
    for (int ch = 0; ch < 256; ++ch) {
        int row = ch / glyphs_per_row, column = ch % glyphs_per_row;
        // One colour alone is accepted, as a blank shows only paper and a solid block only ink. A
        // third means that something else is on the screen.
        for (uint32_t colour : cell_colours(image, row, column))
            if (colour != ink && colour != paper) {
                *error =
                    "no calibration screen: character " + hex_byte(ch) + "h shows a third colour";
                return false;
            }
        glyphs_[ch] = cell_mask(image, row, column, ink);
        // emplace keeps the entry already there, so characters of the same shape share the lowest
        // code. If 00h and 20h are both empty, look_alike_[20h] is 00h.
        look_alike_[ch] = by_mask_.emplace(glyphs_[ch], ch).first->second;
    }
    return true;
}

DecodedCell ScreenDecoder::decode(const Image& image, int row, int column) const
{
    DecodedCell cell;
    std::vector<uint32_t> colours = cell_colours(image, row, column);
    // One colour cannot tell a blank from a solid block. Backgrounds are tried first, so the solid
    // block is chosen only for a colour that no background has.
    if (colours.size() == 1) {
        cell.background = palette_index(background_, colours[0]);
        if (cell.background >= 0) {
            cell.known = true;
            cell.ch = look_alike_[blank];
        } else {
            cell.foreground = palette_index(foreground_, colours[0]);
            cell.known = cell.foreground >= 0;
            cell.ch = look_alike_[solid_block];
        }
        return cell;
    }
    if (colours.size() != 2)
        return cell;
    // Either colour may be the ink, so both ways round are tried, and the first that gives palette
    // colours and a known glyph wins. The answer can be ambiguous for glyphs that are inverses of
    // each other.
    for (int ink = 0; ink < 2; ++ink) {
        int fg = palette_index(foreground_, colours[ink]);
        int bg = palette_index(background_, colours[1 - ink]);
        if (fg < 0 || bg < 0)
            continue;
        auto glyph = by_mask_.find(cell_mask(image, row, column, colours[ink]));
        if (glyph == by_mask_.end())
            continue;
        cell.known = true;
        cell.ch = glyph->second;
        cell.foreground = fg;
        cell.background = bg;
        return cell;
    }
    return cell;
}

// Tests whether the expected cell would produce exactly these pixels. Going from cell to pixels
// avoids the ambiguity of decode(), as characters that look alike simply match.
bool ScreenDecoder::looks_like(const Image& image, int row, int column, Cell cell,
                               bool glyph_hidden) const
{
    uint32_t fg = foreground_[cell.attribute & 0x0F];
    // All four high bits index the palette, blinking or not. For 9Fh this is entry 9, which
    // calibration found equal to entry 1 if the card blinks.
    uint32_t bg = background_[cell.attribute >> 4];
    const Mask& glyph = glyphs_[cell.ch];
    for (int y = 0; y < cell_height_; ++y)
        for (int x = 0; x < cell_width_; ++x) {
            bool ink = !glyph_hidden && glyph[y * cell_width_ + x];
            if (image.pixels[static_cast<size_t>(row * cell_height_ + y) * image.width +
                             column * cell_width_ + x] != (ink ? fg : bg))
                return false;
        }
    return true;
}

std::vector<CellDifference> ScreenDecoder::compare(const Image& image, const CellGrid& expected,
                                                   int skip_row, int skip_column) const
{
    std::vector<CellDifference> differences;
    // Must come before any pixel is read, because the offsets are computed from the learnt cell
    // size and could run past a smaller image.
    if (image.width != cell_width_ * screen_columns || image.height != cell_height_ * screen_rows) {
        differences.push_back({-1, -1,
                               "the screenshot is " + std::to_string(image.width) + "x" +
                                   std::to_string(image.height)});
        return differences;
    }
    for (int row = 0; row < screen_rows; ++row)
        for (int column = 0; column < screen_columns; ++column) {
            if (row == skip_row && column == skip_column)
                continue;
            Cell want = expected[row * screen_columns + column];
            // A screenshot may catch blinking text shown or hidden, so either passes. Without
            // blinking, bit 7 is part of the background and the glyph must be there.
            bool blinking = blink_ && (want.attribute & 0x80);
            if (looks_like(image, row, column, want, false) ||
                (blinking && looks_like(image, row, column, want, true)))
                continue;
            // Decoded only to word the message; the verdict has already been reached.
            DecodedCell seen = decode(image, row, column);
            differences.push_back(
                {row, column,
                 "shows " + describe_cell(seen) + ", expected " + describe_cell(want)});
        }
    return differences;
}

// '?' marks a cell that could not be read and '.' a character outside printable ASCII.
std::string ScreenDecoder::row_text(const Image& image, int row) const
{
    std::string text;
    for (int column = 0; column < screen_columns; ++column) {
        DecodedCell cell = decode(image, row, column);
        // A blank carries its look-alike's code, which may be below 20h and would print as '.', so
        // the line after next turns a cell without a foreground into a space.
        char shown = cell.ch >= 0x20 && cell.ch < 0x7F ? cell.ch : '.';
        if (cell.known && cell.foreground < 0)
            shown = ' ';
        text += cell.known ? shown : '?';
    }
    return text;
}

// A cell of one colour has only one side known, so the missing one is tested before both are
// printed.
std::string describe_cell(const DecodedCell& cell)
{
    if (!cell.known)
        return "pixels that match no glyph";
    if (cell.foreground < 0)
        return "a blank on background " + std::to_string(cell.background);
    if (cell.background < 0)
        return "a solid block in colour " + std::to_string(cell.foreground);
    return shown_char(cell.ch) + " in foreground " + std::to_string(cell.foreground) +
           " on background " + std::to_string(cell.background);
}

std::string describe_cell(Cell cell)
{
    return shown_char(cell.ch) + " in attribute " + hex_byte(cell.attribute) + "h";
}

}  // namespace dosbox
