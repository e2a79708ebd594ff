// VEK417Editor: construction, destruction, close and the control pointers.
//
// Ownership while the window is open: every control was born with one reference, which the editor
// holds through its pointer; adding it to the frame hands that reference to the frame, and taking it
// out with removeView(control, false) hands it back. So close releases the frame's children with
// the frame, and itself releases the controls the current view keeps out of the frame.
#include "editor/vek417_editor.h"

#include <cstring>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/bitmap_font_text.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "controls/loop_buttons.h"
#include "controls/loop_selector.h"
#include "controls/new_frame.h"
#include "editor/cdelay_time_volume.h"
#include "editor/gui_thread.h"
#include "effect/vek417.h"
#include "platform/gui/cbitmap.h"
#include "resources/image_ids.h"

using tapestrine::editor::GuiThreadScope;

// These are static, so one scroll position is shared by every editor instance and survives a close
// and reopen.
int32_t VEK417Editor::bannerScrollPos = 0;
int32_t VEK417Editor::aboutScrollPos = 0;

MadeEditor makeVEK417Editor(VEK417* effect) {
    return madeEditor(new VEK417Editor(effect));
}

// The control pointers are nulled before anything can visit them. The window size comes from the
// background bitmap, or from kBackgroundWidth and kBackgroundHeight when the image has no size.
VEK417Editor::VEK417Editor(AudioEffect* effect) : CPresetSystemEditor(effect) {
    time.digitScale = 100.0f;
    readouts.bannerText = kBanner;
    frame = nullptr;
    clearControlPointers();

    backgroundBitmap = new CBitmap(tapestrine::resources::kImageBackground);
    // A zero width or height counts as no image, so the fixed size is used instead.
    const bool haveImage = backgroundBitmap->getWidth() > 0 && backgroundBitmap->getHeight() > 0;
    rect.top = 0;
    rect.left = 0;
    rect.bottom = haveImage ? static_cast<int16_t>(backgroundBitmap->getHeight()) : kBackgroundHeight;
    rect.right = haveImage ? static_cast<int16_t>(backgroundBitmap->getWidth()) : kBackgroundWidth;

    // The meter and clip timers start at the construction tick rather than at zero.
    const uint32_t now = getTicks();
    meters.lastMeterTime = now;
    meters.clipTimeL = now;
    meters.clipTimeR = now;
    midi.lastMidiChangeTime.store(0, std::memory_order_relaxed);
    // The banner length is taken once, after bannerText is set to kBanner above; a changed banner
    // needs this line run again.
    readouts.bannerLength = static_cast<int32_t>(std::strlen(readouts.bannerText));

    // The base read the process's working directory as its own last folder.
    std::strncpy(midi.midiFolder, lastFolder, sizeof midi.midiFolder - 1);
    midi.midiSaveName[0] = '\0';
    midi.midiFileBuffer[0] = 0;

    // Starting empty leaves an empty version text when there is no owner.
    readouts.versionText[0] = '\0';
    if (VEK417* vek = owner()) vek->getVersionText(readouts.versionText);

    setKnobMode(kLinearMode);
}

// The window is closed first if still open, then the editor's reference to the background bitmap
// is released.
VEK417Editor::~VEK417Editor() {
    if (frame) closeWindow();
    if (backgroundBitmap) backgroundBitmap->forget();
    backgroundBitmap = nullptr;
    frame = nullptr;
}

VEK417* VEK417Editor::owner() const {
    return static_cast<VEK417*>(effect);
}

NewFrame* VEK417Editor::newFrame() const {
    return static_cast<NewFrame*>(frame);
}

void VEK417Editor::close() {
    GuiThreadScope gui;
    // The engine's editorIdleBusy flag is cleared before the window closes, inside the
    // GuiThreadScope that lasts for the whole close.
    if (VEK417* vek = owner()) vek->getEngine().editorIdleBusy.store(0, std::memory_order_relaxed);
    closeWindow();
}

// Steps run in this order: open edits ended, base close, edit state reset, mailbox cleared,
// controls outside the frame released, frame children released and frame closed, and last the
// pointers nulled.
void VEK417Editor::closeWindow() {
    // A drag cut short by the close still owes the host the end of its gesture.
    if (frame) frame->endOpenEdits();
    CPresetSystemEditor::close();
    noteEditState(false, kNoEditedTag);
    mailbox.clear();
    // The controls the current view keeps out of the frame hold only the editor's reference. They
    // are released before the frame goes, while "in the frame" can still be asked of each.
    visitControlPointers([](auto*& control) {
        // A control that is not attached holds only the editor's reference, so forget releases it.
        // Attached controls are left for removeAll(true) to release with the frame.
        if (control && !control->isAttached()) control->forget();
    });
    if (CFrame* closing = frame) {
        // frame is nulled first, so code that checks frame during removeAll and close sees the
        // window as already gone.
        frame = nullptr;
        closing->removeAll(true);
        closing->close();
    }
    systemWindow = nullptr;
    // The pointers are nulled last, since every released control would otherwise leave them
    // dangling.
    clearControlPointers();
}

// Used by the constructor and at the end of closeWindow; it also empties the control table and
// drops the frame pointer.
void VEK417Editor::clearControlPointers() {
    visitControlPointers([](auto*& control) { control = nullptr; });
    controlTable.clear();
    frame = nullptr;
}

