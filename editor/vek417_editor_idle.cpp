// VEK417Editor: the idle pass (effEditIdle), on the host's GUI thread.
//
// The pass runs inside a GuiThreadScope, so the effect's calls that it causes act at once; it marks
// the effect's editorIdleBusy byte for its length. After the delivery of what the effect posted
// from other threads and the preset system's idle (events, drawing), one pass keeps the window in
// step with the mouse and the effect: the hover readout, open filter lists, the end of a tap
// sequence, held steppers, the level meters and clip lamps, values changed outside the editor and
// the MIDI lamp, and draws what these changed. Every time is the tick count, compared as an
// unsigned 32-bit difference. The pass allocates only the bitmap it gives the tap pad at the end of
// a sequence.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/loop_selector.h"
#include "controls/new_frame.h"
#include "editor/editor_steps.h"
#include "editor/gui_thread.h"
#include "editor/stepper_repeat.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/cframe.h"
#include "resources/image_ids.h"

namespace {

constexpr uint32_t kMidiQuietMs = 2000;    // no hover readout after a MIDI-driven change
constexpr uint32_t kTempoTapEndMs = 2000;  // after the latest tap
constexpr uint8_t kTempoTapMaxCount = 128;
constexpr uint32_t kDelayTapEndMs = 8000;  // after the first tap
constexpr uint8_t kDelayTapMaxCount = 8;
constexpr uint32_t kClipHoldMs = 5000;
constexpr uint32_t kMidiLampHoldMs = 100;
constexpr float kMeterDecadeScale = 5.0f;  // a meter spans ln(peak) from -5 to 0

// What the pass reads once at its start; later steps use these even where an earlier step of
// the same pass changed the parameter.
struct Snapshot {
    uint32_t now;
    int32_t buttons;
    CPoint mouse;
    float learn;
    float meterMode;
};

Snapshot takeSnapshot(VEK417Editor& ed, VEK417& vek) {
    Snapshot s{};
    s.now = AEffGUIEditor::getTicks();
    s.buttons = static_cast<int32_t>(ed.getFrame()->getCurrentMouseButtons());
    s.learn = vek.getParameterInternal(kMIDILearnVEK417);
    s.meterMode = vek.getParameterInternal(kMeterMode);
    if (!ed.getFrame()->getCurrentMouseLocation(s.mouse)) s.mouse = CPoint(0, 0);
    return s;
}

// An open list stays open while the mouse is over its selector, and while the mouse is elsewhere
// with no button down as long as the selector is the last touched control.
void closeLeftLists(VEK417Editor& ed, const Snapshot& s) {
    NewFrame* frame = ed.newFrame();
    const int32_t lastTouched = frame ? frame->getLastTouchedTag() : -1;
    auto closeIfLeft = [&](CVEK417LoopSelectorWithList* selector) {
        if (!selector || selector->getViewSize().pointInside(s.mouse)) return;
        if (s.buttons != 0 || lastTouched != selector->getTag()) selector->looseFocus();
    };
    for (CVEK417LoopSelectorWithList* selector : ed.taps.filterTypeSelectors) closeIfLeft(selector);
    closeIfLeft(ed.globals.fbFilterTypeSelector);
}

// The readout of the control under the mouse when it changes, then of the shown tag in every pass;
// both wait 2000 ms after a MIDI-driven change.
void hoverReadout(VEK417Editor& ed, const Snapshot& s) {
    if (s.now - ed.midi.lastMidiChangeTime.load(std::memory_order_relaxed) <= kMidiQuietMs) return;
    const int32_t hovered = ed.hoveredTag;
    const int32_t t = hovered < 0 && ed.readouts.shownTag == kAbout ? int32_t{kAbout} : hovered;
    // Display controls tagged above the about display (meters, lamps, the graph) show nothing and
    // leave the readout running.
    if (t >= -1 && t <= kAbout && t != ed.readouts.lastHoverTag) {
        if (s.learn == 0.0f)
            ed.showParameter(t);
        else
            ed.showMidiAssignment(t);
        ed.readouts.shownTag = t;
    }
    ed.readouts.lastHoverTag = t;
    if (s.learn == 0.0f) ed.showParameter(ed.readouts.shownTag);
}

void endTapSequence(VEK417Editor& ed, const Snapshot& s) {
    const bool tempoEnds =
        ed.pad.tempoTapActive && (s.now - ed.pad.tapTime > kTempoTapEndMs || ed.pad.tapCount > kTempoTapMaxCount);
    const bool delayEnds =
        ed.pad.delayTapActive && (s.now - ed.pad.tapTime > kDelayTapEndMs || ed.pad.tapCount > kDelayTapMaxCount);
    if (!tempoEnds && !delayEnds) return;
    ed.pad.tapTime = 0;
    ed.pad.tapFirstTime = 0;
    ed.pad.tapCount = 0;
    if (ed.globals.tapPadButton) {
        // The pad at rest again.
        CBitmap* atRest = new CBitmap(tapestrine::resources::kImageTapPad);
        ed.globals.tapPadButton->setBackground(atRest);
        ed.globals.tapPadButton->setDirty(true);
        atRest->forget();
    }
    ed.pad.tempoTapActive = false;
    ed.pad.delayTapActive = false;
}

// One meter and its clip lamp: 1 + ln(peak) / 5, rising at once and falling at one full scale per
// second; a peak above full scale lights the lamp.
void showMeter(CNewMovieBitmap* meter, CNewMovieBitmap* clipLight, uint32_t& clipTime, float& meterLevel, float peak,
               float falling, uint32_t now) {
    float level = 1.0f + std::log(peak) / kMeterDecadeScale;
    if (!(level >= 0.0f)) level = 0.0f;
    if (level > 1.0f) {
        if (clipLight) clipLight->setValueFromHost(1.0f);
        clipTime = now;
        level = 1.0f;
    }
    meterLevel = level > falling ? level : falling;
    if (meter) meter->setValueFromHost(meterLevel);
}

float fallenLevel(const CNewMovieBitmap* meter, float elapsedSeconds) {
    return meter ? std::max(0.0f, meter->getValue() - elapsedSeconds) : 0.0f;
}

void updateMeters(VEK417Editor::Meters& m, VEK417& vek, const Snapshot& s) {
    if (s.now - m.clipTimeL > kClipHoldMs && m.clipLightL) m.clipLightL->setValueFromHost(0.0f);
    if (s.now - m.clipTimeR > kClipHoldMs && m.clipLightR) m.clipLightR->setValueFromHost(0.0f);

    // INPUT, OUTPUT, or COMPARE: the larger input channel left, the larger output channel right.
    float left = 0.0f;
    float right = 0.0f;
    if (s.meterMode == 0.0f) {
        vek.readInputPeaks(&left, &right);
    } else if (s.meterMode == 0.5f) {
        vek.readOutputPeaks(&left, &right);
    } else {
        float a = 0.0f, b = 0.0f;
        vek.readInputPeaks(&a, &b);
        left = std::max(a, b);
        vek.readOutputPeaks(&a, &b);
        right = std::max(a, b);
    }

    const float elapsed = static_cast<float>(s.now - m.lastMeterTime) / 1000.0f;
    const float fallingR = fallenLevel(m.meterR, elapsed);
    const float fallingL = fallenLevel(m.meterL, elapsed);
    m.lastMeterTime = s.now;
    showMeter(m.meterR, m.clipLightR, m.clipTimeR, m.meterLevelR, right, fallingR, s.now);
    showMeter(m.meterL, m.clipLightL, m.clipTimeL, m.meterLevelL, left, fallingL, s.now);
}

// Whatever the effect published since the window last took its values reaches the controls that
// show it, however it changed (the host's automation from any thread, a program, a learned
// controller, the block start taking over the host's tempo or fitting the delays, a resume ending
// MIDI learn): each host parameter, the meter mode and the learn state through their own refresh,
// the zoom's level and the whole bars in the buffer through the zoom refresh, the taps' delays
// through their knobs and graph bars. The zoom goes first, so every delay is then placed at its
// scale. A value that did not change is not touched, so nothing is drawn for it; what a refresh
// reads later than the set read here differs from it and is taken at the next pass.
void showValuesChangedElsewhere(VEK417Editor& ed, VEK417& vek) {
    tapestrine::effect::ShownSet now;
    vek.readShown(now);
    const float* was = ed.windowValues.values;
    // Bit for bit, so a NaN or a sign of zero that changed counts too.
    const auto changed = [&](int32_t index) {
        return std::memcmp(&now.values[index], &was[index], sizeof(float)) != 0;
    };
    bool parameters[kNumParams];
    for (int32_t index = 0; index < kNumParams; ++index) parameters[index] = changed(index);
    const bool zoom = ed.graph.zoomStale.exchange(0, std::memory_order_relaxed) != 0 || parameters[kZoomDelay] ||
                      changed(kDelayTimeMax) || changed(kBarInTime);
    bool delays = false;
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) delays = delays || changed(kDelayDisplay0 + tap);

