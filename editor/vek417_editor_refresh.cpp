// VEK417Editor::setParameter: the effect tells its editor that an index changed, and the controls
// and readouts of that index take the effect's value. Here the entry, the host parameters 0..215,
// the zoom, and the steps that place the delay knobs and graph bars; the private indices 216..426
// are in vek417_editor_tap_tempo.cpp. Whatever the graph draws (delays, the edit row's values, each
// tap's on state and send) is refreshed here as an edit in the window refreshes it, so a change by
// the host or a MIDI controller shows on the graph too.
//
// The refresh of 0..215 reads the effect's value itself (the value passed is not used), so it can
// be repeated at any time. GUI thread; from any other thread the call is posted for the idle.
// Nothing here allocates or draws: changed controls are left dirty for the frame's next idle.
#include <cmath>
#include <cstring>
#include <limits>

#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "editor/cdelay_time_volume.h"
#include "editor/delay_view.h"
#include "editor/editor_steps.h"
#include "editor/tap_groups.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"

namespace tapestrine::editor {

namespace {

constexpr float kZoomLevels = float(kWholeBufferZoom);
// One bar as a fraction of the delay buffer carries this much above the bar's own span.
constexpr float kBarSpanMargin = 0.00005f;
// The TIME ranges as fractions of the 8-second buffer, with the knob scale of each.
struct FixedZoom {
    float valueScale;
    float knobScale;
};
constexpr FixedZoom kTimeZooms[] = {{0.0125f, 80.0f}, {0.0625f, 16.0f}, {0.125f, 8.0f},
                                    {0.25f, 4.0f},    {0.5f, 2.0f},     {1.0f, 1.0f}};

// What the beat and bar ranges are measured in: the whole bars in the delay buffer as a fraction
// of it, and their count, as the effect publishes them now.
struct ZoomRange {
    float maxDelay;
    int8_t bars;
};
ZoomRange readZoomRange(VEK417Editor& e) {
    VEK417& fx = *e.owner();
    return {fx.getParameterInternal(kDelayTimeMax), truncToInt8(fx.getParameterInternal(kBarInTime))};
}

// The delay knob scale for a zoom step; barSpan is one bar as a fraction of the delay buffer.
float knobScaleFor(int8_t zoomStep, float barSpan) {
    if (zoomStep >= 0 && zoomStep < int8_t(std::size(kTimeZooms))) return kTimeZooms[zoomStep].knobScale;
    if (zoomStep == kWholeBufferZoom) return 1.0f;
    if (zoomStep == kOneBeatZoom) return 1.0f / (barSpan * 0.25f);
    return 1.0f / (float(zoomStep - kOneBeatZoom) * barSpan);
}

// A global parameter's control (from the control table), then what else moves with it: the
// delays with the tempo and the note, the digit rows of the tempo, the note and the LFO rate, and
// everything the zoom scales. kSyncMod, kNumMod and kDenomMod have no control that keeps a value.
void refreshGlobal(VEK417Editor& e, int32_t index) {
    if (index == kZoomDelay) {
        refreshZoom(e);
        return;
    }
    const float v = e.owner()->getParameterInternal(index);
    e.controlTable.show(index, v);
    switch (index) {
        case kCurrentTempo:
            placeDelayKnobs(e);
            e.showTempoDigits(v);
            break;
        case kCurrentNote:
            // In NOTE mode the note refits every tap's delay; the bars follow as on an edit.
            placeDelays(e);
            e.showQuantizeDigits(v);
            break;
        case kFreqMod:
            e.showLfoRateDigits(v);
            break;
        default:
            break;
    }
}

void refreshTapOn(VEK417Editor& e, int tap) {
    VEK417& fx = *e.owner();
    const int32_t index = kOnOffTap0 + tap;
    e.controlTable.show(index, fx.getParameterInternal(index));
    showHostValue(e.rows.tapOnLeds[tap], fx.getParameterInternal(index));
    if (CFocusHorizintalKnob* knob = e.taps.delayTimeKnobs[tap]) knob->setDirty(true);
    // A tap switched on in any way ends a solo; the states saved when it began stay unused.
    if (e.taps.tapSoloActive && fx.getParameterInternal(index) != 0.0f) e.taps.tapSoloActive = false;
}

void refreshTapGroup(VEK417Editor& e, const TapGroup& group, int32_t index) {
    const int tap = index - group.first;
    const float v = e.owner()->getParameterInternal(index);
    switch (group.edit) {
        case TapEdit::DelayKnob:
            placeDelayKnob(e, tap);
            placeDelayBars(e);
            break;
        case TapEdit::Knob:
            e.controlTable.show(index, v);
            showHostValue(e.editRowBar(editRowOfGroup(group.first), tap), v);
            e.refreshGraphBars();
            break;
        case TapEdit::TapOn:
            refreshTapOn(e, tap);
            e.refreshGraphBars();
            break;
        case TapEdit::Send:
            e.controlTable.show(index, v);
            e.refreshGraphBars();
            break;
        case TapEdit::KnobWithoutRow:
        case TapEdit::Switch:
        case TapEdit::Plain:
            e.controlTable.show(index, v);
            break;
    }
}

}  // namespace

void showValue(CControl* control, float value) {
    if (control) control->setValue(value);
}

void redrawIfDirty(CControl* control) {
    if (control && control->isDirty()) control->invalid();
}

float clampUnit(float value) {
    if (!(value >= 0.0f)) return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

int8_t truncToInt8(float value) {
    if (std::isnan(value)) return 0;
    const float t = std::trunc(value);
    if (t <= float(std::numeric_limits<int8_t>::min())) return std::numeric_limits<int8_t>::min();
    if (t >= float(std::numeric_limits<int8_t>::max())) return std::numeric_limits<int8_t>::max();
    return static_cast<int8_t>(t);
}

float delayPosition(VEK417Editor& e, int tap) {
    return e.owner()->getParameterInternal(kDelayDisplay0 + tap) * e.graph.delayDisplayScale;
}

void placeDelayKnob(VEK417Editor& e, int tap) {
    CFocusHorizintalKnob* knob = e.taps.delayTimeKnobs[tap];
    if (!knob) return;
    knob->setValueFromHost(delayPosition(e, tap));
    knob->bounceValue();
}

void placeDelayKnobs(VEK417Editor& e) {
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) placeDelayKnob(e, tap);
}

void placeDelayBars(VEK417Editor& e) {
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap)
        if (CDelayTimeVolume* bar = e.graph.delayBars[tap]) bar->setDelayTime(delayPosition(e, tap));
}

