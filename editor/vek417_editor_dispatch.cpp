// VEK417Editor::valueChanged: the listener of every control of the window. A user's change of a
// control becomes an automated change of a host parameter, a plain change the host does not hear
// of, one of the editor's commands, or, while MIDI learn is on, the binding of the heard MIDI
// controller to the control's parameter. Here the entry, learn mode, the common ending and the
// global controls; the per-tap groups are in vek417_editor_tap_groups.cpp, the commands in
// vek417_editor_commands.cpp.
//
// GUI thread, inside a GuiThreadScope: every call to the effect returns only after the effect has
// called the editor's setParameter back, so the controls of that index are already refreshed when
// the next step runs. No lock; nothing here allocates but the tap pad's idle image.
#include <algorithm>

#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "controls/new_frame.h"
#include "editor/cdelay_time_volume.h"
#include "editor/delay_view.h"
#include "editor/editor_steps.h"
#include "editor/gui_thread.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "platform/gui/cbitmap.h"
#include "resources/image_ids.h"

namespace tapestrine::editor {

namespace {

// The modulation rate's steppers: NumMod in quarters, DenomMod in twelfths.
constexpr float kNumModStep = 0.25f;
constexpr float kDenomModStep = 1.0f / 12.0f;
constexpr int32_t kLeftControl = kLButton | kControl;

void automate(VEK417Editor& e, int32_t index, float value) {
    e.owner()->setParameterAutomated(index, value);
}

// TIME mode shows the 8000 ms range, the note modes every whole bar that fits the buffer.
void zoomToWholeBuffer(VEK417Editor& e) {
    VEK417& fx = *e.owner();
    e.graph.zoomBars = truncToInt8(fx.getParameterInternal(kBarInTime));
    const float zoom =
        fx.getParameterInternal(kTimeTempoSync) == 0.0f ? float(kLastTimeZoom) : float(e.graph.zoomBars + kOneBeatZoom);
    fx.setParameter(kZoomDelay, zoom);
}

// NumMod and DenomMod step on the press, in a ring; left with control steps down.
void stepModulationRate(VEK417Editor& e, int32_t index, float step, float value, int32_t buttons) {
    if (value == 0.0f) return;
    VEK417& fx = *e.owner();
    fx.setParameter(kSyncMod, 1.0f);
    float next = 0.0f;
    if (buttons == kLeftControl) {
        next = fx.getParameterInternal(index) - step;
        if (next < 0.0f) next = 1.0f;
    } else {
        next = fx.getParameterInternal(index) + step;
        if (next > 1.0f) next = 0.0f;
    }
    fx.setParameter(index, next);
}

// The tempo knob: in SYNC mode the host's tempo rules, so nothing is sent and the knob returns.
void editTempo(VEK417Editor& e, float value) {
    VEK417& fx = *e.owner();
    if (!syncModeNow(fx)) automate(e, kCurrentTempo, value);
    placeDelays(e);
    showValue(e.time.currentTempoKnob, fx.getParameterInternal(kCurrentTempo));
    for (CNewMovieBitmap* digit : e.time.tempoDigits) redrawIfDirty(digit);
}

// A new pad mode ends the running tap sequence.
void resetTapSequence(VEK417Editor& e) {
    e.pad.tapCount = 0;
    e.pad.tapTime = 0;
    e.pad.tapFirstTime = 0;
    e.pad.tempoTapActive = false;
    e.pad.delayTapActive = false;
    if (CNewKickButton* pad = e.globals.tapPadButton) {
        CBitmap* idle = new CBitmap(resources::kImageTapPad);
        pad->setBackground(idle);
        pad->setDirty(true);
        idle->forget();
    }
}

// Moving one feedback pan moves the other by the same amount while the two are linked.
void editLinkedPan(VEK417Editor& e, int32_t pan, int32_t otherPan, float value) {
    VEK417& fx = *e.owner();
    const float old = fx.getParameterInternal(pan);
    const float other = fx.getParameterInternal(otherPan) - (old - value);
    automate(e, pan, value);
    if (fx.getParameterInternal(kLinkPanFB) != 0.0f) automate(e, otherPan, std::min(1.0f, std::max(0.0f, other)));
}

// The global controls, the tap links and the feedback section; false for any other tag.
bool editGlobal(VEK417Editor& e, int32_t tag, float value, int32_t buttons) {
    switch (tag) {
        case kTimeTempoSync:
            automate(e, tag, value);
            placeDelays(e);
            return true;
        case kCurrentTempo:
            editTempo(e, value);
            return true;
        case kCurrentNote:
            automate(e, tag, value);
            for (int tap = 0; tap < VEK417Editor::kTaps; ++tap)
                if (CDelayTimeVolume* bar = e.graph.delayBars[tap]) bar->setDelayTime(delayPosition(e, tap));
            for (CNewMovieBitmap* digit : e.time.noteDigits) redrawIfDirty(digit);
            return true;
        case kZoomDelay:
            zoomToWholeBuffer(e);
            return true;
        case kSyncMod:
            return true;
        case kNumMod:
            stepModulationRate(e, kNumMod, kNumModStep, value, buttons);
            return true;
        case kDenomMod:
            stepModulationRate(e, kDenomMod, kDenomModStep, value, buttons);
            return true;
        case kFreqMod:
            automate(e, tag, value);
            for (CNewMovieBitmap* digit : e.time.lfoRateDigits) redrawIfDirty(digit);
            return true;
        case kTapTempoPad:
            automate(e, tag, value);
            resetTapSequence(e);
            return true;
        case kModeFB:
            automate(e, tag, value);
            e.refreshGraphBars();
            return true;
        case kPanRFB:
            editLinkedPan(e, kPanRFB, kPanLFB, value);
            return true;
        case kPanLFB:
            editLinkedPan(e, kPanLFB, kPanRFB, value);
            return true;
        case kMeterMode:
            automate(e, tag, value);
            return true;
        default:
            break;
    }
    const bool plain = (tag >= kOnOff && tag <= kActiveRev) || (tag >= kLinkTap0 && tag <= kLinkTap7) ||
                       tag == kSelectFB || tag == kGainFB || (tag >= kLinkPanFB && tag <= kVARiationRev);
    if (plain) automate(e, tag, value);
    return plain;
}

// While MIDI learn is on a change binds the heard controller to the control's parameter instead:
// learning ends, and the control returns to the effect's value (the LEARN button to learning ended,
// also where the end still waits for a block).
void learn(VEK417Editor& e, int32_t tag) {
    e.owner()->learnMidiForTag(tag);
    e.setParameter(tag, 0.0f);
    if (tag == kGraphDelay) showHostValue(e.graph.graphDelayButton, e.graph.graphViewValue);
}

}  // namespace

}  // namespace tapestrine::editor

void VEK417Editor::valueChanged(CControl* control) {
    tapestrine::editor::GuiThreadScope gui;
    CPresetSystemEditor::valueChanged(control);
    VEK417* fx = owner();
    NewFrame* window = newFrame();
    if (!control || !fx || !window) return;
    const int32_t tag = control->getTag();
    if (tag >= kPresetNameTag) window->setLastTouchedTag(tag);
    if (tag >= kAbout) return;
    // The buttons and modifiers held now; a double click's mark is no key.
    const int32_t buttons = int32_t(window->getCurrentMouseButtons()) & ~kDoubleClick;

    bool commonEnding = true;
    if (fx->getParameterInternal(kMIDILearnVEK417) != 0.0f) {
        tapestrine::editor::learn(*this, tag);
    } else {
        const float value = control->getValue();
        if (!tapestrine::editor::editGlobal(*this, tag, value, buttons) &&
            !tapestrine::editor::editTapGroup(*this, tag, value, buttons))
            tapestrine::editor::runCommand(*this, *control, tag, commonEnding);
    }
    if (!commonEnding) return;
    for (CFocusHorizintalKnob* knob : taps.delayTimeKnobs) tapestrine::editor::redrawIfDirty(knob);
    showParameter(tag);
}