    if (zoom)
        tapestrine::editor::refreshZoom(ed);
    else if (delays)
        tapestrine::editor::placeDelays(ed);
    for (int32_t index = 0; index < kNumParams; ++index) {
        if (parameters[index] && index != kZoomDelay) ed.setParameter(index, now.values[index]);
    }
    // So do the private values that controls show: learning also ends where nothing tells the editor
    // (a resume, a reset of the engine).
    for (const int32_t index : {int32_t{kMeterMode}, int32_t{kMIDILearnVEK417}}) {
        if (changed(index)) ed.setParameter(index, now.values[index]);
    }
    // Taken last: the refreshes above mark what they show as unknown, as any refresh does.
    ed.windowValues = now;
}

// The MIDI lamp goes out more than 100 ms after the last MIDI event (the effect's own stamp). The
// stamp is compared as an unsigned count, not as floats: a float loses whole milliseconds late in the
// count's range and goes negative across its wrap, which would leave the lamp lit.
void dimMidiLamp(VEK417Editor& ed, VEK417& vek, const Snapshot& s) {
    const uint32_t lastEvent = vek.getEngine().lastMidiTick.load(std::memory_order_relaxed);
    if (ed.midi.midiLight && s.now - lastEvent > kMidiLampHoldMs) ed.midi.midiLight->setValueFromHost(0.0f);
}

}  // namespace