void placeDelays(VEK417Editor& e) {
    placeDelayKnobs(e);
    placeDelayBars(e);
}

float readZoomScale(VEK417Editor& e) {
    const float z = e.owner()->getParameterInternal(kZoomDelay);
    const ZoomRange range = readZoomRange(e);
    e.graph.zoomMaxDelay = range.maxDelay;
    e.graph.zoomBars = range.bars;
    e.graph.zoomStepValue = e.graph.zoomMaxDelay / float(e.graph.zoomBars) + kBarSpanMargin;
    e.graph.zoomIndex = truncToInt8(z);
    e.graph.delayDisplayScale = knobScaleFor(e.graph.zoomIndex, e.graph.zoomStepValue);
    return z;
}

void refreshZoom(VEK417Editor& e) {
    // Both views have one frame per level; a view whose frame stays is not drawn again.
    const float frame = readZoomScale(e) / kZoomLevels;
    showHostValue(e.graph.zoomDelayButton, frame);
    showHostValue(e.graph.zoomDelayDisplay, frame);
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) {
        placeDelayKnob(e, tap);
        if (CDelayTimeVolume* bar = e.graph.delayBars[tap]) {
            bar->setZoom(e.graph.zoomIndex);
            bar->setDelayTime(delayPosition(e, tap));
        }
    }
}

void refreshHostParameter(VEK417Editor& e, int32_t index) {
    if (index < kDelayTimeTap0) {
        refreshGlobal(e, index);
    } else if (const TapGroup* group = tapGroupOf(index)) {
        refreshTapGroup(e, *group, index);
    } else {
        // The feedback section and the reverb variation: one control each.
        e.controlTable.show(index, e.owner()->getParameterInternal(index));
    }
}

}  // namespace tapestrine::editor

namespace {

// The changes whose refresh places the delay knobs and graph bars at the zoom's scale.
bool movesDelays(VstInt32 index) {
    return index == kTimeTempoSync || index == kCurrentTempo || index == kCurrentNote || index == kZoomDelay ||
           (index >= kDelayTimeTap0 && index < kDelayTimeTap0 + VEK417Editor::kTaps) || index == kZoomDelayPlus ||
           index == kZoomDelayMinus;
}

// No value the effect publishes has these bits (a NaN of our own).
constexpr uint32_t kUnknownBits = 0x7fc0dea1u;

}  // namespace

void VEK417Editor::markShownUnknown(int32_t index) noexcept {
    if (index < 0 || index >= tapestrine::effect::kShownCount) return;
    std::memcpy(&windowValues.values[index], &kUnknownBits, sizeof kUnknownBits);
}

void VEK417Editor::setParameter(VstInt32 index, float value) {
    if (postedForIdle(index, value)) return;
    if (!frame) return;
    // Negative indices too: nothing above the MIDI light has anything to show.
    if (static_cast<uint32_t>(index) > static_cast<uint32_t>(kMIDIEvents)) return;
    // What this shows may be overtaken before the next idle by a value equal to the one the idle last
    // took (a program loaded here, then the host's tempo taken over by a block): the idle shows it
    // again then, and the zoom with every delay where this one places them.
    markShownUnknown(index);
    if (movesDelays(index)) markShownUnknown(kDelayTimeMax);
    if (index < kNumParams)
        tapestrine::editor::refreshHostParameter(*this, index);
    else
        tapestrine::editor::refreshPrivateIndex(*this, index, value);
}
