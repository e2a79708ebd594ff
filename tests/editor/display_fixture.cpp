// The display tests' fixture (see display_fixture.h).
#include "tests/editor/display_fixture.h"

#include <cmath>

#include "controls/bar_knobs.h"
#include "controls/bitmap_font_text.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "controls/loop_selector.h"
#include "editor/cdelay_time_volume.h"
#include "platform/gui/cbitmap.h"
#include "resources/image_ids.h"

namespace editortest {

namespace {

using namespace tapestrine::resources;

// Builds the control with make(bitmap-getter) unless the layout already did, and adds it.
template <typename Control, typename Make>
void ensure(CFrame* frame, Control*& control, Make make) {
    // A control the layout already built is kept and not added a second time; make runs only for a
    // missing one, so its bitmaps are created only then.
    if (control) return;
    control = make();
    frame->addView(control);
}

// A bitmap for one control: the control takes its own reference, this one is given back at once.
class Bitmaps {
public:
    // Each call makes a new bitmap and records it in held, so the destructor can give back this
    // object's reference whether or not the control was kept.
    CBitmap* operator()(int32_t id) {
        CBitmap* bitmap = new CBitmap(id);
        held[count++] = bitmap;
        return bitmap;
    }
    // Runs when openDisplay returns, after every maker has run, releasing each bitmap handed out
    // during that call.
    ~Bitmaps() {
        for (int i = 0; i < count; ++i) held[i]->forget();
    }

private:
    CBitmap* held[512] = {};
    int count = 0;
};

// Turns a width and height into right and bottom edges: at(300, 200, 209, 16) gives the rectangle
// from (300, 200) to (509, 216).
CRect at(CCoord x, CCoord y, CCoord width, CCoord height) {
    return CRect(x, y, x + width, y + height);
}

// The glyph's byte, or '?' when marker is no glyph of image.
char glyphOf(const Marker& marker, int32_t image) {
    return marker.image == image ? static_cast<char>(marker.frame) : '?';
}

// Reads a digit row's glyph codes from its views' values, scaled by 100 and rounded to the nearest
// whole code. A row slot with no view reads -1.
tapestrine::editor::DigitGlyphs glyphsOf(CNewMovieBitmap* const (&views)[VEK417Editor::kDigits], bool leftFirst) {
    tapestrine::editor::DigitGlyphs glyphs{};
    for (int i = 0; i < VEK417Editor::kDigits; ++i) {
        // With leftFirst false the row is read in reverse order, so glyph 0 comes from the last
        // view in the array.
        CNewMovieBitmap* view = views[leftFirst ? i : VEK417Editor::kDigits - 1 - i];
        // A view at value 0.07 reads back as glyph 7. This matches the 100 frames that openDisplay
        // gives each digit view.
        glyphs[i] = view ? static_cast<int8_t>(std::lround(view->getValue() * 100.0f)) : int8_t{-1};
    }
    return glyphs;
}

}  // namespace

// The Bitmaps object lives until the end of this function, so its references outlast every
// constructor call below.
void DisplayTest::openDisplay() {
    openWindow();
    VEK417Editor* ed = editor();
    CFrame* f = frame();
    Bitmaps bitmap;

    ensure(f, ed->readouts.bigText, [&] {
        return new CBigText_2(at(300, 200, 209, 16), ed, kBigText, bitmap(kImageBigTextBackground),
                              bitmap(kImageBigFont), bitmap(kImageBigSeparators));
    });
    ensure(f, ed->readouts.smallText,
           [&] { return new CSmallText_2(at(300, 220, 210, 7), ed, kSmallText, bitmap(kImageSmallFont)); });
    // Each digit is 5 px wide and sits 6 px from the next, starting at x 300. Each is a 100-frame
    // strip of the digit image, tied to the row's parameter tag.
    auto digitRow = [&](CNewMovieBitmap*(&views)[VEK417Editor::kDigits], int32_t tag, CCoord y) {
        for (int i = 0; i < VEK417Editor::kDigits; ++i)
            ensure(f, views[i], [&] {
                return new CNewMovieBitmap(at(300 + 6 * i, y, 5, 7), ed, tag, 100, 7, bitmap(kImageDigits), CPoint());
            });
    };
    digitRow(ed->time.tempoDigits, kCurrentTempo, 240);
    digitRow(ed->time.noteDigits, kCurrentNote, 250);
    digitRow(ed->time.lfoRateDigits, kFreqMod, 260);
    ensure(f, ed->rows.editRowIndicator, [&] {
        return new CNewMovieBitmap(at(340, 240, 5, 7), ed, kLCDSelectEdit, 11, 7, bitmap(kImageDigits), CPoint());
    });
    ensure(f, ed->time.timeTempoSyncSwitch, [&] {
        return new CNewHorizontalSwitch(at(360, 240, 83, 11), ed, kTimeTempoSync, 3, 11, 3,
                                        bitmap(kImageTimeTempoSyncSwitch), CPoint());
    });
    // This knob lies over the LFO rate digit row, which is drawn at y 260 from x 300.
    ensure(f, ed->globals.freqModKnob, [&] { return new CInvisableKnob(at(300, 260, 23, 7), ed, kFreqMod); });
    ensure(f, ed->meters.meterL, [&] {
        return new CNewMovieBitmap(at(460, 240, 145, 11), ed, kMeterL, 73, 11, bitmap(kImageLevelMeter), CPoint());
    });
    ensure(f, ed->meters.meterR, [&] {
        return new CNewMovieBitmap(at(460, 252, 145, 11), ed, kMeterR, 73, 11, bitmap(kImageLevelMeter), CPoint());
    });
    ensure(f, ed->meters.clipLightL, [&] {
        return new CNewMovieBitmap(at(610, 240, 3, 11), ed, kMeterMode, 2, 11, bitmap(kImageClipLight), CPoint());
    });
    ensure(f, ed->meters.clipLightR, [&] {
        return new CNewMovieBitmap(at(610, 252, 3, 11), ed, kMeterMode, 2, 11, bitmap(kImageClipLight), CPoint());
    });
    ensure(f, ed->midi.midiLight, [&] {
        return new CNewMovieBitmap(at(620, 240, 26, 11), ed, kMIDIEvents, 2, 11, bitmap(kImageMidiLight), CPoint());
    });
    ensure(f, ed->globals.tapPadButton,
           [&] { return new CNewKickButton(at(660, 240, 57, 57), ed, kTapPad, 57, bitmap(kImageTapPad), CPoint()); });
    // All four steppers use the same 11 by 11 image and sit on y 300, 15 px apart, in the order
    // note down, note up, tempo down, tempo up.
    auto stepper = [&](CQuickKickButton*& button, int32_t tag, CCoord x) {
        ensure(f, button, [&] {
            return new CQuickKickButton(at(x, 300, 11, 11), ed, tag, 11, bitmap(kImageEditRowLeft), CPoint());
        });
    };
    stepper(ed->time.noteDownButton, kCurrentNoteDown, 300);
    stepper(ed->time.noteUpButton, kCurrentNoteUp, 315);
    stepper(ed->time.tempoDownButton, kCurrentTempoDown, 330);
    stepper(ed->time.tempoUpButton, kCurrentTempoUp, 345);
    // The rows for each tap start at y 320 and sit 30 px apart. Each filter selector is 27 px wide
    // and has a 216 px list area beside it. Every delay bar gets the same rectangle; only the last
    // argument, tap + 1, differs between them.
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        const CCoord y = 320 + 30 * tap;
        const CRect selector = at(20, y, 27, 30);
        ensure(f, ed->taps.filterTypeSelectors[tap], [&] {
            return new CVEK417LoopSelectorWithList(selector, at(20, y, 216, 30), ed, kTypeFilter0 + tap,
                                                   bitmap(kImageFilterTypeList), bitmap(kImageFilterTypeHover),
                                                   bitmap(kImageFilterTypeSelected), 8);
        });
        const CRect knob = at(260, y, 226, 36);
        ensure(f, ed->taps.delayTimeKnobs[tap], [&] {
            return new CFocusHorizintalKnob(knob, ed, kDelayTimeTap0 + tap, 201, 36, bitmap(kImageDelayTimeBar),
                                            CPoint(), 12, knob);
        });
        ensure(f, ed->graph.delayBars[tap],
               [&] { return new CDelayTimeVolume(at(500, 320, 306, 73), ed, 427, nullptr, 1, int8_t(tap + 1)); });
    }
    ensure(f, ed->globals.fbFilterTypeSelector, [&] {
        return new CVEK417LoopSelectorWithList(at(60, 320, 27, 30), at(60, 320, 216, 30), ed, kTypeFilterFB,
                                               bitmap(kImageFilterTypeList), bitmap(kImageFilterTypeHover),
                                               bitmap(kImageFilterTypeSelected), 6);
    });
}

