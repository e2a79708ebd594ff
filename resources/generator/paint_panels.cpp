// The window background, the display panel's face and the logo.
//
// The background lays the face out around the controls' places: the master section, the display
// well with the main and the modulation displays, the tap pad and reverb section, the tap table
// with its column headers and the feedback row, the hint line and the preset row. Captions stand
// over or under the controls they name; where a control carries its own label there is none.
#include <cmath>

#include "resources/generator/draw.h"
#include "resources/generator/lcd_pixels.h"
#include "resources/generator/painters.h"

namespace tapestrine::imagegen {
namespace {

using namespace palette;
using namespace resources;

struct Caption {
    const char* text;
    double x, y;  // centre of the caption's capitals
    double size;
    Rgba colour;
};

constexpr Rgba kTitle{150, 210, 184};  // section titles: the display's mint, toned down

// Column headers over the tap rows (centred on the columns) and captions under the feedback row.
// clang-format off
const Caption kFaceCaptions[] = {
    // Master section.
    {"POWER", 74.5, 88, 7, kCaptionDim}, {"EIGHT-TAP STEREO DELAY", 155, 44, 6, kCaptionDim},
    {"INPUT", 70.5, 109, 7.5, kCaption}, {"MIX", 121, 109, 7.5, kCaption}, {"OUTPUT", 170, 109, 7.5, kCaption},
    // Above the modulation display.
    {"MODULATION", 604.5, 19, 7.5, kTitle},
    // Tap pad and reverb.
    {"TAP PAD", 693, 24, 8, kTitle},
    {"REVERB", 801, 101, 8, kTitle},
    {"DAMP", 772, 118, 7, kCaption}, {"MIX", 810, 118, 7, kCaption},
    // Tap table headers.
    {"TAP", 41.5, 184, 7, kCaption}, {"AMT", 92.5, 184, 7, kCaption}, {"POST", 115.5, 184, 6.5, kCaption},
    {"GAIN", 142.5, 184, 7, kCaption}, {"WIDTH", 177.5, 184, 7, kCaption}, {"BAL", 212.5, 184, 7, kCaption},
    {"DELAY TIME", 358, 184, 7, kCaption},
    {"FILTER", 515, 184, 7, kCaption}, {"FREQ", 562.5, 184, 7, kCaption}, {"RESO", 597.5, 184, 7, kCaption},
    {"GAIN", 632.5, 184, 7, kCaption}, {"SRC", 665, 184, 7, kCaption}, {"PH", 686, 184, 7, kCaption},
    {"DEPTH", 710, 184, 7, kCaption},
    {"DRIVE", 758.5, 184, 7, kCaption}, {"REVERB", 817, 184, 7, kCaption},
    // Feedback row.
    {"MASTER FEEDBACK", 388, 501, 9, kTitle},
    {"MODE", 86, 528, 7, kCaption}, {"TAP", 129.5, 528, 7, kCaption}, {"GAIN", 177.5, 528, 7, kCaption},
    {"PAN L", 213, 528, 7, kCaption}, {"LINK", 237, 505, 6, kCaptionDim}, {"PAN R", 265.5, 528, 7, kCaption},
    {"FILTER", 515, 528, 7, kCaption}, {"FREQ", 561.5, 528, 7, kCaption}, {"RESO", 598.5, 528, 7, kCaption},
    {"SRC", 666.5, 528, 7, kCaption}, {"DEPTH", 709.5, 528, 7, kCaption}, {"DRIVE", 759, 528, 7, kCaption},
    // Preset row: the A and B memories between their store and recall buttons.
    {"A", 474, 574.5, 8, kCaption}, {"B", 526, 574.5, 8, kCaption},
    {"VEK 417 TAPESTRINE", 760, 574.5, 7, kCaptionDim},
};
// clang-format on

// Raised plates of the face, and the tabs of the tap table's sections.
struct Plate {
    double x, y, w, h;
};
const Plate kPlates[] = {{12, 8, 198, 166}, {662, 8, 196, 166}, {12, 176, 846, 362}};
const Plate kHeaderTabs[] = {
    {16, 177, 212, 14}, {230, 177, 257, 14}, {489, 177, 238, 14}, {729, 177, 58, 14}, {789, 177, 65, 14}};

// The display's face with its glass rim: darker first rows along the top and the left edge.
void lcdFace(Image& img, int x, int y, int w, int h, bool leftRim = true) {
    img.fillRect(x, y, w, h, kLcdFace);
    const Rgba rim[2] = {kLcdShade, {131, 190, 164}};
    for (int r = 0; r < 2; ++r) {
        img.fillRect(x + (leftRim ? r : 0), y + r, w - (leftRim ? r : 0), 1, rim[r]);
        if (leftRim) img.fillRect(x + r, y + r, 1, h - r, rim[r]);
    }
}

// The modulation display's legends and the decimal point of its rate readout.
void modulationDisplay(Image& img) {
    lcdFace(img, 562, 37, 85, 111);
    drawPixelText(img, 593, 78, "RATE");
    drawPixelText(img, 620, 67, "Hz");
    img.fillRect(603, 72, 2, 2, kLcdInk);
    drawPixelText(img, 568, 88, "LFO PHASE");
    drawPixelText(img, 568, 111, "ENV SPEED");
    drawPixelText(img, 568, 136, "ENV SRC");
}

void tapRows(cairo_t* cr) {
    for (int i = 0; i < 8; ++i) {
        cairo_rectangle(cr, 14, 192 + 36 * i, 842, 36);
        setColour(cr, i % 2 ? Rgba{255, 255, 255} : Rgba{0, 0, 0}, i % 2 ? 0.025 : 0.06);
        cairo_fill(cr);
    }
    // The feedback row sits apart under a rule.
    cairo_rectangle(cr, 14, 481, 842, 55);
    setColour(cr, {0, 0, 0}, 0.14);
    cairo_fill(cr);
    cairo_rectangle(cr, 14, 480, 842, 1);
    setColour(cr, {0, 0, 0}, 0.6);
    cairo_fill(cr);
    cairo_rectangle(cr, 14, 481, 842, 1);
    setColour(cr, {255, 255, 255}, 0.07);
    cairo_fill(cr);
}

void presetRow(Image& img, cairo_t* cr) {
    sunkenBox(cr, 4, 548, 845, 18, 3, kWell);
    cairo_rectangle(cr, 0, 566, 870, 17);
    setColour(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    // The preset-name field and the menu button beside it.
    img.fillRect(212, 566, 166, 17, {24, 26, 29});
    img.fillRect(213, 567, 164, 16, kNameField);
    roundedRect(cr, 378.5, 567.5, 11, 13, 2);
    fillVertical(cr, 567, 581, {84, 91, 100}, {50, 54, 60});
    cairo_move_to(cr, 381, 572);
    cairo_line_to(cr, 387, 572);
    cairo_line_to(cr, 384, 576);
    cairo_close_path(cr);
    setColour(cr, kCaption);
    cairo_fill(cr);
}

void background(Image& img) {
    cairo_t* cr = img.context();
    cairo_rectangle(cr, 0, 0, img.width(), img.height());
    fillVertical(cr, 0, img.height(), {44, 48, 53}, {28, 31, 35});
    for (const Plate& p : kPlates) raisedBox(cr, p.x, p.y, p.w, p.h, 6, kPlate, {38, 41, 46});
    for (const Plate& t : kHeaderTabs) {
        roundedRect(cr, t.x, t.y, t.w, t.h, 3);
        setColour(cr, {0, 0, 0}, 0.22);
        cairo_fill(cr);
    }
    tapRows(cr);
    // The display well: the main display with its edit-row label column, and the modulation display.
    sunkenBox(cr, 214, 29, 441, 127, 6, kWell);
    lcdFace(img, 222, 37, 333, 111);
    modulationDisplay(img);
    presetRow(img, cr);
    for (const Caption& c : kFaceCaptions) caption(cr, c.text, c.x, c.y, c.size, c.colour);
    caption(cr, "PAD", 718, 58, 6.5, kCaptionDim, Align::Right);
    caption(cr, "MODE", 718, 67, 6.5, kCaptionDim, Align::Right);
}

// The display panel's face, placed at (222, 37): the legends of the note and tempo readouts, the
// meter scale's unit, the tempo's decimal point and faint rules between the display's zones.
void lcdPanel(Image& img) {
    lcdFace(img, 0, 0, img.width(), img.height());
    auto at = [](int x, int y) { return std::pair<int, int>{x - 222, y - 37}; };
    auto text = [&](int x, int y, const char* t) { drawPixelText(img, at(x, y).first, at(x, y).second, t); };
    text(225, 55, "dB");
    text(338, 137, "NOTE");
    text(398, 137, "BPM");
    img.fillRect(at(411, 130).first, at(411, 130).second, 2, 2, kLcdInk);
    img.fillRect(at(225, 123).first, at(225, 123).second, 216, 1, kLcdGhost);
    img.fillRect(at(441, 40).first, at(441, 40).second, 1, 106, kLcdGhost);
}

void logo(Image& img) {
    cairo_t* cr = img.context();
    caption(cr, "V E K   4 1 7", img.width() / 2.0, 6, 6.5, kCaptionDim);
    const double size = fittedSize(cr, "TAPESTRINE", 13.5, img.width() - 4);
    caption(cr, "TAPESTRINE", img.width() / 2.0, 19, size, {232, 238, 242});
    cairo_rectangle(cr, 6, 28, img.width() - 12, 1.5);
    setColour(cr, kAccent, 0.8);
    cairo_fill(cr);
}

}  // namespace

void registerPanelPainters() {
    registerPainter(kImageBackground, background);
    registerPainter(kImageLcdPanel, lcdPanel);
    registerPainter(kImageLogo, logo);
}

}  // namespace tapestrine::imagegen
