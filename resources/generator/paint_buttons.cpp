// The face's two-state buttons, momentary buttons, steppers and switches.
#include <cmath>
#include <string>

#include "resources/generator/face_keys.h"
#include "resources/generator/painters.h"

namespace tapestrine::imagegen {
namespace {

using namespace palette;
using namespace resources;

// Two frames, off (or released) above, on (or pressed) below.
void twoFrames(Image& img, const std::function<void(cairo_t*, int w, int h, bool on)>& paint) {
    // Frame 1 is the on or pressed state and frame 0 the off or released one.
    img.eachFrame([&](cairo_t* cr, int w, int h, int k) { paint(cr, w, h, k == 1); });
}

// A key with a label that lights when on; keys taller than 20 pixels carry a lamp above the label.
void labelKey(Image& img, const std::string& off, const std::string& on) {
    twoFrames(img, [&](cairo_t* cr, int w, int h, bool lit) {
        faceKey(cr, 0, 0, w, h, lit);
        // The same one-pixel drop that faceKey gives a pressed body, so lamp and label move with
        // the key.
        const double lift = lit ? 1 : 0;
        if (h > 20) {
            // Lamp width is w - 8 capped at 12, e.g. 12 on a 30-wide key and 10 on an 18-wide one;
            // it sits 7 pixels from the top and the label at 62% of the height, y 18.6 on a
            // 30-high key.
            lamp(cr, w / 2.0, 7 + lift, std::min(w - 8, 12), 3, lit);
            keyLabel(cr, (lit ? on : off).c_str(), w / 2.0, h * 0.62 + lift, w - 4, lit);
        } else {
            // On short keys the label is centred, half a pixel above the middle.
            keyLabel(cr, (lit ? on : off).c_str(), w / 2.0, h / 2.0 - 0.5 + lift, w - 4, lit);
        }
    });
}

// A small key with a lamp only.
void lampKey(Image& img) {
    twoFrames(img, [](cairo_t* cr, int w, int h, bool lit) {
        faceKey(cr, 0, 0, w, h, lit, 2);
        // The key body from shadowedKey is h - 1 tall, so (h - 1) / 2 is its vertical centre; the
        // lamp spans the width less 6 pixels.
        lamp(cr, w / 2.0, (h - 1) / 2.0 + (lit ? 1 : 0), w - 6, 3, lit);
    });
}

// The filter's phase: a plain stroke when positive, the inverted-phase sign lit when negative.
void phaseKey(Image& img) {
    twoFrames(img, [](cairo_t* cr, int w, int h, bool neg) {
        faceKey(cr, 0, 0, w, h, neg, 2);
        // Centre of the body, dropped one pixel when the key is down.
        const double cx = w / 2.0, cy = (h - 1) / 2.0 + (neg ? 1 : 0);
        setColour(cr, labelColour(neg));
        cairo_set_line_width(cr, 1.1);
        // A circle of radius 2.8 crossed by a diagonal from lower left to upper right that
        // overhangs it at both ends.
        cairo_arc(cr, cx, cy, 2.8, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 3.4, cy + 3.4);
        cairo_line_to(cr, cx + 3.4, cy - 3.4);
        cairo_stroke(cr);
    });
}

// The numbered tap keys: the number lights up in mint when the tap is on.
void tapKey(Image& img, int tap) {
    // Built once per image; the frame lambda reads it by reference while both frames are painted.
    const std::string n = std::to_string(tap);
    twoFrames(img, [&](cairo_t* cr, int w, int h, bool on) {
        // The key is inset one pixel on every side with a corner radius of 4.
        faceKey(cr, 1, 1, w - 2, h - 2, on, 4);
        const double lift = on ? 1 : 0;
        if (on) {
            // A glow of radius 11 from the key's centre, filled only inside a rounded rectangle 2
            // pixels within the key and dropped by the lift.
            cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, 11);
            cairo_pattern_add_color_stop_rgba(glow, 0, kAccent.r / 255.0, kAccent.g / 255.0, kAccent.b / 255.0, 0.35);
            cairo_pattern_add_color_stop_rgba(glow, 1, kAccent.r / 255.0, kAccent.g / 255.0, kAccent.b / 255.0, 0);
            cairo_set_source(cr, glow);
            roundedRect(cr, 2, 2 + lift, w - 4, h - 4, 3);
            cairo_fill(cr);
        }
        // The number is drawn at a fixed size 13, without fitting to the key's width.
        caption(cr, n.c_str(), w / 2.0, h / 2.0 - 0.5 + lift, 13, on ? kAccentGlow : kCaptionDim);
    });
}

// The power button: a round key with the power sign, mint and glowing when the effect runs.
void powerButton(Image& img) {
    twoFrames(img, [](cairo_t* cr, int w, int h, bool on) {
        // r leaves a 3-pixel margin, e.g. 17 for a 40 x 40 image.
        const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 3;
        // The shadow disc sits 1.5 pixels lower than the button and is one pixel larger than r.
        cairo_arc(cr, cx, cy + 1.5, r + 1, 0, 2 * M_PI);
        setColour(cr, {0, 0, 0}, 0.5);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, r + 1, 0, 2 * M_PI);
        // The bezel shades from dark at the top to lighter at the bottom, the reverse of the face
        // drawn inside it.
        fillVertical(cr, cy - r, cy + r, {22, 24, 27}, {70, 76, 84});
        // The face, r - 2.5 in radius, sinks 0.8 pixels when on.
        cairo_arc(cr, cx, cy + (on ? 0.8 : 0), r - 2.5, 0, 2 * M_PI);
        fillVertical(cr, cy - r, cy + r, on ? Rgba{66, 72, 79} : Rgba{92, 99, 108}, {42, 46, 51});
        if (on) {
            // The glow starts at radius 2 and fades out at r.
            cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 2, cx, cy, r);
            cairo_pattern_add_color_stop_rgba(glow, 0, kAccent.r / 255.0, kAccent.g / 255.0, kAccent.b / 255.0, 0.30);
            cairo_pattern_add_color_stop_rgba(glow, 1, kAccent.r / 255.0, kAccent.g / 255.0, kAccent.b / 255.0, 0);
            cairo_set_source(cr, glow);
            cairo_arc(cr, cx, cy, r - 2.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // s is the radius of the power sign's arc, 0.45 times r.
        const double s = r * 0.45, y = cy + (on ? 0.8 : 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 3);
        setColour(cr, on ? kAccentGlow : kCaptionDim);
        // The arc leaves a gap of 1.5 radians centred on the top, through which the bar below is
        // drawn.
        cairo_arc(cr, cx, y + 1, s, -M_PI / 2 + 0.75, 1.5 * M_PI - 0.75);
        cairo_stroke(cr);
        // The bar runs from 2.5 pixels above the arc's top down to a quarter of s above the arc's
        // centre.
        cairo_move_to(cr, cx, y + 1 - s - 2.5);
        cairo_line_to(cr, cx, y + 1 - s * 0.25);
        cairo_stroke(cr);
    });
}

// The tap pad: a large rubber pad, grey at rest and red while pressed; the lit variant is red in both.
void tapPad(Image& img, bool lit) {
    twoFrames(img, [lit](cairo_t* cr, int w, int h, bool pressed) {
        // The lit variant is red in both frames; the plain one turns red only in the pressed
        // frame.
        const bool red = lit || pressed;
        const double lift = pressed ? 1 : 0;
        // The pad is inset 2 pixels at the sides, 1 at the top and 2 at the bottom, with a corner
        // radius of 8.
        shadowedKey(cr, 2, 1, w - 4, h - 3, 8, lift, red ? Rgba{236, 86, 70} : Rgba{104, 111, 120},
                    red ? Rgba{150, 40, 34} : Rgba{58, 63, 70});
        // The inner sheen appears only on the lit variant's released frame.
        if (red && !pressed) {
            roundedRect(cr, 5, 4 + lift, w - 10, h - 10, 6);
            setColour(cr, {255, 160, 140}, 0.18);
            cairo_fill(cr);
        }
        caption(cr, "TAP", w / 2.0, h / 2.0 - 1 + lift, 11, red ? Rgba{255, 235, 230} : kCaption);
    });
}

void panicButton(Image& img) {
    twoFrames(img, [](cairo_t* cr, int w, int h, bool pressed) {
        const double lift = pressed ? 1 : 0;
        // The panic key is red in both frames, brighter when pressed.
        shadowedKey(cr, 1, 1, w - 2, h - 2, 4, lift, pressed ? Rgba{236, 86, 70} : Rgba{150, 48, 42},
                    pressed ? Rgba{170, 44, 36} : Rgba{96, 30, 27});
        caption(cr, "PANIC", w / 2.0, h / 2.0 - 0.5 + lift, 8.5, pressed ? Rgba{255, 240, 236} : Rgba{244, 196, 188});
    });
}

// The tap delay's -1 ms and +1 ms keys, tall and narrow, with a small arrow.
void delayStep(Image& img, bool up) {
    twoFrames(img, [up](cairo_t* cr, int w, int h, bool pressed) {
        faceKey(cr, 1, 1, w - 2, h - 2, pressed, 3);
        // d mirrors the arrow: for up the tip is at cx + 2.5 and the base at cx - 2, for down the
        // other way round.
        const double cx = w / 2.0, cy = h / 2.0 - 0.5 + (pressed ? 1 : 0), d = up ? 1 : -1;
        cairo_move_to(cr, cx - 2 * d, cy - 3.5);
        cairo_line_to(cr, cx + 2.5 * d, cy);
        cairo_line_to(cr, cx - 2 * d, cy + 3.5);
        cairo_close_path(cr);
        setColour(cr, pressed ? kAccentGlow : kCaption);
        cairo_fill(cr);
    });
}

// A two-position switch: the two names stacked, the chosen one lit.
void stackedSwitch(Image& img, const char* first, const char* second) {
    twoFrames(img, [&](cairo_t* cr, int w, int h, bool lower) {
        // The key body is always drawn unpressed; only the lit label shows the state.
        faceKey(cr, 0, 0, w, h, false, 3);
        const double rows[2] = {h * 0.30, h * 0.72};
        const char* names[2] = {first, second};
        for (int r = 0; r < 2; ++r) {
            // Row 1 is chosen in the lower frame (frame 1), row 0 in the other.
            const bool chosen = (r == 1) == lower;
            keyLabel(cr, names[r], w / 2.0, rows[r] - 0.5, w - 5, chosen);
        }
        // The divider lies on a half-pixel y so the 1-pixel line covers whole pixels at mid
        // height.
        cairo_move_to(cr, 3, h / 2.0 - 0.5);
        cairo_line_to(cr, w - 3, h / 2.0 - 0.5);
        setColour(cr, {0, 0, 0}, 0.35);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

}  // namespace

// Each image id gets one painter; ids sharing a design reuse one function through a lambda.
void registerButtonPainters() {
    registerPainter(kImageOnOff, powerButton);
    registerPainter(kImageVariationRev, [](Image& i) { labelKey(i, "VAR", "VAR"); });
    registerPainter(kImageActiveRev, [](Image& i) { labelKey(i, "ON", "ON"); });
    registerPainter(kImageAmtPostTap, lampKey);
    registerPainter(kImageTapToFB, [](Image& i) { labelKey(i, "FB", "FB"); });
    registerPainter(kImageLinkTap, [](Image& i) { labelKey(i, "LNK", "LNK"); });
    registerPainter(kImageActiveDrv, [](Image& i) { labelKey(i, "ON", "ON"); });
    // The off frame reads POST, the on frame PRE.
    registerPainter(kImagePrePostDrv, [](Image& i) { labelKey(i, "POST", "PRE"); });
    // These four ids all share the plain ON key.
    for (int32_t id : {kImageActiveRevTap, kImageActiveFilter, kImageActiveFB, kImageActiveDrvFB}) {
        registerPainter(id, [](Image& i) { labelKey(i, "ON", "ON"); });
    }
    registerPainter(kImagePhaseFilter, phaseKey);
    registerPainter(kImageLinkPanFB, lampKey);
    // The tap keys take the ids from kImageTapButton1 to kImageTapButton1 + 7, so those ids must
    // be consecutive.
    for (int tap = 1; tap <= 8; ++tap) {
        registerPainter(kImageTapButton1 + tap - 1, [tap](Image& i) { tapKey(i, tap); });
    }
    registerPainter(kImageTapPad, [](Image& i) { tapPad(i, false); });
    registerPainter(kImageTapPadLit, [](Image& i) { tapPad(i, true); });
    registerPainter(kImagePanic, panicButton);
    registerPainter(kImageDelayStepDown, [](Image& i) { delayStep(i, false); });
    registerPainter(kImageDelayStepUp, [](Image& i) { delayStep(i, true); });
    registerPainter(kImageTapTempoSwitch, [](Image& i) { stackedSwitch(i, "TAP", "TEMPO"); });
    registerPainter(kImageModeRevSwitch, [](Image& i) { stackedSwitch(i, "TAP", "OUT"); });
    registerPainter(kImageTypeRevSwitch, [](Image& i) { stackedSwitch(i, "SPRING", "PLATE"); });
}

}  // namespace tapestrine::imagegen
