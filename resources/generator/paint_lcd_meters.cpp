// Display images that show a level or a position: the level meter and its scale, clip and channel
// lamps, the edit-row bars and their edges, the modulation bars and the edit-row indicator.
#include <cmath>

#include "resources/generator/lcd_pixels.h"
#include "resources/generator/painters.h"

namespace tapestrine::imagegen {
namespace {

using namespace palette;
using namespace resources;

void faceAll(Image& img) {
    img.fillRect(0, 0, img.width(), img.height(), kLcdFace);
}

// Level meter: 72 one-pixel bars at a pitch of 2; frame k lights the first k. The top ten bars
// (above about -6 dB) stand taller.
constexpr int kMeterBars = 72;
constexpr int kHotBar = 62;

void levelMeter(Image& img) {
    faceAll(img);
    for (int k = 0; k < img.frames(); ++k) {
        const FrameBox b = img.frame(k);
        for (int s = 0; s < kMeterBars; ++s) {
            const bool hot = s >= kHotBar;
            img.fillRect(b.x + 2 * s + 1, b.y + (hot ? 0 : 1), 1, hot ? 11 : 9, s < k ? kLcdInk : kLcdGhost);
        }
    }
}

// The meter's level scale: ln(peak) from -5 to 0, so dB d sits at 1 + d ln(10) / 100 of the scale.
// The caption stands 9 pixels left of the meters; ticks run from one meter to the other, and each
// numeral stands just left of its tick, never across it.
void levelCaption(Image& img) {
    faceAll(img);
    struct Mark {
        int db;
        const char* label;
    };
    const Mark marks[] = {{0, "0"}, {-3, "3"}, {-6, "6"}, {-10, "10"}, {-20, "20"}, {-30, "30"}, {-40, "40"}};
    for (int k = 0; k < 2; ++k) {
        const FrameBox b = img.frame(k);
        const Rgba ink = k == 1 ? kLcdInk : kLcdGhost;
        for (const Mark& m : marks) {
            const double level = 1.0 + m.db * std::log(10.0) / 100.0;
            const int x = b.x + 9 + int(std::lround(2.0 * kMeterBars * level));
            img.fillRect(x, b.y, 1, b.h, ink);
            drawPixelText(img, x - 1 - pixelTextWidth(m.label), b.y + 2, m.label, ink);
        }
    }
}

void lamp(Image& img, const std::string& letter) {
    faceAll(img);
    for (int k = 0; k < 2; ++k) {
        const FrameBox b = img.frame(k);
        centredText(img, b, letter, k == 1 ? kLcdInk : kLcdGhost);
    }
}

void clipLight(Image& img) {
    faceAll(img);
    img.fillRect(0, 1, 3, 9, kLcdGhost);
    const FrameBox on = img.frame(1);
    img.fillRect(on.x, on.y, 3, 11, kLcdInk);
}

// The meters' source: frame 0 the input, frame 1 the output.
void meterSource(Image& img) {
    faceAll(img);
    centredText(img, img.frame(0), "IN", kLcdInk);
    centredText(img, img.frame(1), "OUT", kLcdInk);
}

// Edit-row bars, 41 frames of 10 x 81: two pixels per step, a base line that always shows.
enum class BarShape { Rising, Centred, Spread };

void editBar(Image& img, BarShape shape) {
    faceAll(img);
    for (int k = 0; k < img.frames(); ++k) {
        const FrameBox b = img.frame(k);
        auto rows = [&](int from, int to, Rgba c, int x0 = 1, int w = 8) {
            if (from > to) std::swap(from, to);
            img.fillRect(b.x + x0, b.y + from, w, to - from + 1, c);
        };
        switch (shape) {
            case BarShape::Rising:
                rows(0, 79, kLcdGhost, 3, 4);
                rows(80 - 2 * k, 80, kLcdInk);
                break;
            case BarShape::Centred:
                rows(0, 80, kLcdGhost, 3, 4);
                rows(40, 40 - 2 * (k - 20), kLcdInk);
                break;
            case BarShape::Spread: {
                // Width: a positive spread grows solid both ways; a negative one as an outline.
                rows(0, 80, kLcdGhost, 3, 4);
                const int half = 2 * std::abs(k - 20);
                if (k >= 20) {
                    rows(40 - half, 40 + half, kLcdInk);
                } else {
                    rows(40 - half, 40 + half, kLcdFace);
                    drawBoxOutline(img, b.x + 1, b.y + 40 - half, 8, 2 * half + 1, kLcdInk);
                    rows(40, 40, kLcdInk);
                }
                break;
            }
        }
    }
}

// Edges of the edit-row bars: a scale at 0, 25, 50, 75 and 100 %.
void lcdSeparator(Image& img) {
    faceAll(img);
    img.fillRect(2, 0, 1, 81, kLcdGhost);
    for (int y : {0, 20, 40, 60, 80}) {
        const bool major = y % 40 == 0;
        img.fillRect(major ? 0 : 1, y, major ? 5 : 3, 1, kLcdInk);
    }
}

// The modulation bars, 37 frames of 73 x 12: two pixels per step from the left or the middle.
void modBar(Image& img, bool centred) {
    faceAll(img);
    for (int k = 0; k < img.frames(); ++k) {
        const FrameBox b = img.frame(k);
        img.fillRect(b.x, b.y + 5, 73, 2, kLcdGhost);
        const int origin = centred ? 36 : 0;
        img.fillRect(b.x + origin, b.y + 1, 1, 10, kLcdInk);
        const int end = centred ? 36 + 2 * (k - 18) : 2 * k;
        const int from = std::min(origin, end), to = std::max(origin, end);
        img.fillRect(b.x + from, b.y + 3, to - from + 1, 6, kLcdInk);
    }
}

// Eleven cells, the current row's filled.
void editRowIndicator(Image& img) {
    faceAll(img);
    for (int k = 0; k < img.frames(); ++k) {
        const FrameBox b = img.frame(k);
        for (int i = 0; i < 11; ++i) img.fillRect(b.x + 2 + 5 * i, b.y + 1, 4, 5, i == k ? kLcdInk : kLcdGhost);
    }
}

}  // namespace

void registerLcdMeterPainters() {
    registerPainter(kImageLevelMeter, levelMeter);
    registerPainter(kImageLcdCaption, levelCaption);
    registerPainter(kImageMeterLampLeft, [](Image& i) { lamp(i, "L"); });
    registerPainter(kImageMeterLampRight, [](Image& i) { lamp(i, "R"); });
    registerPainter(kImageMeterLampSource, meterSource);
    registerPainter(kImageClipLight, clipLight);
    registerPainter(kImageEditBarRising, [](Image& i) { editBar(i, BarShape::Rising); });
    registerPainter(kImageEditBarCentred, [](Image& i) { editBar(i, BarShape::Centred); });
    registerPainter(kImageEditBarWidth, [](Image& i) { editBar(i, BarShape::Spread); });
    registerPainter(kImageLcdSeparator, lcdSeparator);
    registerPainter(kImagePhaseModBar, [](Image& i) { modBar(i, true); });
    registerPainter(kImageSpeedModBar, [](Image& i) { modBar(i, false); });
    registerPainter(kImageEditRowIndicator, editRowIndicator);
}

}  // namespace tapestrine::imagegen