void VEK417Editor::idle() {
    tapestrine::editor::GuiThreadScope gui;
    VEK417* vek = owner();
    if (!vek) return;
    vek->getEngine().editorIdleBusy.store(1, std::memory_order_relaxed);
    // What the changes that wait for a block do (whether or not a block comes) is worked out first,
    // so that the posted refreshes below and this pass show it.
    vek->showWaitingChanges();
    // What other threads posted goes into the controls before the frame draws, so a host's value
    // is on the screen after this very pass.
    deliverPosted();
    // The pass asks the window where the mouse is once, not at every step.
    CFrame* passFrame = frame;
    if (passFrame) {
        passFrame->remember();
        passFrame->beginPointerPass();
    }
    CPresetSystemEditor::idle();
    if (frame) {
        const Snapshot s = takeSnapshot(*this, *vek);
        closeLeftLists(*this, s);
        hoverReadout(*this, s);
        endTapSequence(*this, s);
        tapestrine::editor::repeatHeldSteppers(*this, *vek, s.buttons, s.now);
        updateMeters(meters, *vek, s);
        showValuesChangedElsewhere(*this, *vek);
        dimMidiLamp(*this, *vek, s);
        // The pass's own changes (readouts, meters, lamps) are drawn now, not one pass later.
        if (frame) frame->redrawInvalid();
    }
    if (passFrame) {
        passFrame->endPointerPass();
        passFrame->forget();
    }
    vek->getEngine().editorIdleBusy.store(0, std::memory_order_relaxed);
}
