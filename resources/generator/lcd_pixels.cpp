/*
 * Draws onto an Image only through setPixel and fillRect, so every written pixel holds a whole LCD
 * colour with no blending. Glyphs are read through pixel_font's inked test, texts advance 6 pixels
 * per character, and icons are rows of characters in which '#' marks ink. drawDisplayKey paints
 * the key's face, its outline or fill and its corner gaps, then passes the contrasting ink to the
 * content callback, which typically calls centredText or centredIcon with the same box.
 */
#include "resources/generator/lcd_pixels.h"

namespace tapestrine::imagegen {

void drawGlyph(Image& img, int x, int y, const Glyph5x7& g, Rgba ink) {
    for (int j = 0; j < 7; ++j) {
        for (int i = 0; i < 5; ++i) {
            if (inked(g, i, j)) img.setPixel(x + i, y + j, ink);
        }
    }
}

void drawGlyph(Image& img, int x, int y, const Glyph10x14& g, Rgba ink) {
    for (int j = 0; j < 14; ++j) {
        for (int i = 0; i < 10; ++i) {
            if (inked(g, i, j)) img.setPixel(x + i, y + j, ink);
        }
    }
}

void drawPixelText(Image& img, int x, int y, const std::string& text, Rgba ink) {
    for (char c : text) {
        if (const Glyph5x7* g = glyph5x7(c)) drawGlyph(img, x, y, *g, ink);
        // The pen advances even when a character has no glyph, so a space or an unknown character
        // leaves a 6-pixel gap, consistent with pixelTextWidth.
        x += 6;
    }
}

void drawIcon(Image& img, int x, int y, const Icon& icon, Rgba ink) {
    for (size_t j = 0; j < icon.size(); ++j) {
        for (size_t i = 0; i < icon[j].size(); ++i) {
            // Rows may have different lengths; each row is scanned only to its own end.
            if (icon[j][i] == '#') img.setPixel(x + int(i), y + int(j), ink);
        }
    }
}

void drawBoxOutline(Image& img, int x, int y, int w, int h, Rgba ink) {
    img.fillRect(x, y, w, 1, ink);
    img.fillRect(x, y + h - 1, w, 1, ink);
    img.fillRect(x, y, 1, h, ink);
    img.fillRect(x + w - 1, y, 1, h, ink);
}

void drawDisplayKey(Image& img, FrameBox b, DisplayKey key, const std::function<void(Rgba)>& content) {
    using namespace palette;
    // The face is laid over the whole box first, so nothing drawn there before survives under the
    // outline, fill or content.
    img.fillRect(b.x, b.y, b.w, b.h, kLcdFace);
    if (key.filled) {
        img.fillRect(b.x, b.y, b.w, b.h, kLcdInk);
    } else if (key.outlined) {
        drawBoxOutline(img, b.x, b.y, b.w, b.h, kLcdInk);
    }
    if (key.filled || key.outlined) {
        // The four corner pixels go back to the face colour, which rounds the outline or fill by
        // one pixel.
        for (int cx : {b.x, b.x + b.w - 1}) {
            for (int cy : {b.y, b.y + b.h - 1}) img.setPixel(cx, cy, kLcdFace);
        }
    }
    // A filled key gets its content in the face colour so it reads as a cut-out of the ink.
    content(key.filled ? kLcdFace : kLcdInk);
}

void centredText(Image& img, FrameBox b, const std::string& text, Rgba ink) {
    // Spare space is halved rounding up, e.g. "ON" (11 pixels wide) in a 30-pixel box starts at x
    // + 10, and a 16-pixel-high box puts the 7-pixel row at y + 5.
    drawPixelText(img, b.x + (b.w - pixelTextWidth(text) + 1) / 2, b.y + (b.h - 7 + 1) / 2, text, ink);
}

void centredIcon(Image& img, FrameBox b, const Icon& icon, Rgba ink) {
    // The width comes from the first row; an empty icon counts as 0 x 0.
    const int w = icon.empty() ? 0 : int(icon[0].size()), h = int(icon.size());
    drawIcon(img, b.x + (b.w - w + 1) / 2, b.y + (b.h - h + 1) / 2, icon, ink);
}

}  // namespace tapestrine::imagegen