// Returns the non-null controls in visit order. The const_cast is needed because
// visitControlPointers takes the pointers by reference; this visitor only reads them.
std::vector<CControl*> VEK417Editor::controls() const {
    std::vector<CControl*> all;
    const_cast<VEK417Editor*>(this)->visitControlPointers([&all](auto*& control) {
        if (control) all.push_back(control);
    });
    return all;
}

// Each pointer is passed by reference so a visitor can null it. A control member missing from this
// list is never released by closeWindow, never nulled by clearControlPointers and never returned
// by controls().
template <typename Visit>
void VEK417Editor::visitControlPointers(Visit&& visit) {
    // Visits every element of a fixed array of control pointers, null ones included.
    auto each = [&visit](auto& array) {
        for (auto*& control : array) visit(control);
    };
    visit(globals.onOffButton);
    visit(globals.inputGainKnob);
    visit(globals.outputGainKnob);
    visit(globals.outputMixKnob);
    visit(time.currentTempoKnob);
    visit(globals.selectFBSelector);
    visit(globals.gainFBKnob);
    visit(globals.panLFBKnob);
    visit(globals.panRFBKnob);
    visit(globals.linkPanFBButton);
    visit(globals.activeFBButton);
    visit(time.timeTempoSyncSwitch);
    visit(time.noteDownButton);
    visit(time.noteUpButton);
    visit(time.currentNoteKnob);
    visit(time.tempoDownButton);
    visit(time.tempoUpButton);
    visit(globals.tapPadButton);
    visit(globals.tapTempoPadSwitch);
    visit(globals.activeDrvFBButton);
    visit(globals.saturationDrvFBKnob);
    visit(globals.activeRevButton);
    visit(globals.variationRevButton);
    visit(globals.modeRevSwitch);
    visit(globals.typeRevSwitch);
    visit(globals.dampRevKnob);
    visit(globals.amtRevKnob);
    visit(globals.activeFilterFBButton);
    visit(globals.fbFilterTypeSelector);
    visit(globals.cutFilterFBKnob);
    visit(globals.resoBandFilterFBKnob);
    visit(globals.panicButton);
    each(taps.tapOnButtons);
    each(rows.tapOnLeds);
    each(taps.amtTapKnobs);
    each(rows.amtTapBars);
    each(taps.amtPostTapButtons);
    each(taps.gainTapKnobs);
    each(rows.gainTapBars);
    each(taps.widthTapKnobs);
    each(rows.widthTapBars);
    each(taps.panTapKnobs);
    each(rows.panTapBars);
    each(taps.delayTimeKnobs);
    each(taps.delayTimeTapDownButtons);
    each(taps.delayTimeTapUpButtons);
    each(taps.tapToFBButtons);
    each(taps.linkTapButtons);
    each(taps.activeDrvButtons);
    each(taps.prePostDrvButtons);
    each(taps.saturationDrvKnobs);
    each(rows.saturationDrvBars);
    each(taps.activeRevTapButtons);
    each(taps.dryWetRevKnobs);
    each(rows.dryWetRevBars);
    each(taps.activeFilterButtons);
    each(taps.filterTypeSelectors);
    each(taps.cutFilterKnobs);
    each(rows.cutFilterBars);
    each(taps.resoBandFilterKnobs);
    each(rows.resoBandFilterBars);
    each(taps.gainFilterKnobs);
    each(rows.gainFilterBars);
    each(taps.sourceFilterKnobs);
    each(rows.sourceFilterBars);
    visit(globals.sourceFilterFBKnob);
    each(taps.phaseFilterButtons);
    each(taps.depthFilterKnobs);
    each(rows.depthFilterBars);
    visit(globals.depthFilterFBKnob);
    visit(globals.activeModButton);
    visit(globals.synchroModButton);
    visit(globals.waveModSwitch);
    visit(globals.numModButton);
    visit(globals.denomModButton);
    visit(globals.freqModKnob);
    visit(globals.phaseModKnob);
    visit(globals.sourceModSelector);
    visit(globals.speedModKnob);
    visit(rows.lcdLeftButton);
    visit(rows.lcdRightButton);
    visit(rows.editRowIndicator);
    each(time.tempoDigits);
    each(time.noteDigits);
    each(time.lfoRateDigits);
    visit(readouts.bigText);
    visit(readouts.smallText);
    visit(meters.meterR);
    visit(meters.meterL);
    visit(meters.meterModeSwitch);
    visit(meters.clipLightL);
    visit(meters.clipLightR);
    each(meters.meterScaleLamps);
    visit(midi.midiLight);
    visit(midi.midiLearnButton);
    visit(midi.midiResetButton);
    visit(midi.midiLoadButton);
    visit(midi.midiSaveButton);
    visit(graph.graphDelayButton);
    visit(readouts.lcdPanel);
    visit(readouts.lcdCaption);
    each(readouts.lcdSeparators);
    visit(rows.editRowLabel);
    each(graph.delayBars);
    visit(globals.logoDisplay);
    visit(graph.zoomDelayPlusButton);
    visit(graph.zoomDelayMinusButton);
    visit(graph.zoomDelayButton);
    visit(graph.zoomDelayDisplay);
    each(globals.resetKickButtons);
    visit(globals.modeFBButton);
}
