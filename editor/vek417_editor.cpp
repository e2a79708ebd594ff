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

int32_t VEK417Editor::bannerScrollPos = 0;
int32_t VEK417Editor::aboutScrollPos = 0;

MadeEditor makeVEK417Editor(VEK417* effect) {
    return madeEditor(new VEK417Editor(effect));
}

VEK417Editor::VEK417Editor(AudioEffect* effect) : CPresetSystemEditor(effect) {
    digitScale = 100.0f;
    bannerText = kBanner;
    frame = nullptr;
    clearControlPointers();

    backgroundBitmap = new CBitmap(tapestrine::resources::kImageBackground);
    const bool haveImage = backgroundBitmap->getWidth() > 0 && backgroundBitmap->getHeight() > 0;
    rect.top = 0;
    rect.left = 0;
    rect.bottom = haveImage ? static_cast<int16_t>(backgroundBitmap->getHeight()) : kBackgroundHeight;
    rect.right = haveImage ? static_cast<int16_t>(backgroundBitmap->getWidth()) : kBackgroundWidth;

    const uint32_t now = getTicks();
    lastMeterTime = now;
    clipTimeL = now;
    clipTimeR = now;
    lastMidiChangeTime.store(0, std::memory_order_relaxed);
    bannerLength = static_cast<int32_t>(std::strlen(bannerText));

    // The base read the process's working directory as its own last folder.
    std::strncpy(midiFolder, lastFolder, sizeof midiFolder - 1);
    midiSaveName[0] = '\0';
    midiFileBuffer[0] = 0;

    versionText[0] = '\0';
    if (VEK417* vek = owner()) vek->getVersionText(versionText);

    setKnobMode(kLinearMode);
}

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
    if (VEK417* vek = owner()) vek->getEngine().editorIdleBusy.store(0, std::memory_order_relaxed);
    closeWindow();
}

void VEK417Editor::closeWindow() {
    // A drag cut short by the close still owes the host the end of its gesture.
    if (frame) frame->endOpenEdits();
    CPresetSystemEditor::close();
    noteEditState(false, kNoEditedTag);
    mailbox.clear();
    // The controls the current view keeps out of the frame hold only the editor's reference. They
    // are released before the frame goes, while "in the frame" can still be asked of each.
    visitControlPointers([](auto*& control) {
        if (control && !control->isAttached()) control->forget();
    });
    if (CFrame* closing = frame) {
        frame = nullptr;
        closing->removeAll(true);
        closing->close();
    }
    systemWindow = nullptr;
    clearControlPointers();
}

void VEK417Editor::clearControlPointers() {
    visitControlPointers([](auto*& control) { control = nullptr; });
    frame = nullptr;
}

std::vector<CControl*> VEK417Editor::controls() const {
    std::vector<CControl*> all;
    const_cast<VEK417Editor*>(this)->visitControlPointers([&all](auto*& control) {
        if (control) all.push_back(control);
    });
    return all;
}

template <typename Visit>
void VEK417Editor::visitControlPointers(Visit&& visit) {
    auto each = [&visit](auto& array) {
        for (auto*& control : array) visit(control);
    };
    visit(onOffButton);
    visit(inputGainKnob);
    visit(outputGainKnob);
    visit(outputMixKnob);
    visit(currentTempoKnob);
    visit(selectFBSelector);
    visit(gainFBKnob);
    visit(panLFBKnob);
    visit(panRFBKnob);
    visit(linkPanFBButton);
    visit(activeFBButton);
    visit(timeTempoSyncSwitch);
    visit(noteDownButton);
    visit(noteUpButton);
    visit(currentNoteKnob);
    visit(tempoDownButton);
    visit(tempoUpButton);
    visit(tapPadButton);
    visit(tapTempoPadSwitch);
    visit(activeDrvFBButton);
    visit(saturationDrvFBKnob);
    visit(activeRevButton);
    visit(variationRevButton);
    visit(modeRevSwitch);
    visit(typeRevSwitch);
    visit(dampRevKnob);
    visit(amtRevKnob);
    visit(activeFilterFBButton);
    visit(fbFilterTypeSelector);
    visit(cutFilterFBKnob);
    visit(resoBandFilterFBKnob);
    visit(panicButton);
    each(tapOnButtons);
    each(tapOnLeds);
    each(amtTapKnobs);
    each(amtTapBars);
    each(amtPostTapButtons);
    each(gainTapKnobs);
    each(gainTapBars);
    each(widthTapKnobs);
    each(widthTapBars);
    each(panTapKnobs);
    each(panTapBars);
    each(delayTimeKnobs);
    each(delayTimeTapDownButtons);
    each(delayTimeTapUpButtons);
    each(tapToFBButtons);
    each(linkTapButtons);
    each(activeDrvButtons);
    each(prePostDrvButtons);
    each(saturationDrvKnobs);
    each(saturationDrvBars);
    each(activeRevTapButtons);
    each(dryWetRevKnobs);
    each(dryWetRevBars);
    each(activeFilterButtons);
    each(filterTypeSelectors);
    each(cutFilterKnobs);
    each(cutFilterBars);
    each(resoBandFilterKnobs);
    each(resoBandFilterBars);
    each(gainFilterKnobs);
    each(gainFilterBars);
    each(sourceFilterKnobs);
    each(sourceFilterBars);
    visit(sourceFilterFBKnob);
    each(phaseFilterButtons);
    each(depthFilterKnobs);
    each(depthFilterBars);
    visit(depthFilterFBKnob);
    visit(activeModButton);
    visit(synchroModButton);
    visit(waveModSwitch);
    visit(numModButton);
    visit(denomModButton);
    visit(freqModKnob);
    visit(phaseModKnob);
    visit(sourceModSelector);
    visit(speedModKnob);
    visit(lcdLeftButton);
    visit(lcdRightButton);
    visit(editRowIndicator);
    each(tempoDigits);
    each(noteDigits);
    each(lfoRateDigits);
    visit(bigText);
    visit(smallText);
    visit(meterR);
    visit(meterL);
    visit(meterModeSwitch);
    visit(clipLightL);
    visit(clipLightR);
    each(meterScaleLamps);
    visit(midiLight);
    visit(midiLearnButton);
    visit(midiResetButton);
    visit(midiLoadButton);
    visit(midiSaveButton);
    visit(graphDelayButton);
    visit(lcdPanel);
    visit(lcdCaption);
    each(lcdSeparators);
    visit(editRowLabel);
    each(delayBars);
    visit(logoDisplay);
    visit(zoomDelayPlusButton);
    visit(zoomDelayMinusButton);
    visit(zoomDelayButton);
    visit(zoomDelayDisplay);
    each(resetKickButtons);
    visit(modeFBButton);
}
