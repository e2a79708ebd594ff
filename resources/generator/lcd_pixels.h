// Pixel-exact drawing on the display's colours: glyphs, texts, icons, hollow boxes and the display's
// buttons. Everything here writes whole pixels in the LCD colours, so tests can compare them exactly.
#pragma once

#include <string>
#include <vector>

#include "resources/generator/image.h"
#include "resources/generator/palette.h"
#include "resources/generator/pixel_font.h"

namespace tapestrine::imagegen {

// A 5 x 7 glyph with its top left corner at (x, y); only the inked pixels are written.
void drawGlyph(Image& img, int x, int y, const Glyph5x7& g, Rgba ink = palette::kLcdInk);
void drawGlyph(Image& img, int x, int y, const Glyph10x14& g, Rgba ink = palette::kLcdInk);

// A text in the 5 x 7 font at a pitch of 6 pixels; characters without a design are skipped.
void drawPixelText(Image& img, int x, int y, const std::string& text, Rgba ink = palette::kLcdInk);
inline int pixelTextWidth(const std::string& text) {
    return text.empty() ? 0 : int(text.size()) * 6 - 1;
}

// A small picture drawn as rows of '#' (ink) and other characters (left alone).
using Icon = std::vector<std::string>;
void drawIcon(Image& img, int x, int y, const Icon& icon, Rgba ink = palette::kLcdInk);

// A one-pixel outline of the rectangle (x, y, w, h).
void drawBoxOutline(Image& img, int x, int y, int w, int h, Rgba ink = palette::kLcdInk);

// A key on the display: a face with an ink outline whose corner pixels are left out, its content
// in ink; pressed or on, the key is filled with ink and its content shows in the face colour.
// `content` draws in the colour it is given.
struct DisplayKey {
    bool outlined = true;
    bool filled = false;
};
void drawDisplayKey(Image& img, FrameBox b, DisplayKey key, const std::function<void(Rgba)>& content);

// Content helpers for drawDisplayKey: a text or an icon centred in the box.
void centredText(Image& img, FrameBox b, const std::string& text, Rgba ink);
void centredIcon(Image& img, FrameBox b, const Icon& icon, Rgba ink);

}  // namespace tapestrine::imagegen
