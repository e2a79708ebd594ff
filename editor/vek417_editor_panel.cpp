// The display panel's controls, in two runs: the first (face, MIDI row, tempo and note readouts,
// meters, edit-row selector and label, tap lamps, the eleven rows of edit bars) after the feedback
// row, the second (value and hint lines, zoom controls, graph button, the graph's tap bars) after
// the modulation section. Controls of one view or edit row are kept out of the frame here; the
// views show them (vek417_editor_views.cpp).
#include "editor/control_maker.h"
#include "editor/editor_layout.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "parameters/parameter_table.h"
#include "resources/image_ids.h"

using namespace tapestrine::resources;

namespace tapestrine::editor {

namespace {

// A digit glyph is 5 by 7 pixels, so makeDigits gives each digit a rectangle from its left edge
// and the shared top row.
constexpr CCoord kDigitWidth = 5;
constexpr CCoord kDigitHeight = 7;

// One row of edit bars: the display tag and the parameter of tap 0, the strip. A bar's default is
// its parameter's.
struct EditBarRow {
    // Points at one of EditRows' arrays of kTaps bar pointers; makeEditBars fills that array
    // through e.rows.*bars, so each row writes its own member.
    CBarAnimKnob* (VEK417Editor::EditRows::*bars)[VEK417Editor::kTaps];
    // Tap i's bar gets the tag firstTag + i and the parameter firstParameter + i, so the display
    // tags and the parameters of the eight taps must run consecutively.
    int32_t firstTag;
    int32_t firstParameter;
    int32_t image;
};

// In the order of making; the width row is made apart (its bars step through a value list).
constexpr EditBarRow kEditBarsBeforeWidth[] = {
    {&VEK417Editor::EditRows::amtTapBars, kAmtTap0Display, kAmtTap0, kImageEditBarRising},
    {&VEK417Editor::EditRows::gainTapBars, kGainTap0Display, kGainTap0, kImageEditBarCentred},
};
// Made after the width row, in this order, by the loop at the end of buildPanelFirstRun.
constexpr EditBarRow kEditBarsAfterWidth[] = {
    {&VEK417Editor::EditRows::panTapBars, kPanTap0Display, kPanTap0, kImageEditBarCentred},
    {&VEK417Editor::EditRows::cutFilterBars, kCutFilter0Display, kCutFilter0, kImageEditBarRising},
    {&VEK417Editor::EditRows::resoBandFilterBars, kResoBandFilter0Display, kResoBandFilter0, kImageEditBarRising},
    {&VEK417Editor::EditRows::gainFilterBars, kGainFilter0Display, kGainFilter0, kImageEditBarCentred},
    {&VEK417Editor::EditRows::sourceFilterBars, kSourceFilter0Display, kSourceFilter0, kImageEditBarCentred},
    {&VEK417Editor::EditRows::depthFilterBars, kDepthFilter0Display, kDepthFilter0, kImageEditBarCentred},
    {&VEK417Editor::EditRows::saturationDrvBars, kSaturationDrv0Display, kSaturationDrv0, kImageEditBarRising},
    {&VEK417Editor::EditRows::dryWetRevBars, kDryWetRev0Display, kDryWetRev0, kImageEditBarRising},
};

// Tap i's bar, lamp and rows lie 10 pixels right of tap i - 1's.
constexpr CCoord kBarPitch = 10;

// Tap 0's bar spans x 453 to 463 and tap 3's spans 483 to 493, both from y 51 to 132.
CRect editBarRect(int tap) {
    return CRect(453 + kBarPitch * tap, 51, 463 + kBarPitch * tap, 132);
}

// One stroke paints across the eight bars of a row.
CRect editBarGroup() {
    // 453 is tap 0's left edge and 533 is tap 7's right edge (463 + 7 * 10), so the group covers
    // exactly the eight bar rectangles.
    return CRect(453, 51, 533, 132);
}

// Every bar of the row gets its parameter's default, zoom 1 and its parameter's current value, and
// is kept out of the frame, since only the chosen edit row is shown by the views.
void makeEditBars(VEK417Editor& e, ControlMaker& make, const EditBarRow& row) {
    for (int i = 0; i < VEK417Editor::kTaps; ++i)
        (e.rows.*row.bars)[i] = make.bar(editBarRect(i), row.firstTag + i, row.image, editBarGroup())
                                    .defaultValue(parameterDefault(row.firstParameter + i))
                                    .zoom(1)
                                    .host(make.v(row.firstParameter + i))
                                    .keep();
}

}  // namespace

// frames is digitScale truncated; glyph g sits at the value g / digitScale, so with a digitScale
// of 11 the blank is 10 / 11, about 0.91, which picks frame 10. Each digit starts blank and is
// shown.
void makeDigits(VEK417Editor& e, ControlMaker& make, CNewMovieBitmap* (&digits)[4], const CCoord (&left)[4], CCoord top,
                int32_t tag) {
    const int32_t frames = static_cast<int32_t>(e.time.digitScale);
    // Glyph 10 is the blank.
    const float blank = 10.0f / e.time.digitScale;
    // Digit d is placed at left[d], so the order of the left edges decides which array slot is
    // which digit.
    for (int d = 0; d < VEK417Editor::kDigits; ++d)
        digits[d] = make.movie({left[d], top, left[d] + kDigitWidth, top + kDigitHeight}, tag, kImageDigits, frames)
                        .host(blank)
                        .show();
}

// The order of steps matters: each show call here runs only after the controls it sets exist (the
// tempo and note digits, the meter switch and lamps, the edit-row label).
void buildPanelFirstRun(VEK417Editor& e, ControlMaker& make) {
    // One frame and the tag kEND: the panel face only shows an image.
    e.readouts.lcdPanel = make.movie({222, 37, 538, 148}, kEND, kImageLcdPanel, 1).host(0).show();
    // Two frames, starting on frame 0.
    e.midi.midiLight = make.movie({225, 110, 251, 121}, kMIDIEvents, kImageMidiLight, 2).host(0).keep();
    e.midi.midiLearnButton = make.onOff({252, 110, 285, 121}, kMIDILearnVEK417, kImageMidiLearn).defaultValue(0).keep();
    e.midi.midiResetButton = make.kick({317, 110, 330, 121}, kMIDIResetVEK417, kImageMidiReset).keep();
    e.midi.midiLoadButton = make.kick({287, 110, 300, 121}, kMIDILoadVEK417, kImageMidiLoad).keep();
    e.midi.midiSaveButton = make.kick({302, 110, 315, 121}, kMIDISaveVEK417, kImageMidiSave).keep();
    e.time.timeTempoSyncSwitch =
        make.horizontalSwitch({351, 110, 434, 121}, kTimeTempoSync, kImageTimeTempoSyncSwitch, 3, 3)
            .defaultValue(0)
            .effectHostValue()
            .keep();

    e.time.tempoDownButton = make.quickKick({379, 134, 390, 145}, kCurrentTempoDown, kImageStepDown).show();
    e.time.tempoUpButton = make.quickKick({423, 134, 434, 145}, kCurrentTempoUp, kImageStepUp).show();
    constexpr CCoord kTempoDigitLeft[VEK417Editor::kDigits] = {394, 400, 406, 414};
    makeDigits(e, make, e.time.tempoDigits, kTempoDigitLeft, 125, kCurrentTempo);
    e.time.currentTempoKnob = make.dragArea({390, 126, 422, 144}, kCurrentTempo)
                                  .defaultValue(parameterDefault(kCurrentTempo))
                                  .wheel(0.0025f)
                                  .effectValue()
                                  .show();
    // The tempo digits were just built blank; this sets them from the tempo value the window was
    // built with.
    e.showTempoDigits(make.v(kCurrentTempo));

    e.time.noteDownButton = make.quickKick({325, 134, 336, 145}, kCurrentNoteDown, kImageStepDown).show();
    e.time.noteUpButton = make.quickKick({363, 134, 374, 145}, kCurrentNoteUp, kImageStepUp).show();
    // Right to left: noteDigits[3] is the leftmost digit.
    constexpr CCoord kNoteDigitLeft[VEK417Editor::kDigits] = {356, 350, 344, 338};
    makeDigits(e, make, e.time.noteDigits, kNoteDigitLeft, 125, kCurrentNote);
    // No default: a reset gesture on the note leaves it alone.
    e.time.currentNoteKnob = make.dragArea({336, 125, 363, 145}, kCurrentNote).wheel(0.6f).effectValue().show();
    // Sets the note digits from the current note value.
    e.showQuantizeDigits(make.v(kCurrentNote));

    // 73 frames each, both starting at 0; the right meter is made before the left.
    e.meters.meterR = make.movie({246, 64, 391, 75}, kMeterR, kImageLevelMeter, 73).host(0).keep();
    e.meters.meterL = make.movie({246, 40, 391, 51}, kMeterL, kImageLevelMeter, 73).host(0).keep();
    e.meters.meterModeSwitch = make.verticalSwitch({413, 40, 434, 75}, kMeterMode, kImageMeterModeSwitch, 3, 3)
                                   .defaultValue(0.5f)
                                   .host(make.v(kMeterMode))
                                   .keep();
    // Lamps and clip lights start on frame 0; the setParameter call below picks their frames for
    // the current meter mode.
    e.meters.clipLightR = make.movie({392, 64, 395, 75}, kMeterMode, kImageClipLight, 2).host(0).keep();
    e.meters.clipLightL = make.movie({392, 40, 395, 51}, kMeterMode, kImageClipLight, 2).host(0).keep();
    e.meters.meterScaleLamps[1] = make.movie({399, 64, 407, 75}, kMeterMode, kImageMeterLampRight, 2).host(0).keep();
    e.meters.meterScaleLamps[0] = make.movie({399, 40, 407, 51}, kMeterMode, kImageMeterLampLeft, 2).host(0).keep();
    e.meters.meterScaleLamps[2] = make.movie({225, 42, 242, 49}, kMeterMode, kImageMeterLampSource, 2).host(0).keep();
    e.meters.meterScaleLamps[3] = make.movie({225, 66, 242, 73}, kMeterMode, kImageMeterLampSource, 2).host(0).keep();
    // The switch and the six lamps for the current meter mode.
    e.setParameter(kMeterMode, make.v(kMeterMode));

    // The caption and both separators start on frame 1 and stay out of the frame until a view
    // shows them.
    e.readouts.lcdCaption = make.movie({237, 52, 402, 63}, kEND, kImageLcdCaption, 2).host(1).keep();
    e.readouts.lcdSeparators[0] = make.movie({447, 51, 452, 132}, kEND, kImageLcdSeparator, 1).host(1).keep();
    e.readouts.lcdSeparators[1] = make.movie({531, 51, 536, 132}, kEND, kImageLcdSeparator, 1).host(1).keep();
    // 22 frames; showEditRowLabel picks the frame for the current edit row.
    e.rows.editRowLabel = make.movie({538, 40, 555, 135}, kEND, kImageEditRowLabel, 22).show();
    e.showEditRowLabel(e.rows.editRow);
    e.rows.lcdLeftButton = make.kick({448, 134, 459, 145}, kLCD_Left, kImageEditRowLeft).show();
    // The indicator below has 11 frames, one per edit row, and its value is editRow / 10, so row 4
    // gives 0.4 and frame 4.
    e.rows.lcdRightButton = make.kick({524, 134, 535, 145}, kLCD_Right, kImageEditRowRight).show();
    // Frame = edit row.
    e.rows.editRowIndicator = make.movie({462, 136, 521, 143}, kLCDSelectEdit, kImageEditRowIndicator, 11)
                                  .host(e.rows.editRow / 10.0f)
                                  .show();

    // Tap i's lamp lies just above its bars (y 40 to 49, bars start at 51), and tap i uses the
    // image kImageTapLed1 + i, so these images must be numbered consecutively.
    for (int i = 0; i < VEK417Editor::kTaps; ++i) {
        const CRect lamp(453 + kBarPitch * i, 40, 460 + kBarPitch * i, 49);
        e.rows.tapOnLeds[i] = make.onOff(lamp, kOnOffTap0 + i, kImageTapLed1 + i).host(make.v(kOnOffTap0 + i)).keep();
    }

    // Amount and gain rows first, then width, then the remaining eight rows: eleven rows, matching
    // the indicator's eleven frames.
    for (const EditBarRow& row : kEditBarsBeforeWidth) makeEditBars(e, make, row);
    // Width bars show the display tags kWidthTap0Display + i but take their values from kWidthTap0
    // + i, and no default is set for them.
    for (int i = 0; i < VEK417Editor::kTaps; ++i)
        e.rows.widthTapBars[i] = make.listBar(editBarRect(i), kWidthTap0Display + i, kImageEditBarWidth, editBarGroup())
                                     .widthList()
                                     .zoom(1)
                                     .host(make.v(kWidthTap0 + i))
                                     .keep();
    for (const EditBarRow& row : kEditBarsAfterWidth) makeEditBars(e, make, row);
}

// Runs after the modulation section; the graph bars need the zoom scales already read when the
// window opens.
void buildPanelSecondRun(VEK417Editor& e, ControlMaker& make) {
    // The value line starts with two blank cells and is shown at once; the hint line below starts
    // with two blanks but is kept out of the frame.
    e.readouts.bigText =
        make.valueLine({225, 80, 434, 96}, kBigText, kImageBigTextBackground, kImageBigFont, kImageBigSeparators)
            .then([](CBigText_2& line) { line.setCells("  "); })
            .show();
    e.readouts.smallText = make.hintLine({225, 98, 434, 105}, kSmallText, kImageSmallFont)
                               .then([](CSmallText_2& line) { line.setText("  "); })
                               .keep();
    // Plus and minus are plain kicks; the zoom step itself is held by the button and legend below.
    e.graph.zoomDelayPlusButton = make.kick({309, 134, 320, 145}, kZoomDelayPlus, kImageStepUp).show();
    e.graph.zoomDelayMinusButton = make.kick({250, 134, 261, 145}, kZoomDelayMinus, kImageStepDown).show();
    // kZoomDelay is held as the raw step 0..18.
    const float zoom = make.v(kZoomDelay) / parameterMaximum(kZoomDelay);
    // 19 frames, one per step 0..18; the step is divided by the maximum, so step 9 of 18 gives 0.5
    // and frame 9 in both the button and the legend.
    e.graph.zoomDelayButton =
        make.movieButton({261, 125, 309, 145}, kZoomDelay, kImageZoomButton, 19).host(zoom).show();
    e.graph.zoomDelayDisplay = make.movie({225, 113, 531, 120}, kZoomDelay, kImageZoomLegend, 19).host(zoom).keep();
    e.graph.graphDelayButton =
        make.onOff({225, 125, 245, 145}, kGraphDelay, kImageGraphButton).host(e.graph.graphViewValue).show();

    // All eight on one rectangle: tap 8's carries the background strip of the three graph modes.
    const CRect graph(225, 40, 531, 113);
    // Every tap bar is bipolar, starts at the current zoom index, and gets its delay display value
    // scaled by delayDisplayScale.
    auto placeTap = [&](CDelayTimeVolume& bar, int tap) {
        bar.setBipolar(true);
        bar.setZoom(e.graph.zoomIndex);
        bar.setDelayTime(make.v(kDelayDisplay0 + tap) * e.graph.delayDisplayScale);
    };
    // The last tap is made first, with the background image of 3 frames; the int8_t argument is
    // the tap number counted from 1, so the last tap gets kTaps.
    constexpr int last = VEK417Editor::kTaps - 1;
    e.graph.delayBars[last] = make.graphBar(graph, kEND, kImageGraphBackground, 3, int8_t(last + 1))
                                  .then([&](CDelayTimeVolume& bar) { placeTap(bar, last); })
                                  .keep();
    // Taps 0 to kTaps - 2 have no image of their own (image 0, one frame) and get the numbers 1 to
    // kTaps - 1.
    for (int i = 0; i < last; ++i)
        e.graph.delayBars[i] = make.graphBar(graph, kEND, 0, 1, int8_t(i + 1))
                                   .then([&](CDelayTimeVolume& bar) { placeTap(bar, i); })
                                   .keep();
    // Runs only once all kTaps bars exist, so the refresh reaches every bar.
    e.refreshGraphBars();
}

}  // namespace tapestrine::editor
