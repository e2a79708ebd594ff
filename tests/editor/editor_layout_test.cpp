// The window's layout as the editor builds it: every control's class, tag, rectangle, bitmap, initial
// value and view, against the layout the window is drawn for (one table, written from the window's
// design, not from the code), and what the two views put into the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/bitmap_font_text.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "controls/loop_buttons.h"
#include "controls/loop_selector.h"
#include "editor/cdelay_time_volume.h"
#include "platform/gui/cbitmap.h"
#include "tests/editor/editor_window_fixture.h"

namespace editortest {
namespace {

// Decides when a control sits in the frame, as meantToBeShown reads it: kOpen in both views
// (bigText excepted in the graph view), kNormal only while the view value is 0, kGraph only while
// it is not 0, kRow only in the normal view and only for the row's own edit row.
enum class Shown { kOpen, kNormal, kGraph, kRow };
// Tells expectedValue where a control's initial value comes from. kNone skips the value check,
// kParameter and kDelay read the effect at valueIndex + i, kConstant takes valueIndex / 1000, and
// kZoom derives it from the effect's zoom.
enum class Value { kNone, kParameter, kConstant, kZoom, kDelay };

using Pick = std::function<CControl*(VEK417Editor&, int)>;
// Picks a single member and ignores the element index, so a ONE row must list exactly one rect or
// every element would check the same control.
#define ONE(member) [](VEK417Editor& e, int) -> CControl* { return e.member; }
// Indexes the member array by element number. The row's rect count sets how many indices are read,
// so the array must hold at least that many entries.
#define EACH(member) [](VEK417Editor& e, int i) -> CControl* { return e.member[i]; }

// One row covers a control or a run of like controls, and element i's tag and image are derived
// from element 0. For example, tapOnButtons has tag 176, step 1, image 211 and step 1, so element
// 3 must carry tag 179 and image 214.
struct Row {
    const char* name;
    Pick pick;
    const std::type_info& type;
    // The number of rects is the number of elements: both tests loop over it, and it also decides
    // how many picks a row makes.
    std::vector<CRect> rects;  // one per element
    int32_t tag;               // of element 0; element i: tag + i * tagStep
    int tagStep;
    int32_t image;  // background bitmap id of element 0 (0: none); element i: image + i * imageStep
    int imageStep;
    Shown shown;
    int row;  // the edit row, for Shown::kRow
    Value value;
    // For lcdCaption, 1000 gives an expected value of 1.0, while 0 gives 0.0. For kZoom rows the
    // index goes unused.
    int32_t valueIndex;              // the effect's index of element 0 (element i: + i), or the constant x 1000
    std::vector<int32_t> tags = {};  // when the elements' tags do not step evenly
};

// Builds the one-rect list that a ONE row needs.
std::vector<CRect> one(CCoord l, CCoord t, CCoord r, CCoord b) {
    return {CRect(l, t, r, b)};
}
// Repeats one rect count times, shifting element i by i*dx and i*dy. For example, steps(447, 51,
// 452, 132, 2, 84, 0) gives 447,51,452,132 and then 531,51,536,132. With dx and dy both 0, as for
// delayBars, all elements share one rect.
std::vector<CRect> steps(CCoord l, CCoord t, CCoord r, CCoord b, int count, CCoord dx, CCoord dy) {
    std::vector<CRect> rects;
    for (int i = 0; i < count; ++i) rects.emplace_back(l + dx * i, t + dy * i, r + dx * i, b + dy * i);
    return rects;
}
// Eight tap rows spaced 36 px apart down the window. tapRows(27, 195, 56, 226) puts element 7 at
// 27,447,56,478.
std::vector<CRect> tapRows(CCoord l, CCoord t, CCoord r, CCoord b) {
    return steps(l, t, r, b, 8, 0, 36);
}
// Eight bar columns spaced 10 px apart across the display. barColumns(453, 51, 463, 132) puts
// element 7 at 523,51,533,132.
std::vector<CRect> barColumns(CCoord l, CCoord t, CCoord r, CCoord b) {
    return steps(l, t, r, b, 8, 10, 0);
}
// Gives one 5 by 7 px digit cell per left edge, in the order listed, so element 0 is the first
// left given. noteDigits and lfoRateDigits list their lefts from right to left, which makes
// element 0 the rightmost cell.
std::vector<CRect> digits(std::initializer_list<CCoord> lefts, CCoord top) {
    std::vector<CRect> rects;
    for (CCoord l : lefts) rects.emplace_back(l, top, l + 5, top + 7);
    return rects;
}

// The test compares this with the dynamic type of the control, and type_info equality is exact, so
// a subclass of the listed class fails the check.
#define T(cls) typeid(cls)
// Short names that keep the long table rows readable.
constexpr auto kP = Value::kParameter;
constexpr auto kNo = Value::kNone;

// The window as designed. Tags are ParameterIndex values; images are PNG resource ids.
const std::vector<Row>& layout() {
    // The table is built once, on the first call, and returned by reference. Its picks are
    // captureless lambdas, so it holds no editor and serves every window the tests open.
    static const std::vector<Row> rows = {
        // Top section.
        {"onOffButton", ONE(globals.onOffButton), T(CNewOnOffButton), one(46, 21, 103, 78), kOnOff, 0, 197, 0,
         Shown::kOpen, 0, kP, 0},
        {"inputGainKnob", ONE(globals.inputGainKnob), T(CAnimKnob3), one(45, 117, 96, 167), kInputGain, 0, 196, 0,
         Shown::kOpen, 0, kP, 1},
        {"outputGainKnob", ONE(globals.outputGainKnob), T(CAnimKnob3), one(145, 117, 195, 167), kOutputGain, 0, 237, 0,
         Shown::kOpen, 0, kP, 2},
        {"outputMixKnob", ONE(globals.outputMixKnob), T(CAnimKnob3), one(97, 117, 145, 167), kOutputMix, 0, 195, 0,
         Shown::kOpen, 0, kP, 3},
        {"tapPadButton", ONE(globals.tapPadButton), T(CNewKickButton), one(766, 21, 823, 78), kTapPad, 0, 219, 0,
         Shown::kOpen, 0, kNo, 0},
        {"tapTempoPadSwitch", ONE(globals.tapTempoPadSwitch), T(CNewVerticalSwitch), one(724, 44, 762, 84),
         kTapTempoPad, 0, 221, 0, Shown::kOpen, 0, kP, 23},
        {"variationRevButton", ONE(globals.variationRevButton), T(CNewOnOffButton), one(717, 92, 752, 121),
         kVARiationRev, 0, 248, 0, Shown::kOpen, 0, kP, 215},
        {"activeRevButton", ONE(globals.activeRevButton), T(CNewOnOffButton), one(681, 92, 717, 121), kActiveRev, 0,
         208, 0, Shown::kOpen, 0, kP, 22},
        {"modeRevSwitch", ONE(globals.modeRevSwitch), T(CNewVerticalSwitch), one(717, 124, 752, 164), kModeRev, 0, 207,
         0, Shown::kOpen, 0, kP, 18},
        {"typeRevSwitch", ONE(globals.typeRevSwitch), T(CNewVerticalSwitch), one(679, 124, 717, 164), kTypeRev, 0, 209,
         0, Shown::kOpen, 0, kP, 19},
        {"dampRevKnob", ONE(globals.dampRevKnob), T(CAnimKnob3), one(753, 125, 791, 166), kDampRev, 0, 205, 0,
         Shown::kOpen, 0, kP, 20},
        {"amtRevKnob", ONE(globals.amtRevKnob), T(CAnimKnob3), one(790, 125, 830, 164), kAmtRev, 0, 206, 0,
         Shown::kOpen, 0, kP, 21},
        // The eight tap rows.
        {"tapOnButtons", EACH(taps.tapOnButtons), T(COnOffButtonRight), tapRows(27, 195, 56, 226), 176, 1, 211, 1,
         Shown::kOpen, 0, kP, 176},
        {"amtTapKnobs", EACH(taps.amtTapKnobs), T(CAnimKnob3), tapRows(76, 193, 109, 228), 32, 1, 238, 0, Shown::kOpen,
         0, kP, 32},
        {"amtPostTapButtons", EACH(taps.amtPostTapButtons), T(CNewOnOffButton), tapRows(109, 195, 122, 207), 40, 1, 240,
         0, Shown::kOpen, 0, kP, 40},
        {"gainTapKnobs", EACH(taps.gainTapKnobs), T(CAnimKnob3), tapRows(125, 194, 160, 228), 48, 1, 133, 0,
         Shown::kOpen, 0, kP, 48},
        {"widthTapKnobs", EACH(taps.widthTapKnobs), T(CAnimKnob3_5), tapRows(160, 194, 195, 228), 56, 1, 131, 0,
         Shown::kOpen, 0, kP, 56},
        {"panTapKnobs", EACH(taps.panTapKnobs), T(CAnimKnob3), tapRows(195, 194, 230, 228), 64, 1, 222, 0, Shown::kOpen,
         0, kP, 64},
        {"delayTimeTapUpButtons", EACH(taps.delayTimeTapUpButtons), T(CQuickKickButton), tapRows(471, 195, 486, 228),
         321, 1, 138, 0, Shown::kOpen, 0, kNo, 0},
        {"delayTimeTapDownButtons", EACH(taps.delayTimeTapDownButtons), T(CQuickKickButton),
         tapRows(230, 194, 245, 227), 313, 1, 137, 0, Shown::kOpen, 0, kNo, 0},
        {"delayTimeKnobs", EACH(taps.delayTimeKnobs), T(CFocusHorizintalKnob), tapRows(245, 192, 471, 228), 24, 1, 135,
         0, Shown::kOpen, 0, Value::kDelay, 400},
        {"tapToFBButtons", EACH(taps.tapToFBButtons), T(CNewOnOffButton), tapRows(56, 196, 75, 211), 193, 1, 141, 0,
         Shown::kOpen, 0, kP, 193},
        {"linkTapButtons", EACH(taps.linkTapButtons), T(CNewOnOffButton), tapRows(56, 211, 75, 226), 184, 1, 194, 0,
         Shown::kOpen, 0, kP, 184},
        {"activeDrvButtons", EACH(taps.activeDrvButtons), T(CNewOnOffButton), tapRows(728, 196, 749, 211), 152, 1, 198,
         0, Shown::kOpen, 0, kP, 152},
        {"prePostDrvButtons", EACH(taps.prePostDrvButtons), T(CNewOnOffButton), tapRows(728, 211, 749, 226), 136, 1,
         204, 0, Shown::kOpen, 0, kP, 136},
        {"saturationDrvKnobs", EACH(taps.saturationDrvKnobs), T(CAnimKnob3), tapRows(751, 193, 789, 228), 144, 1, 223,
         0, Shown::kOpen, 0, kP, 144},
        {"activeRevTapButtons", EACH(taps.activeRevTapButtons), T(CNewOnOffButton), tapRows(788, 196, 809, 226), 168, 1,
         203, 0, Shown::kOpen, 0, kP, 168},
        {"dryWetRevKnobs", EACH(taps.dryWetRevKnobs), T(CAnimKnob3), tapRows(809, 193, 846, 228), 160, 1, 224, 0,
         Shown::kOpen, 0, kP, 160},
        {"activeFilterButtons", EACH(taps.activeFilterButtons), T(CNewOnOffButton), tapRows(490, 196, 511, 226), 128, 1,
         201, 0, Shown::kOpen, 0, kP, 128},
        {"filterTypeSelectors", EACH(taps.filterTypeSelectors), T(CVEK417LoopSelectorWithList),
         tapRows(513, 196, 540, 226), 72, 1, 143, 0, Shown::kOpen, 0, kNo, 0},
        {"cutFilterKnobs", EACH(taps.cutFilterKnobs), T(CAnimKnob3), tapRows(545, 194, 580, 228), 80, 1, 225, 0,
         Shown::kOpen, 0, kP, 80},
        {"resoBandFilterKnobs", EACH(taps.resoBandFilterKnobs), T(CAnimKnob3), tapRows(580, 194, 615, 228), 88, 1, 226,
         0, Shown::kOpen, 0, kP, 88},
        {"gainFilterKnobs", EACH(taps.gainFilterKnobs), T(CAnimKnob3), tapRows(615, 193, 650, 228), 96, 1, 227, 0,
         Shown::kOpen, 0, kP, 96},
        {"sourceFilterKnobs", EACH(taps.sourceFilterKnobs), T(CAnimKnob3), tapRows(650, 193, 680, 228), 104, 1, 228, 0,
         Shown::kOpen, 0, kP, 104},
        {"phaseFilterButtons", EACH(taps.phaseFilterButtons), T(CNewOnOffButton), tapRows(680, 195, 692, 207), 120, 1,
         142, 0, Shown::kOpen, 0, kP, 120},
        {"depthFilterKnobs", EACH(taps.depthFilterKnobs), T(CAnimKnob3), tapRows(691, 193, 729, 228), 112, 1, 229, 0,
         Shown::kOpen, 0, kP, 112},
        // The feedback row.
        {"activeFBButton", ONE(globals.activeFBButton), T(CNewOnOffButton), one(27, 485, 48, 515), kActiveFB, 0, 210, 0,
         Shown::kOpen, 0, kP, 214},
        {"modeFBButton", ONE(globals.modeFBButton), T(CLoopButtonFB), one(52, 487, 120, 514), kModeFB, 0, 242, 0,
         Shown::kOpen, 0, kNo, 0},
        {"selectFBSelector", ONE(globals.selectFBSelector), T(CVEK417LoopSelector), one(120, 487, 139, 514), kSelectFB,
         0, 241, 0, Shown::kOpen, 0, kNo, 0},
        {"gainFBKnob", ONE(globals.gainFBKnob), T(CAnimKnob3), one(159, 483, 196, 519), kGainFB, 0, 134, 0,
         Shown::kOpen, 0, kP, 202},
        {"panLFBKnob", ONE(globals.panLFBKnob), T(CAnimKnob3), one(195, 483, 231, 518), kPanLFB, 0, 132, 0,
         Shown::kOpen, 0, kP, 204},
        {"panRFBKnob", ONE(globals.panRFBKnob), T(CAnimKnob3), one(245, 483, 286, 518), kPanRFB, 0, 231, 0,
         Shown::kOpen, 0, kP, 203},
        {"linkPanFBButton", ONE(globals.linkPanFBButton), T(CNewOnOffButton), one(231, 485, 243, 498), kLinkPanFB, 0,
         193, 0, Shown::kOpen, 0, kP, 205},
        {"activeFilterFBButton", ONE(globals.activeFilterFBButton), T(CNewOnOffButton), one(490, 485, 511, 515),
         kActiveFilterFB, 0, 201, 0, Shown::kOpen, 0, kP, 211},
        {"fbFilterTypeSelector", ONE(globals.fbFilterTypeSelector), T(CVEK417LoopSelectorWithList),
         one(513, 485, 540, 515), kTypeFilterFB, 0, 144, 0, Shown::kOpen, 0, kNo, 0},
        {"cutFilterFBKnob", ONE(globals.cutFilterFBKnob), T(CAnimKnob3), one(543, 483, 580, 517), kCutFilterFB, 0, 232,
         0, Shown::kOpen, 0, kP, 207},
        {"resoBandFilterFBKnob", ONE(globals.resoBandFilterFBKnob), T(CAnimKnob3), one(580, 483, 617, 517),
         kResoBandFilterFB, 0, 233, 0, Shown::kOpen, 0, kP, 208},
        {"sourceFilterFBKnob", ONE(globals.sourceFilterFBKnob), T(CAnimKnob3), one(647, 483, 686, 517), kSourceFilterFB,
         0, 234, 0, Shown::kOpen, 0, kP, 209},
        {"depthFilterFBKnob", ONE(globals.depthFilterFBKnob), T(CAnimKnob3), one(690, 483, 729, 517), kDepthFilterFB, 0,
         235, 0, Shown::kOpen, 0, kP, 210},
        {"panicButton", ONE(globals.panicButton), T(CNewKickButton), one(795, 484, 845, 517), kPanic, 0, 243, 0,
         Shown::kOpen, 0, kNo, 0},
        {"activeDrvFBButton", ONE(globals.activeDrvFBButton), T(CNewOnOffButton), one(729, 485, 750, 515), kActiveDrvFB,
         0, 199, 0, Shown::kOpen, 0, kP, 213},
        {"saturationDrvFBKnob", ONE(globals.saturationDrvFBKnob), T(CAnimKnob3), one(750, 483, 789, 517),
         kSaturationDrvFB, 0, 236, 0, Shown::kOpen, 0, kP, 212},
        // The display panel.
        {"lcdPanel", ONE(readouts.lcdPanel), T(CNewMovieBitmap), one(222, 37, 538, 148), kEND, 0, 170, 0, Shown::kOpen,
         0, Value::kConstant, 0},
        {"midiLight", ONE(midi.midiLight), T(CNewMovieBitmap), one(225, 110, 251, 121), kMIDIEvents, 0, 171, 0,
         Shown::kNormal, 0, Value::kConstant, 0},
        {"midiLearnButton", ONE(midi.midiLearnButton), T(CNewOnOffButton), one(252, 110, 285, 121), kMIDILearnVEK417, 0,
         172, 0, Shown::kNormal, 0, kNo, 0},
        {"midiResetButton", ONE(midi.midiResetButton), T(CNewKickButton), one(317, 110, 330, 121), kMIDIResetVEK417, 0,
         174, 0, Shown::kNormal, 0, kNo, 0},
        {"midiLoadButton", ONE(midi.midiLoadButton), T(CNewKickButton), one(287, 110, 300, 121), kMIDILoadVEK417, 0,
         173, 0, Shown::kNormal, 0, kNo, 0},
        {"midiSaveButton", ONE(midi.midiSaveButton), T(CNewKickButton), one(302, 110, 315, 121), kMIDISaveVEK417, 0,
         175, 0, Shown::kNormal, 0, kNo, 0},
        {"timeTempoSyncSwitch", ONE(time.timeTempoSyncSwitch), T(CNewHorizontalSwitch), one(351, 110, 434, 121),
         kTimeTempoSync, 0, 188, 0, Shown::kNormal, 0, kP, 4},
        {"tempoDownButton", ONE(time.tempoDownButton), T(CQuickKickButton), one(379, 134, 390, 145), kCurrentTempoDown,
         0, 176, 0, Shown::kOpen, 0, kNo, 0},
        {"tempoUpButton", ONE(time.tempoUpButton), T(CQuickKickButton), one(423, 134, 434, 145), kCurrentTempoUp, 0,
         177, 0, Shown::kOpen, 0, kNo, 0},
        {"tempoDigits", EACH(time.tempoDigits), T(CNewMovieBitmap), digits({394, 400, 406, 414}, 125), kCurrentTempo, 0,
         185, 0, Shown::kOpen, 0, kNo, 0},
        {"currentTempoKnob", ONE(time.currentTempoKnob), T(CInvisableKnob), one(390, 126, 422, 144), kCurrentTempo, 0,
         0, 0, Shown::kOpen, 0, kP, 5},
        {"noteDownButton", ONE(time.noteDownButton), T(CQuickKickButton), one(325, 134, 336, 145), kCurrentNoteDown, 0,
         176, 0, Shown::kOpen, 0, kNo, 0},
        {"noteUpButton", ONE(time.noteUpButton), T(CQuickKickButton), one(363, 134, 374, 145), kCurrentNoteUp, 0, 177,
         0, Shown::kOpen, 0, kNo, 0},
        {"noteDigits", EACH(time.noteDigits), T(CNewMovieBitmap), digits({356, 350, 344, 338}, 125), kCurrentNote, 0,
         185, 0, Shown::kOpen, 0, kNo, 0},
        {"currentNoteKnob", ONE(time.currentNoteKnob), T(CInvisableKnob), one(336, 125, 363, 145), kCurrentNote, 0, 0,
         0, Shown::kOpen, 0, kP, 6},
        {"meterR", ONE(meters.meterR), T(CNewMovieBitmap), one(246, 64, 391, 75), kMeterR, 0, 192, 0, Shown::kNormal, 0,
         Value::kConstant, 0},
        {"meterL", ONE(meters.meterL), T(CNewMovieBitmap), one(246, 40, 391, 51), kMeterL, 0, 192, 0, Shown::kNormal, 0,
         Value::kConstant, 0},
        {"meterModeSwitch", ONE(meters.meterModeSwitch), T(CNewVerticalSwitch), one(413, 40, 434, 75), kMeterMode, 0,
         163, 0, Shown::kNormal, 0, kP, 329},
        {"clipLightR", ONE(meters.clipLightR), T(CNewMovieBitmap), one(392, 64, 395, 75), kMeterMode, 0, 178, 0,
         Shown::kNormal, 0, kNo, 0},
        {"clipLightL", ONE(meters.clipLightL), T(CNewMovieBitmap), one(392, 40, 395, 51), kMeterMode, 0, 178, 0,
         Shown::kNormal, 0, kNo, 0},
        {"meterScaleLamps",
         EACH(meters.meterScaleLamps),
         T(CNewMovieBitmap),
         {CRect(399, 40, 407, 51), CRect(399, 64, 407, 75), CRect(225, 42, 242, 49), CRect(225, 66, 242, 73)},
         kMeterMode,
         0,
         0,
         0,
         Shown::kNormal,
         0,
         kNo,
         0},
        {"lcdCaption", ONE(readouts.lcdCaption), T(CNewMovieBitmap), one(237, 52, 402, 63), kEND, 0, 190, 0,
         Shown::kNormal, 0, Value::kConstant, 1000},
        {"lcdSeparators", EACH(readouts.lcdSeparators), T(CNewMovieBitmap), steps(447, 51, 452, 132, 2, 84, 0), kEND, 0,
         153, 0, Shown::kNormal, 0, Value::kConstant, 1000},
        {"editRowLabel", ONE(rows.editRowLabel), T(CNewMovieBitmap), one(538, 40, 555, 135), kEND, 0, 161, 0,
         Shown::kOpen, 0, Value::kConstant, 0},
        {"lcdLeftButton", ONE(rows.lcdLeftButton), T(CNewKickButton), one(448, 134, 459, 145), kLCD_Left, 0, 167, 0,
         Shown::kOpen, 0, kNo, 0},
        {"lcdRightButton", ONE(rows.lcdRightButton), T(CNewKickButton), one(524, 134, 535, 145), kLCD_Right, 0, 168, 0,
         Shown::kOpen, 0, kNo, 0},
        {"editRowIndicator", ONE(rows.editRowIndicator), T(CNewMovieBitmap), one(462, 136, 521, 143), kLCDSelectEdit, 0,
         179, 0, Shown::kOpen, 0, Value::kConstant, 0},
        {"tapOnLeds", EACH(rows.tapOnLeds), T(CNewOnOffButton), barColumns(453, 40, 460, 49), 176, 1, 145, 1,
         Shown::kNormal, 0, kP, 176},
        {"amtTapBars", EACH(rows.amtTapBars), T(CBarAnimKnob), barColumns(453, 51, 463, 132), 227, 1, 181, 0,
         Shown::kRow, 10, kP, 32},
        {"gainTapBars", EACH(rows.gainTapBars), T(CBarAnimKnob), barColumns(453, 51, 463, 132), 219, 1, 180, 0,
         Shown::kRow, 0, kP, 48},
        {"widthTapBars", EACH(rows.widthTapBars), T(CBarAnimKnobValue), barColumns(453, 51, 463, 132), 235, 1, 184, 0,
         Shown::kRow, 1, kP, 56},
        {"panTapBars", EACH(rows.panTapBars), T(CBarAnimKnob), barColumns(453, 51, 463, 132), 243, 1, 180, 0,
         Shown::kRow, 2, kP, 64},
        {"cutFilterBars", EACH(rows.cutFilterBars), T(CBarAnimKnob), barColumns(453, 51, 463, 132), 251, 1, 181, 0,
         Shown::kRow, 3, kP, 80},
        {"resoBandFilterBars", EACH(rows.resoBandFilterBars), T(CBarAnimKnob), barColumns(453, 51, 463, 132), 259, 1,
         181, 0, Shown::kRow, 4, kP, 88},
        {"gainFilterBars", EACH(rows.gainFilterBars), T(CBarAnimKnob), barColumns(453, 51, 463, 132), 267, 1, 180, 0,
         Shown::kRow, 5, kP, 96},
        {"sourceFilterBars", EACH(rows.sourceFilterBars), T(CBarAnimKnob), barColumns(453, 51, 463, 132), 275, 1, 180,
         0, Shown::kRow, 6, kP, 104},
        {"depthFilterBars", EACH(rows.depthFilterBars), T(CBarAnimKnob), barColumns(453, 51, 463, 132), 283, 1, 180, 0,
         Shown::kRow, 7, kP, 112},
        {"saturationDrvBars", EACH(rows.saturationDrvBars), T(CBarAnimKnob), barColumns(453, 51, 463, 132), 291, 1, 181,
         0, Shown::kRow, 8, kP, 144},
        {"dryWetRevBars", EACH(rows.dryWetRevBars), T(CBarAnimKnob), barColumns(453, 51, 463, 132), 299, 1, 181, 0,
         Shown::kRow, 9, kP, 160},
        // The modulation section.
        {"activeModButton", ONE(globals.activeModButton), T(CNewOnOffButton), one(565, 40, 605, 51), kActiveMod, 0, 169,
         0, Shown::kOpen, 0, kP, 17},
        {"synchroModButton", ONE(globals.synchroModButton), T(CNewOnOffButton), one(617, 40, 644, 51), kSynchroMod, 0,
         187, 0, Shown::kOpen, 0, kP, 15},
        {"waveModSwitch", ONE(globals.waveModSwitch), T(CNewHorizontalSwitch), one(565, 53, 644, 64), kWaveMod, 0, 191,
         0, Shown::kOpen, 0, kP, 16},
        {"numModButton", ONE(globals.numModButton), T(CNewKickButton), one(565, 75, 576, 86), kNumMod, 0, 158, 0,
         Shown::kOpen, 0, kNo, 0},
        {"denomModButton", ONE(globals.denomModButton), T(CNewKickButton), one(633, 75, 644, 86), kDenomMod, 0, 189, 0,
         Shown::kOpen, 0, kNo, 0},
        {"lfoRateDigits", EACH(time.lfoRateDigits), T(CNewMovieBitmap), digits({612, 606, 598, 592}, 67), kFreqMod, 0,
         185, 0, Shown::kOpen, 0, kNo, 0},
        {"freqModKnob", ONE(globals.freqModKnob), T(CInvisableKnob), one(576, 67, 633, 86), kFreqMod, 0, 0, 0,
         Shown::kOpen, 0, kP, 11},
        {"phaseModKnob", ONE(globals.phaseModKnob), T(CBarHorizintalKnob), one(568, 96, 641, 108), kPhaseMod, 0, 182, 0,
         Shown::kOpen, 0, kP, 12},
        {"speedModKnob", ONE(globals.speedModKnob), T(CBarHorizintalKnob), one(568, 119, 641, 131), kSpeedMod, 0, 183,
         0, Shown::kOpen, 0, kP, 14},
        {"sourceModSelector", ONE(globals.sourceModSelector), T(CVEK417LoopSelector), one(615, 134, 642, 145),
         kSourceMod, 0, 186, 0, Shown::kOpen, 0, kNo, 0},
        // The display panel's second run.
        {"bigText", ONE(readouts.bigText), T(CBigText_2), one(225, 80, 434, 96), kBigText, 0, 244, 0, Shown::kOpen, 0,
         kNo, 0},
        {"smallText", ONE(readouts.smallText), T(CSmallText_2), one(225, 98, 434, 105), kSmallText, 0, 0, 0,
         Shown::kNormal, 0, kNo, 0},
        {"zoomDelayPlusButton", ONE(graph.zoomDelayPlusButton), T(CNewKickButton), one(309, 134, 320, 145),
         kZoomDelayPlus, 0, 177, 0, Shown::kOpen, 0, kNo, 0},
        {"zoomDelayMinusButton", ONE(graph.zoomDelayMinusButton), T(CNewKickButton), one(250, 134, 261, 145),
         kZoomDelayMinus, 0, 176, 0, Shown::kOpen, 0, kNo, 0},
        {"zoomDelayButton", ONE(graph.zoomDelayButton), T(CMovieBitmapButton), one(261, 125, 309, 145), kZoomDelay, 0,
         157, 0, Shown::kOpen, 0, Value::kZoom, 0},
        {"zoomDelayDisplay", ONE(graph.zoomDelayDisplay), T(CNewMovieBitmap), one(225, 113, 531, 120), kZoomDelay, 0,
         162, 0, Shown::kGraph, 0, Value::kZoom, 0},
        {"graphDelayButton", ONE(graph.graphDelayButton), T(CNewOnOffButton), one(225, 125, 245, 145), kGraphDelay, 0,
         160, 0, Shown::kOpen, 0, Value::kConstant, 0},
        {"delayBars", EACH(graph.delayBars), T(CDelayTimeVolume), steps(225, 40, 531, 113, 8, 0, 0), kEND, 0, 0, 0,
         Shown::kGraph, 0, kNo, 0},
        // The logo and the column-header click areas.
        {"logoDisplay", ONE(globals.logoDisplay), T(CNewMovieBitmap), one(111, 57, 199, 91), kAbout, 0, 129, 0,
         Shown::kOpen, 0, Value::kConstant, 0},
        {"resetKickButtons",
         EACH(globals.resetKickButtons),
         T(CInvisableKickButton),
         {CRect(26, 173, 58, 192), CRect(81, 173, 103, 192), CRect(103, 173, 125, 192), CRect(130, 173, 152, 192),
          CRect(161, 173, 190, 192), CRect(200, 173, 220, 192), CRect(332, 173, 384, 192), CRect(490, 173, 511, 192),
          CRect(514, 173, 540, 192), CRect(547, 173, 573, 192), CRect(582, 173, 608, 192), CRect(617, 173, 643, 192),
          CRect(655, 173, 674, 192), CRect(676, 173, 695, 192), CRect(695, 173, 721, 192), CRect(728, 173, 750, 192),
          CRect(757, 173, 776, 192), CRect(789, 173, 808, 192), CRect(816, 173, 836, 192)},
         339,
         1,
         0,
         0,
         Shown::kOpen,
         0,
         Value::kConstant,
         0,
         // Left to right: the modulation source's column (352) lies left of the phase's (351).
         {339, 340, 341, 342, 343, 344, 345, 346, 347, 348, 349, 350, 352, 351, 353, 354, 355, 356, 357}},
    };
    // Both tests walk this same table, so a row added here is checked for layout and for frame
    // membership alike.
    return rows;
}

// Turns a rect into "l,t,r,b" so that a mismatch prints readable coordinates. The int cast
// truncates, so a control at 45.5 compares equal to a designed 45.
std::string describe(const CRect& r) {
    return std::to_string(int(r.left)) + "," + std::to_string(int(r.top)) + "," + std::to_string(int(r.right)) + "," +
           std::to_string(int(r.bottom));
}

// Builds on EditorTest, whose openWindow, closeWindow, editor(), effect and inFrame the tests
// below rely on.
struct EditorLayoutTest : EditorTest {
    // Every host parameter set to a value of its own first, so a control wired to the wrong index
    // shows it.
    void giveEveryParameterItsOwnValue() {
        // Called through the AEffect entry point, as a host would, before the window opens, so the
        // controls take their first values from these.
        AEffect* e = effect->getAeffect();
        // (i * 37) % 97 + 1 runs from 1 to 97, giving values from 0.01 to 0.97. Because 37 and 97
        // share no factor, any two indices less than 97 apart differ: index 0 gets 0.01, index 1
        // gets 0.38, index 2 gets 0.75 and index 3 gets 0.15. Indices exactly 97 apart share a
        // value.
        for (int32_t i = 0; i < kNumParams; ++i) e->setParameter(e, i, float((i * 37) % 97 + 1) / 100.0f);
    }
    // Computes the designed value for element i, then clamps it into the control's own range so
    // that it matches what the control can hold.
    float expectedValue(const Row& row, int i, CControl* control) {
        float v = 0.0f;
        switch (row.value) {
            case Value::kParameter:
                // For element i this reads valueIndex + i. inputGainKnob reads index 1, and
                // tapOnButtons[4] reads 180.
                v = effect->getParameterInternal(row.valueIndex + i);
                break;
            case Value::kConstant:
                v = row.valueIndex / 1000.0f;
                break;
            case Value::kZoom:
                // The zoom's effect value is divided by 18 so that a zoom of 7 expects 7/18.
                v = effect->getParameterInternal(kZoomDelay) / 18.0f;
                break;
            case Value::kDelay:
                // The tap's delay at the scale of the effect's zoom.
                v = effect->getParameterInternal(row.valueIndex + i) * editor()->graph.delayDisplayScale;
                break;
            case Value::kNone:
                break;
        }
        // A delay scaled past the control's maximum is expected at that maximum, and one below the
        // minimum at the minimum.
        return std::fmin(std::fmax(v, control->getMin()), control->getMax());
    }
    // What the window is meant to hold in the frame for a view and edit row.
    bool meantToBeShown(const Row& row, float view, int editRow) {
        // Mirrors the design rules, not the editor's code, so a control the editor adds or leaves
        // out of a view fails here.
        switch (row.shown) {
            case Shown::kOpen:
                // bigText is the one kOpen row that the graph view drops, which is the "- 1" in
                // the frame test's graph case.
                return !(view != 0.0f && std::string(row.name) == "bigText");
            case Shown::kNormal:
                return view == 0.0f;
            case Shown::kGraph:
                return view != 0.0f;
            case Shown::kRow:
                return view == 0.0f && row.row == editRow;
        }
        // Reached only for a Shown value outside the four listed, which then counts as not shown.
        return false;
    }
};

TEST_F(EditorLayoutTest, EveryControlHasItsClassTagPlaceBitmapAndValue) {
    // Must run before openWindow, because the editor reads the parameters when it builds its
    // controls.
    giveEveryParameterItsOwnValue();
    openWindow();
    VEK417Editor& e = *editor();
    // A set, so a control that two rows pick is counted once and pulls the total below 401.
    std::set<CControl*> listed;
    for (const Row& row : layout()) {
        for (int i = 0; i < int(row.rects.size()); ++i) {
            SCOPED_TRACE(std::string(row.name) + "[" + std::to_string(i) + "]");
            CControl* control = row.pick(e, i);
            ASSERT_NE(control, nullptr);
            listed.insert(control);
            // The message prints the actual type's name, since the comparison alone would only
            // report false.
            EXPECT_EQ(typeid(*control), row.type) << typeid(*control).name();
            // An explicit tags list replaces the stepped tag entirely. For resetKickButtons,
            // element 12 must be 352 and not 351.
            EXPECT_EQ(control->getTag(), row.tags.empty() ? row.tag + i * row.tagStep : row.tags[size_t(i)]);
            EXPECT_EQ(describe(control->getViewSize()), describe(row.rects[i]));
            // A row image of 0 means no image at all, whatever the step.
            const int32_t image = row.image ? row.image + i * row.imageStep : 0;
            CBitmap* bitmap = control->getBackground();
            if (image) {
                EXPECT_EQ(bitmap ? bitmap->getResourceId() : 0, image);
            } else if (row.image == 0 && std::string(row.name) != "meterScaleLamps" &&
                       std::string(row.name) != "delayBars") {
                EXPECT_EQ(bitmap, nullptr);
            }
            // kNone rows hold values that the layout does not fix, so their values are not
            // checked.
            if (row.value != Value::kNone) {
                EXPECT_FLOAT_EQ(control->getValue(), expectedValue(row, i, control));
            }
        }
    }
    // The table names every control the editor made, once.
    EXPECT_EQ(listed.size(), 401u);
    // The editor's own list must have the same count, so a control it builds that the table never
    // names shows up as a mismatch here.
    EXPECT_EQ(e.controls().size(), 401u);
}

// The lamps and the graph bars carry images that differ by element.
TEST_F(EditorLayoutTest, LampsAndGraphBarsCarryTheirOwnImages) {
    // The parameters keep their defaults here, because only the bitmaps are checked.
    openWindow();
    VEK417Editor& e = *editor();
    // The lamps' resource ids, in element order. The last two share id 164.
    const int32_t lamps[] = {165, 166, 164, 164};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e.meters.meterScaleLamps[i]->getBackground()->getResourceId(), lamps[i]) << i;
    // Only the last delay bar carries a bitmap; the other seven are checked for having none.
    EXPECT_EQ(e.graph.delayBars[7]->getBackground()->getResourceId(), 159);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(e.graph.delayBars[i]->getBackground(), nullptr) << i;
}

// Which controls the frame holds, for each view and edit row, and nothing else of the editor's.
TEST_F(EditorLayoutTest, TheFrameHoldsTheOpenControlsAndThoseOfTheViewAndRow) {
    // One window opening per case: its view value, its edit row and the number of editor controls
    // expected in the frame.
    struct Case {
        float view;
        int8_t row;
        // For example, the normal view holds 277 + 27 + 8 = 312 controls, and the graph view holds
        // 277 - 1 + 9 = 285.
        int children;
    };
    // 277 shown by open; the normal view adds 27 and the 8 bars of the row; the graph view takes the
    // value line away and adds the zoom legend and the 8 tap bars.
    const Case cases[] = {{0.0f, 0, 277 + 27 + 8}, {0.0f, 6, 277 + 27 + 8}, {1.0f, 6, 277 - 1 + 9}};
    // Each case opens its own window and closes it at the end, so no case sees the frame of the
    // case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " row " << int(c.row));
        // Both values must be set before openWindow, because the open builds the frame from them.
        editor()->graph.graphViewValue = c.view;
        editor()->rows.editRow = c.row;
        openWindow();
        VEK417Editor& e = *editor();
        // Every control in the table is checked against the design rules, in both directions: a
        // missing control fails, and so does an extra one.
        for (const Row& row : layout())
            for (int i = 0; i < int(row.rects.size()); ++i)
                EXPECT_EQ(inFrame(row.pick(e, i)), meantToBeShown(row, c.view, c.row)) << row.name << "[" << i << "]";
        // Only the editor's own controls are counted, so any other views the frame holds do not
        // change the total.
        int editorsInFrame = 0;
        for (CControl* control : e.controls()) editorsInFrame += inFrame(control) ? 1 : 0;
        EXPECT_EQ(editorsInFrame, c.children);
        // Closing here makes the next openWindow build a fresh frame with that case's view and
        // row.
        closeWindow();
    }
}

}  // namespace
}  // namespace editortest

// The table macros end with this file (sources may be compiled together).
#undef ONE
#undef EACH
#undef T
