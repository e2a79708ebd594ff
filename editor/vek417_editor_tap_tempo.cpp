// VEK417Editor::setParameter for the private indices 216..426: the tap pad with its tap sequences,
// the edit rows' display aliases and the zoom steppers (refreshed as their parameters), the meter
// mode with its lamps and the MIDI LEARN button (from the effect's latest value, as the host
// parameters), and the MIDI light. Every other index from 216 up shows nothing.
//
// GUI thread, window open (vek417_editor_refresh.cpp has the entry). The tap pad's presses and
// releases posted from other threads (a MIDI controller on the audio thread) arrive in order, each
// with the tick count of its post, which the pad takes as the time of the tap. Nothing here
// allocates but the pad's lit or idle image.
#include <cmath>

#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "editor/editor_steps.h"
#include "editor/tap_groups.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "platform/gui/cbitmap.h"
#include "resources/image_ids.h"

namespace tapestrine::editor {

namespace {

// TEMPO mode: the tempo the taps may set, and the effect's tempo scale (30 + 320 x value BPM).
constexpr float kSlowestTempo = 30.0f;
constexpr float kTempoRange = 320.0f;
constexpr float kFastestTempo = kSlowestTempo + kTempoRange;
constexpr float kMsPerMinute = 60000.0f;
// TAP mode: taps 2..9 set the delays of taps 1..8.
constexpr uint8_t kDelayTaps = 9;

// The time of the tap: the tick of its post when the pad's press or release was posted from
// another thread, else the tick count now.
uint32_t tapTick(VEK417Editor& e) {
    const EditorMailbox::Item* posted = e.refreshMailbox().itemBeingDelivered();
    if (posted && posted->kind == EditorMailbox::Kind::kParameter && posted->index == kTapPad) return posted->tick;
    return VEK417Editor::getTicks();
}

void lightPad(VEK417Editor& e) {
    if (CNewKickButton* pad = e.globals.tapPadButton) {
        CBitmap* lit = new CBitmap(resources::kImageTapPadLit);
        pad->setBackground(lit);
        pad->setDirty(true);
        lit->forget();
    }
}

// A press counts only after a release; a press that follows a press only clears the hold. True
// when this report is a counted press.
bool countedPress(VEK417Editor::TapPad& pad, float value) {
    if (value == 0.0f || pad.tapPadDown) {
        pad.tapPadDown = false;
        return false;
    }
    return true;
}

// TAP mode: the 2nd to the 9th tap set the delays of taps 1 to 8 to their time since the first.
void tapDelays(VEK417Editor& e, float value) {
    if (!countedPress(e.pad, value)) return;
    VEK417& fx = *e.owner();
    const uint32_t now = tapTick(e);
    if (e.pad.tapCount == 0) {
        e.pad.tapTime = now;
    } else {
        const float sinceFirst = static_cast<float>(now - e.pad.tapTime);
        float delay =
            sinceFirst * fx.getParameterInternal(kSampleRate) / 1000.0f / fx.getParameterInternal(kBufferSize);
        if (delay > 1.0f) delay = 1.0f;
        e.pad.tapDelayValue = delay;
        if (e.pad.tapCount < kDelayTaps) fx.setParameterAutomated(kDelayTimeTap0 + e.pad.tapCount - 1, delay);
        placeDelays(e);
    }
    e.pad.tapPadDown = true;
    lightPad(e);
    e.pad.tempoTapActive = false;
    e.pad.delayTapActive = true;
    ++e.pad.tapCount;
}

// TEMPO mode: from the second tap on, the average tempo over every interval since the first.
void tapTempo(VEK417Editor& e, float value) {
    VEK417& fx = *e.owner();
    if (syncModeNow(fx)) return;
    if (!countedPress(e.pad, value)) return;
    const uint32_t now = tapTick(e);
    if (e.pad.tapCount == 0) e.pad.tapFirstTime = now;
    e.pad.tapTime = now;
    e.pad.tapPadDown = true;
    lightPad(e);
    e.pad.tempoTapActive = true;
    e.pad.delayTapActive = false;
    const uint32_t sinceFirst = now - e.pad.tapFirstTime;
    // Taps within one tick give no tempo at all.
    if (e.pad.tapCount != 0 && sinceFirst != 0) {
        const float bpm = static_cast<float>(e.pad.tapCount * 60000) / static_cast<float>(sinceFirst);
        if (bpm >= kSlowestTempo && bpm <= kFastestTempo) {
            fx.setParameterAutomated(kCurrentTempo, (bpm - kSlowestTempo) / kTempoRange);
            placeDelays(e);
        }
    }
    ++e.pad.tapCount;
}

// The lamps beside the two meters for a meter mode: the channel marks of the upper and the lower
// meter, then the source labels (0 IN, 1 OUT) of the upper and the lower meter.
struct MeterLamps {
    float lamps[4];
};
constexpr MeterLamps kMeterLamps[] = {
    {{1.0f, 1.0f, 0.0f, 0.0f}},  // INPUT
    {{1.0f, 1.0f, 1.0f, 1.0f}},  // OUTPUT
    {{0.0f, 0.0f, 0.0f, 1.0f}},  // COMPARE: the upper meter shows the input, the lower the output
};

void refreshMeterMode(VEK417Editor::Meters& m, float value) {
    showHostValue(m.meterModeSwitch, value);
    showHostValue(m.clipLightL, 0.0f);
    showHostValue(m.clipLightR, 0.0f);
    const float mode = std::trunc(value * 2.0f);
    if (!(mode >= 0.0f && mode < float(std::size(kMeterLamps)))) return;  // NaN too: the lamps stay
    const MeterLamps& lit = kMeterLamps[static_cast<int>(mode)];
    for (int lamp = 0; lamp < 4; ++lamp) showHostValue(m.meterScaleLamps[lamp], lit.lamps[lamp]);
}

}  // namespace

void refreshPrivateIndex(VEK417Editor& e, int32_t index, float value) {
    int32_t parent = 0;
    int8_t row = 0;
    if (index == kTapPad) {
        if (e.owner()->getParameterInternal(kTapTempoPad) == 0.0f)
            tapDelays(e, value);
        else
            tapTempo(e, value);
    } else if (aliasParent(index, parent, row)) {
        refreshHostParameter(e, parent);
    } else if (index == kZoomDelayPlus || index == kZoomDelayMinus) {
        refreshZoom(e);
    } else if (index == kMeterMode || index == kMIDILearnVEK417) {
        // As a host parameter's: the latest value, not the one told. A block tells of each change it
        // applies, and its post may reach the idle after this thread has made a later change and shown
        // it (a second click on the switch or on LEARN): the older value must not come back.
        const float latest = e.owner()->getParameterInternal(index);
        if (index == kMeterMode)
            refreshMeterMode(e.meters, latest);
        else
            showHostValue(e.midi.midiLearnButton, latest);
    } else if (index == kMIDIEvents) {
        showHostValue(e.midi.midiLight, value);
    }
}

}  // namespace tapestrine::editor
