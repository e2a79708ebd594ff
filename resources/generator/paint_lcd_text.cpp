// The value line's background, font and separators, the hint line's font and the digit strip.
#include "resources/generator/lcd_pixels.h"
#include "resources/generator/painters.h"

namespace tapestrine::imagegen {
namespace {

using namespace palette;
using resources::ImageId;

// Small icons in the hint font's free cells 13-18: left, right, up and down arrows, a note, a degree.
// clang-format off
constexpr Glyph5x7 kSmallFontArt[6] = {
    {{0x02, 0x06, 0x0e, 0x1e, 0x0e, 0x06, 0x02}},
    {{0x08, 0x0c, 0x0e, 0x0f, 0x0e, 0x0c, 0x08}},
    {{0x00, 0x04, 0x0e, 0x1f, 0x00, 0x00, 0x00}},
    {{0x00, 0x00, 0x00, 0x1f, 0x0e, 0x04, 0x00}},
    {{0x06, 0x05, 0x04, 0x04, 0x0c, 0x1c, 0x18}},
    {{0x0c, 0x12, 0x12, 0x0c, 0x00, 0x00, 0x00}},
};
// clang-format on

// A glyph strip: every frame on the face, then a glyph, a box or nothing.
void glyphStrip(Image& img, const std::function<void(Image&, int code, int x, int y, int w, int h)>& glyph) {
    img.fillRect(0, 0, img.width(), img.height(), kLcdFace);
    for (int code = 0; code < img.frames(); ++code) {
        const FrameBox b = img.frame(code);
        glyph(img, code, b.x, b.y, b.w, b.h);
    }
}

bool smallFontHasGlyph(int c) {
    return c == 34 || (c >= 37 && c <= 93) || (c >= 95 && c <= 122) || c == 124;
}

void smallFont(Image& img) {
    glyphStrip(img, [](Image& im, int code, int x, int y, int w, int h) {
        if (code == 32) return;
        if (code >= 13 && code <= 18) {
            drawGlyph(im, x, y, kSmallFontArt[code - 13]);
        } else if (smallFontHasGlyph(code)) {
            drawGlyph(im, x, y, *glyph5x7(char(code)));
        } else {
            drawBoxOutline(im, x, y, w, h);
        }
    });
}

bool bigFontHasGlyph(int c) {
    return (c >= 33 && c <= 122) || c == 124;
}

// The value line shows its degree readings with '?' and its minute marks with either quote.
char bigFontDesign(int c) {
    if (c == '?') return kDegreeSign;
    if (c == '`') return '\'';
    return char(c);
}

void bigFont(Image& img) {
    glyphStrip(img, [](Image& im, int code, int x, int y, int w, int h) {
        if (code == 32) return;
        if (bigFontHasGlyph(code)) {
            drawGlyph(im, x + 1, y + 1, enlarge(*glyph5x7(bigFontDesign(code))));
        } else {
            drawBoxOutline(im, x, y, w, h);
        }
    });
}

// Three 2 x 2 dots at columns 2-3, rows 5-6, 10-11 and 14-15 of a separator cell.
constexpr int kDotRows[3] = {5, 10, 14};

void separatorDots(Image& img, int x, int y, const bool lit[3]) {
    for (int d = 0; d < 3; ++d) img.fillRect(x + 2, y + kDotRows[d], 2, 2, lit[d] ? kLcdInk : kLcdFace);
}

void bigSeparators(Image& img) {
    img.fillRect(0, 0, img.width(), img.height(), kLcdSeparatorFace);
    // Frames: none lit, colon (upper two), period (lowest), both.
    const bool lit[4][3] = {{false, false, false}, {true, true, false}, {false, false, true}, {true, true, true}};
    for (int k = 0; k < 4; ++k) separatorDots(img, 0, img.frame(k).y, lit[k]);
}

void bigTextBackground(Image& img) {
    const bool dim[3] = {false, false, false};
    for (int x = 0; x < img.width(); x += 18) {
        img.fillRect(x, 0, 11, img.height(), kLcdFace);
        if (x + 11 < img.width()) {
            img.fillRect(x + 11, 0, 7, img.height(), kLcdSeparatorFace);
            separatorDots(img, x + 11, 0, dim);
        }
    }
}

// Glyph codes of the digit readouts: 0-9 the digits, 10 blank, 11 on the capitals A-Z.
void digits(Image& img) {
    glyphStrip(img, [](Image& im, int code, int x, int y, int, int) {
        if (code <= 9) drawGlyph(im, x, y, *glyph5x7(char('0' + code)));
        if (code >= 11 && code < 11 + 26) drawGlyph(im, x, y, *glyph5x7(char('A' + code - 11)));
    });
}

}  // namespace

void registerLcdTextPainters() {
    registerPainter(resources::kImageSmallFont, smallFont);
    registerPainter(resources::kImageBigFont, bigFont);
    registerPainter(resources::kImageBigSeparators, bigSeparators);
    registerPainter(resources::kImageBigTextBackground, bigTextBackground);
    registerPainter(resources::kImageDigits, digits);
}

}  // namespace tapestrine::imagegen
