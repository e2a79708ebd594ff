// The controls outside the display panel: the top section, the eight tap rows, the feedback row,
// the modulation section, the logo and the column-header click areas. One line per control (or per
// column of eight); rectangles are (left, top, right, bottom) in window pixels.
//
// A knob resets to its parameter's default. The buttons, switches, selectors and modulation
// controls reset to values of their own, written here: in places they differ from their
// parameters' defaults (POWER, SelectFB, the LFO rate, phase and follower speed).
#include <cstddef>

#include "editor/control_maker.h"
#include "editor/editor_images.h"
#include "editor/editor_layout.h"
#include "editor/vek417_editor.h"
#include "parameters/parameter_table.h"
#include "resources/image_ids.h"

using namespace tapestrine::resources;

namespace tapestrine::editor {

namespace {

// A rotary knob: its parameter's default, the knob zoom, and the effect's value of its tag.
CAnimKnob3* rotary(ControlMaker& make, const CRect& rect, int32_t tag, int32_t image) {
    return make.knob(rect, tag, image).defaultValue(parameterDefault(tag)).zoom(kKnobZoom).effectValue().show();
}

// A two-state button that tells its listener before the idle work, showing the effect's value.
CNewOnOffButton* toggle(ControlMaker& make, const CRect& rect, int32_t tag, int32_t image) {
    return make.onOff(rect, tag, image).effectHostValue().show();
}

// Tap row i lies 36 pixels below row i - 1.
constexpr CCoord kTapRowPitch = 36;

// The rectangle arrives by value, so a table's tap-1 rectangle is never changed. Only top and
// bottom move; left and right stay. With tap index i counted from 0, tap 1 is left as it is. Tap 8
// (i = 7) moves down 36 × 7 = 252 pixels, so {76, 193, 109, 228} becomes {76, 445, 109, 480}.
CRect inTapRow(CRect rect, int tap) {
    rect.top += kTapRowPitch * tap;
    rect.bottom += kTapRowPitch * tap;
    return rect;
}

// A column of eight rotary knobs or eight two-state buttons, one per tap row, made column by column
// in the order of the tables below: the member it fills, tap 1's rectangle, tap 1's parameter and
// the image.
using TapRows = VEK417Editor::TapRows;
// One of the two member pointers is set and the other is null. knobs() and buttons() guarantee
// this, and makeColumns chooses the kind by testing the knob pointer alone. The four coordinates
// are tap 1's; every other row comes from inTapRow.
struct TapColumn {
    CAnimKnob3* (TapRows::*knobs)[VEK417Editor::kTaps];         // a column of knobs, or
    CNewOnOffButton* (TapRows::*buttons)[VEK417Editor::kTaps];  // a column of buttons
    CCoord left, top, right, bottom;
    int32_t firstTag;
    int32_t image;
};

// A constexpr builder, so the column tables below can be constexpr arrays. The button member is
// left null.
constexpr TapColumn knobs(CAnimKnob3* (TapRows::*column)[VEK417Editor::kTaps], CCoord left, CCoord top, CCoord right,
                          CCoord bottom, int32_t firstTag, int32_t image) {
    return {column, nullptr, left, top, right, bottom, firstTag, image};
}

// The mirror of knobs(): the knob member is null, so makeColumns takes the toggle branch for this
// column.
constexpr TapColumn buttons(CNewOnOffButton* (TapRows::*column)[VEK417Editor::kTaps], CCoord left, CCoord top,
                            CCoord right, CCoord bottom, int32_t firstTag, int32_t image) {
    return {nullptr, column, left, top, right, bottom, firstTag, image};
}

// Between the columns with controls of their own kind: the width knobs, the delay steppers and
// bars, the filter type selectors.
constexpr TapColumn kColumnsBeforeWidth[] = {
    knobs(&TapRows::amtTapKnobs, 76, 193, 109, 228, kAmtTap0, kImageKnobAmtTap),
    buttons(&TapRows::amtPostTapButtons, 109, 195, 122, 207, kAmtPostTap0, kImageAmtPostTap),
    knobs(&TapRows::gainTapKnobs, 125, 194, 160, 228, kGainTap0, kImageKnobGainTap),
};
// The pan knobs begin at x 195, where the width column made between the two tables ends.
constexpr TapColumn kColumnsAfterWidth[] = {
    knobs(&TapRows::panTapKnobs, 195, 194, 230, 228, kPanTap0, kImageKnobPanTap),
};
// The table order is the order of creation, not the order of x. The filter-on column at 490 comes
// after the reverb columns at 809. The first two entries share x 56 and stack in one row (tops 196
// and 211), as do the drive pair at 728.
constexpr TapColumn kColumnsAfterDelay[] = {
    buttons(&TapRows::tapToFBButtons, 56, 196, 75, 211, kTapToFB0, kImageTapToFB),
    buttons(&TapRows::linkTapButtons, 56, 211, 75, 226, kLinkTap0, kImageLinkTap),
    buttons(&TapRows::activeDrvButtons, 728, 196, 749, 211, kActiveDrv0, kImageActiveDrv),
    buttons(&TapRows::prePostDrvButtons, 728, 211, 749, 226, kPrePostDrv0, kImagePrePostDrv),
    knobs(&TapRows::saturationDrvKnobs, 751, 193, 789, 228, kSaturationDrv0, kImageKnobSaturationDrv),
    buttons(&TapRows::activeRevTapButtons, 788, 196, 809, 226, kActiveRev0, kImageActiveRevTap),
    knobs(&TapRows::dryWetRevKnobs, 809, 193, 846, 228, kDryWetRev0, kImageKnobDryWetRev),
    buttons(&TapRows::activeFilterButtons, 490, 196, 511, 226, kActiveFilter0, kImageActiveFilter),
};
// Made after the filter type selectors. These columns start at 545, just right of the selectors'
// own 513..540 area.
constexpr TapColumn kColumnsAfterFilterType[] = {
    knobs(&TapRows::cutFilterKnobs, 545, 194, 580, 228, kCutFilter0, kImageKnobCutFilter),
    knobs(&TapRows::resoBandFilterKnobs, 580, 194, 615, 228, kResoBandFilter0, kImageKnobResoBandFilter),
    knobs(&TapRows::gainFilterKnobs, 615, 193, 650, 228, kGainFilter0, kImageKnobGainFilter),
    knobs(&TapRows::sourceFilterKnobs, 650, 193, 680, 228, kSourceFilter0, kImageKnobSourceFilter),
    buttons(&TapRows::phaseFilterButtons, 680, 195, 692, 207, kPhaseFilter0, kImagePhaseFilter),
    knobs(&TapRows::depthFilterKnobs, 691, 193, 729, 228, kDepthFilter0, kImageKnobDepthFilter),
};

// N is deduced from the table passed in, so each table goes in with its own length.
template <std::size_t N>
void makeColumns(VEK417Editor& e, ControlMaker& make, const TapColumn (&columns)[N]) {
    // Columns form the outer loop and taps the inner one. Each control's tag is firstTag + i, so
    // the eight tags of every column must be consecutive, for example kAmtTap0 to kAmtTap0 + 7.
    for (const TapColumn& column : columns) {
        for (int i = 0; i < VEK417Editor::kTaps; ++i) {
            const CRect rect = inTapRow({column.left, column.top, column.right, column.bottom}, i);
            // The TapColumn invariant above decides the branch. A column with both pointers null
            // would reach the toggle branch.
            if (column.knobs)
                (e.taps.*column.knobs)[i] = rotary(make, rect, column.firstTag + i, column.image);
            else
                (e.taps.*column.buttons)[i] = toggle(make, rect, column.firstTag + i, column.image);
        }
    }
}

// The column-header click areas: their tags and left edges and widths, left to right.
struct HeaderArea {
    int32_t tag;
    CCoord left;
    CCoord width;
};
// Each area runs from left to left + width across the header band. For example, kResetDelayKick
// covers 332..384.
constexpr HeaderArea kHeaderAreas[VEK417Editor::kResetKicks] = {
    {kResetOnOffKick, 26, 32},  {kResetAmtKick, 81, 22},    {kResetFBPostKick, 103, 22}, {kResetGainKick, 130, 22},
    {kResetWidthKick, 161, 29}, {kResetBalKick, 200, 20},   {kResetDelayKick, 332, 52},  {kResetFilterOnKick, 490, 21},
    {kResetTypeKick, 514, 26},  {kResetFreqtKick, 547, 26}, {kResetResoKick, 582, 26},   {kResetFGainKick, 617, 26},
    {kResetSrcKick, 655, 19},   {kResetPhsKick, 676, 19},   {kResetDepthKick, 695, 26},  {kResetDrvOnKick, 728, 22},
    {kResetDrvKick, 757, 19},   {kResetRevOnKick, 789, 19}, {kResetRevKick, 816, 20},
};
// Every area shares this band (173..192), which ends where the first tap row's delay bar begins
// (top 192).
constexpr CCoord kHeaderTop = 173;
constexpr CCoord kHeaderBottom = 192;

}  // namespace

// One ControlMaker serves every section. The display panel's two runs are interleaved: the first
// after the feedback row, the second after the modulation section.
void buildWindowControls(VEK417Editor& editor, EditorImages& images) {
    ControlMaker make(editor, images);
    buildTopSection(editor, make);
    buildTapRows(editor, make);
    buildFeedbackRow(editor, make);
    buildPanelFirstRun(editor, make);
    buildModulationSection(editor, make);
    buildPanelSecondRun(editor, make);
    buildHeaderClickAreas(editor, make);
}

void buildTopSection(VEK417Editor& e, ControlMaker& make) {
    // POWER resets to 0 rather than to its parameter's default, as a rotary would.
    e.globals.onOffButton = make.onOff({46, 21, 103, 78}, kOnOff, kImageOnOff).defaultValue(0).effectHostValue().show();
    e.globals.inputGainKnob = rotary(make, {45, 117, 96, 167}, kInputGain, kImageKnobInputGain);
    e.globals.outputGainKnob = rotary(make, {145, 117, 195, 167}, kOutputGain, kImageKnobOutputGain);
    // The mix knob is made after the output knob, but it sits between the input and output knobs
    // (x 97..145).
    e.globals.outputMixKnob = rotary(make, {97, 117, 145, 167}, kOutputMix, kImageKnobOutputMix);
    // resetTapSequence and endTapSequence give this pad a new kImageTapPad background, the image
    // it is built with here. That returns it to this look when a sequence ends.
    e.globals.tapPadButton = make.kick({766, 21, 823, 78}, kTapPad, kImageTapPad).show();
    // When this switch changes, valueChanged automates kTapTempoPad and ends any running tap
    // sequence.
    e.globals.tapTempoPadSwitch = make.verticalSwitch({724, 44, 762, 84}, kTapTempoPad, kImageTapTempoSwitch, 2, 2)
                                      .defaultValue(0)
                                      .effectHostValue()
                                      .show();
    e.globals.variationRevButton = toggle(make, {717, 92, 752, 121}, kVARiationRev, kImageVariationRev);
    e.globals.activeRevButton = toggle(make, {681, 92, 717, 121}, kActiveRev, kImageActiveRev);
    e.globals.modeRevSwitch = make.verticalSwitch({717, 124, 752, 164}, kModeRev, kImageModeRevSwitch, 2, 2)
                                  .defaultValue(0)
                                  .effectHostValue()
                                  .show();
    e.globals.typeRevSwitch = make.verticalSwitch({679, 124, 717, 164}, kTypeRev, kImageTypeRevSwitch, 2, 2)
                                  .defaultValue(0)
                                  .effectHostValue()
                                  .show();
    e.globals.dampRevKnob = rotary(make, {753, 125, 791, 166}, kDampRev, kImageKnobDampRev);
    e.globals.amtRevKnob = rotary(make, {790, 125, 830, 164}, kAmtRev, kImageKnobAmtRev);
}

void buildTapRows(VEK417Editor& e, ControlMaker& make) {
    constexpr int n = VEK417Editor::kTaps;
    // The image is kImageTapButton1 + i, so the eight tap-button images must be consecutive like
    // the tags.
    for (int i = 0; i < n; ++i)
        e.taps.tapOnButtons[i] =
            make.onOffRight(inTapRow({27, 195, 56, 226}, i), kOnOffTap0 + i, kImageTapButton1 + i, 1)
                .effectHostValue()
                .show();
    // Made in the order of their x, left to right: amount, post button and gain, then width, then
    // pan.
    makeColumns(e, make, kColumnsBeforeWidth);
    for (int i = 0; i < n; ++i)
        e.taps.widthTapKnobs[i] = make.listKnob(inTapRow({160, 194, 195, 228}, i), kWidthTap0 + i, kImageKnobWidthTap)
                                      .widthList()
                                      .zoom(kKnobZoom)
                                      .effectValue()
                                      .show();
    makeColumns(e, make, kColumnsAfterWidth);
    // The up stepper lies right of the bar (x 471) and the down stepper left of it (x 230). Both
    // are quick kicks with consecutive per-tap tags.
    for (int i = 0; i < n; ++i)
        e.taps.delayTimeTapUpButtons[i] =
            make.quickKick(inTapRow({471, 195, 486, 228}, i), kDelayTimeTap0Up + i, kImageDelayStepUp).show();
    for (int i = 0; i < n; ++i)
        e.taps.delayTimeTapDownButtons[i] =
            make.quickKick(inTapRow({230, 194, 245, 227}, i), kDelayTimeTap0Down + i, kImageDelayStepDown).show();
    // The bars show the effect's display value of each tap's delay at the current zoom, held within
    // 0..1; all eight paint across one group.
    const CRect delayGroup(245, 192, 465, 480);
    // Each bar shows kDelayDisplay0 + i scaled by graph.delayDisplayScale. The idle calls
    // placeDelays when any of those display values changes. Tap 8's bar ends at 192 + 36 + 252 =
    // 480, the bottom of delayGroup. valueChanged redraws these bars whenever a change takes the
    // common ending.
    for (int i = 0; i < n; ++i)
        e.taps.delayTimeKnobs[i] =
            make.delayBar(inTapRow({245, 192, 471, 228}, i), kDelayTimeTap0 + i, kImageDelayTimeBar, 12, delayGroup)
                .defaultValue(0)
                .zoom(1)
                .host(make.v(kDelayDisplay0 + i) * e.graph.delayDisplayScale)
                .bounce()
                .show();
    makeColumns(e, make, kColumnsAfterDelay);
    // The second rectangle reaches x 729 over the filter columns. The idle's closeLeftLists closes
    // an open list when the mouse leaves the selector's view while a button is down or another
    // control was touched last.
    for (int i = 0; i < n; ++i)
        e.taps.filterTypeSelectors[i] =
            make.listSelector(inTapRow({513, 196, 540, 226}, i), inTapRow({513, 196, 729, 226}, i), kTypeFilter0 + i,
                              kImageFilterTypeList, kImageFilterTypeHover, kImageFilterTypeSelected, 8)
                .defaultValue(0)
                .effectValue()
                .show();
    makeColumns(e, make, kColumnsAfterFilterType);
}

void buildFeedbackRow(VEK417Editor& e, ControlMaker& make) {
    e.globals.activeFBButton = toggle(make, {27, 485, 48, 515}, kActiveFB, kImageActiveFB);
    // Shows the raw mode 0, 1 or 2 as its state.
    e.globals.modeFBButton =
        make.modeButton({52, 487, 120, 514}, kModeFB, kImageModeFBButton).defaultValue(0).effectHostValue().show();
    e.globals.selectFBSelector =
        make.selector({120, 487, 139, 514}, kSelectFB, kImageSelectFBSelector, 9).defaultValue(0).effectValue().show();
    e.globals.gainFBKnob = rotary(make, {159, 483, 196, 519}, kGainFB, kImageKnobGainFB);
    // valueChanged treats the two feedback pans as a pair. While kLinkPanFB is set, moving one
    // shifts the other by the same amount, held within 0..1.
    e.globals.panLFBKnob = rotary(make, {195, 483, 231, 518}, kPanLFB, kImageKnobPanLFB);
    e.globals.panRFBKnob = rotary(make, {245, 483, 286, 518}, kPanRFB, kImageKnobPanRFB);
    // The link button sits in the gap between the two pans (x 231..243).
    e.globals.linkPanFBButton = toggle(make, {231, 485, 243, 498}, kLinkPanFB, kImageLinkPanFB);
    e.globals.activeFilterFBButton = toggle(make, {490, 485, 511, 515}, kActiveFilterFB, kImageActiveFilter);
    e.globals.fbFilterTypeSelector =
        make.listSelector({513, 485, 540, 515}, {513, 485, 675, 515}, kTypeFilterFB, kImageFBFilterTypeList,
                          kImageFBFilterTypeHover, kImageFBFilterTypeSelected, 6)
            .defaultValue(0)
            .effectValue()
            .show();
    e.globals.cutFilterFBKnob = rotary(make, {543, 483, 580, 517}, kCutFilterFB, kImageKnobCutFilterFB);
    e.globals.resoBandFilterFBKnob = rotary(make, {580, 483, 617, 517}, kResoBandFilterFB, kImageKnobResoBandFilterFB);
    e.globals.sourceFilterFBKnob = rotary(make, {647, 483, 686, 517}, kSourceFilterFB, kImageKnobSourceFilterFB);
    e.globals.depthFilterFBKnob = rotary(make, {690, 483, 729, 517}, kDepthFilterFB, kImageKnobDepthFilterFB);
    e.globals.panicButton = make.kick({795, 484, 845, 517}, kPanic, kImagePanic).show();
    e.globals.activeDrvFBButton = toggle(make, {729, 485, 750, 515}, kActiveDrvFB, kImageActiveDrvFB);
    e.globals.saturationDrvFBKnob = rotary(make, {750, 483, 789, 517}, kSaturationDrvFB, kImageKnobSaturationDrvFB);
}

void buildModulationSection(VEK417Editor& e, ControlMaker& make) {
    e.globals.activeModButton =
        make.onOff({565, 40, 605, 51}, kActiveMod, kImageActiveMod).defaultValue(0).effectHostValue().show();
    e.globals.synchroModButton =
        make.onOff({617, 40, 644, 51}, kSynchroMod, kImageSynchroMod).defaultValue(0).effectHostValue().show();
    e.globals.waveModSwitch = make.horizontalSwitch({565, 53, 644, 64}, kWaveMod, kImageWaveModSwitch, 5, 5)
                                  .defaultValue(0)
                                  .effectHostValue()
                                  .show();
    // Each press steps NumMod by 0.25 in a ring, and DenomMod by 1/12. For example, 0.75 + 0.25
    // gives 1.0, which stays; the next press gives 1.25, which wraps to 0. A left click with
    // control steps down instead, and going below 0 wraps to 1.
    e.globals.numModButton = make.kick({565, 75, 576, 86}, kNumMod, kImageNumMod).show();
    e.globals.denomModButton = make.kick({633, 75, 644, 86}, kDenomMod, kImageDenomMod).show();
    // Right to left: lfoRateDigits[3] is the leftmost digit.
    constexpr CCoord kLfoDigitLeft[VEK417Editor::kDigits] = {612, 606, 598, 592};
    // The lefts fall from 612 to 592, so index 3 is the leftmost digit. showLfoRateDigits writes
    // glyphs[0] through kRightFirst into views[3], at x 592.
    makeDigits(e, make, e.time.lfoRateDigits, kLfoDigitLeft, 67, kFreqMod);
    // The drag area (576..633) covers the digit row. refreshLfoRate sets this knob by setValue
    // when the effect recomputes the rate, so that refresh sends no edit back.
    e.globals.freqModKnob =
        make.dragArea({576, 67, 633, 86}, kFreqMod).defaultValue(0.5f).wheel(0.025f).effectValue().show();
    // This must follow makeDigits, since it writes into the digit views just made. It shows the
    // rate once at build time; showGlyphs skips any view that is null.
    e.showLfoRateDigits(make.v(kFreqMod));
    // Both bars reset to the middle, 0.5. The header notes that phase and follower speed differ
    // here from their parameters' defaults.
    e.globals.phaseModKnob = make.horizontalBar({568, 96, 641, 108}, kPhaseMod, kImagePhaseModBar)
                                 .defaultValue(0.5f)
                                 .zoom(kKnobZoom)
                                 .effectHostValue()
                                 .show();
    e.globals.speedModKnob = make.horizontalBar({568, 119, 641, 131}, kSpeedMod, kImageSpeedModBar)
                                 .defaultValue(0.5f)
                                 .zoom(kKnobZoom)
                                 .effectHostValue()
                                 .show();
    e.globals.sourceModSelector = make.selector({615, 134, 642, 145}, kSourceMod, kImageSourceModSelector, 10)
                                      .defaultValue(0)
                                      .effectValue()
                                      .show();
}

void buildHeaderClickAreas(VEK417Editor& e, ControlMaker& make) {
    // The logo takes the tag kAbout. valueChanged returns before any edit for a tag of kAbout or
    // above, so a click on it automates nothing. The hover readout still shows kAbout.
    e.globals.logoDisplay = make.movie({111, 57, 199, 91}, kAbout, kImageLogo, 1).host(0).show();
    // The header areas are made last, one per entry of kHeaderAreas, each with the value 0.
    for (int k = 0; k < VEK417Editor::kResetKicks; ++k) {
        const HeaderArea& area = kHeaderAreas[k];
        e.globals.resetKickButtons[k] =
            make.clickArea({area.left, kHeaderTop, area.left + area.width, kHeaderBottom}, area.tag).value(0).show();
    }
}

}  // namespace tapestrine::editor