void DisplayTest::openForIdlePasses() {
    clock.set(100000);
    openDisplay();
    idle();
}

// One pixel is sampled per cell, 10 px into the cell, on the view's last row (r.bottom - 1, since
// bottom is the exclusive edge). For example, cell 2 is read at left + 2 × kCellPitch + 10. A
// marker from any image other than the big font reads '?'.
std::string DisplayTest::valueLine() {
    const CRect& r = editor()->readouts.bigText->getViewSize();
    std::string text;
    for (int k = 0; k < CBigText_2::kCharacterCells; ++k) {
        const int x = int(r.left) + CBigText_2::kCellPitch * k + 10;
        text += glyphOf(markerAt(x, int(r.bottom) - 1), kImageBigFont);
    }
    return text;
}

// This works the same way for the small font: 4 px into each column, on the last pixel row of a
// glyph measured down from the view's top.
std::string DisplayTest::hintLine() {
    const CRect& r = editor()->readouts.smallText->getViewSize();
    std::string text;
    for (int k = 0; k < CSmallText_2::kColumns; ++k) {
        const int x = int(r.left) + CSmallText_2::kColumnPitch * k + 4;
        text += glyphOf(markerAt(x, int(r.top) + CSmallText_2::kGlyphHeight - 1), kImageSmallFont);
    }
    return text;
}

tapestrine::editor::DigitGlyphs DisplayTest::tempoDigitsShown() {
    return glyphsOf(editor()->time.tempoDigits, true);
}

tapestrine::editor::DigitGlyphs DisplayTest::noteDigitsShown() {
    return glyphsOf(editor()->time.noteDigits, false);
}

tapestrine::editor::DigitGlyphs DisplayTest::lfoRateDigitsShown() {
    return glyphsOf(editor()->time.lfoRateDigits, false);
}

// The point goes straight to the frame's platform handler, with no control in between.
void DisplayTest::moveMouse(CCoord x, CCoord y, int32_t buttons) {
    CPoint where(x, y);
    frame()->platformOnMouseMoved(where, CButtonState(buttons));
}

// The press and the release land on the same point. For a control spanning (300, 240) to (306,
// 248), that point is (303, 244).
void DisplayTest::click(CControl* control, int32_t buttons) {
    const CRect& r = control->getViewSize();
    CPoint where((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    frame()->platformOnMouseDown(where, CButtonState(buttons));
    frame()->platformOnMouseUp(where, CButtonState(buttons));
}

// The clock is moved on before the pass, so the idle pass sees the later tick count.
void DisplayTest::idleAfter(uint32_t ms) {
    clock.advance(ms);
    idle();
}

}  // namespace editortest
