// VEK417Editor: the display's two views (normal with one edit row of bars, graph with the tap bars) and the edit rows.
//
// Showing a control adds it to the frame on top and marks it dirty (one already in the frame is only marked dirty);
// hiding takes it out without releasing it, so the editor's pointer keeps it alive (vek417_editor.cpp: ownership). Null
// pointers and a closed window are skipped by every step. GUI thread; the effect's refreshGraphBars from other threads
// is posted for the idle. Nothing here allocates.
#include <iterator>

#include "controls/bar_knobs.h"
#include "controls/bitmap_font_text.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "editor/cdelay_time_volume.h"
#include "editor/edit_rows.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "platform/gui/cframe.h"

using tapestrine::editor::EditorMailbox;
using tapestrine::editor::editRowInfo;

namespace {

void show(CFrame* frame, CControl* control) {
    if (!frame || !control) return;
    frame->addView(control);
    control->setDirty(true);
}

void hide(CFrame* frame, CControl* control) {
    if (frame && control) frame->removeView(control, false);
}

void markDirty(CControl* control) {
    if (control) control->setDirty(true);
}

}  // namespace

CBarAnimKnob* VEK417Editor::editRowBar(int8_t row, int tap) const {
    if (tap < 0 || tap >= kTaps) return nullptr;
    switch (row) {
        case 0:
            return gainTapBars[tap];
        case 1:
            return widthTapBars[tap];
        case 2:
            return panTapBars[tap];
        case 3:
            return cutFilterBars[tap];
        case 4:
            return resoBandFilterBars[tap];
        case 5:
            return gainFilterBars[tap];
        case 6:
            return sourceFilterBars[tap];
        case 7:
            return depthFilterBars[tap];
        case 8:
            return saturationDrvBars[tap];
        case 9:
            return dryWetRevBars[tap];
        case 10:
            return amtTapBars[tap];
        default:
            return nullptr;
    }
}

void VEK417Editor::setGraphView(float graphView) {
    // The controls around the display that both views keep, redrawn at every switch.
    auto markSharedDirty = [this] {
        markDirty(lcdPanel);
        markDirty(graphDelayButton);
        for (CNewMovieBitmap* digit : noteDigits) markDirty(digit);
        markDirty(noteDownButton);
        markDirty(noteUpButton);
        markDirty(currentNoteKnob);
        for (CNewMovieBitmap* digit : tempoDigits) markDirty(digit);
        markDirty(tempoDownButton);
        markDirty(tempoUpButton);
        markDirty(currentTempoKnob);
        markDirty(editRowIndicator);
        markDirty(lcdLeftButton);
        markDirty(lcdRightButton);
        markDirty(zoomDelayPlusButton);
        markDirty(zoomDelayMinusButton);
        markDirty(zoomDelayButton);
    };
    // The normal view's controls besides the texts and the bars, in the order they are shown and hidden; the lamps'
    // order keeps the one of their creation.
    CControl* const normalOnly[] = {
        timeTempoSyncSwitch,
        midiLight,
        midiLearnButton,
        midiResetButton,
        midiLoadButton,
        midiSaveButton,
        lcdCaption,
        lcdSeparators[0],
        lcdSeparators[1],
        meterR,
        meterL,
        meterModeSwitch,
        clipLightR,
        clipLightL,
        meterScaleLamps[1],
        meterScaleLamps[0],
        meterScaleLamps[2],
        meterScaleLamps[3],
    };

    if (graphView == 0.0f) {
        for (int tap = kTaps - 1; tap >= 0; --tap) hide(frame, delayBars[tap]);
        hide(frame, zoomDelayDisplay);
        markSharedDirty();
        show(frame, bigText);
        show(frame, smallText);
        shownEditRow = kNoEditRow;
        selectEditRow(editRow, graphView);
        refreshGraphBars();
        for (int i = 0; i < 9; ++i) show(frame, normalOnly[i]);
        for (CNewOnOffButton* led : tapOnLeds) show(frame, led);
        for (int i = 9; i < int(std::size(normalOnly)); ++i) show(frame, normalOnly[i]);
        return;
    }

    hide(frame, bigText);
    hide(frame, smallText);
    // Row 10 (feedback amounts) first, then rows 0-9: the order the bars were made in.
    constexpr int8_t kRowsInMakingOrder[] = {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int tap = 0; tap < kTaps; ++tap) {
        hide(frame, tapOnLeds[tap]);
        for (int8_t row : kRowsInMakingOrder) hide(frame, editRowBar(row, tap));
    }
    for (int i = 6; i < int(std::size(normalOnly)); ++i) hide(frame, normalOnly[i]);
    for (int i = 0; i < 6; ++i) hide(frame, normalOnly[i]);
    markSharedDirty();
    show(frame, zoomDelayDisplay);
    // Tap 8's bar, which draws the background, lowest; tap 1's on top.
    for (int tap = kTaps - 1; tap >= 0; --tap) show(frame, delayBars[tap]);
}

void VEK417Editor::selectEditRow(int8_t row, float graphView) {
    if (graphView != 0.0f) return;
    if (row == shownEditRow || !frame || !editRowInfo(row)) {
        shownEditRow = row;
        return;
    }
    if (editRowInfo(shownEditRow))
        for (int tap = 0; tap < kTaps; ++tap) hide(frame, editRowBar(shownEditRow, tap));
    for (int tap = 0; tap < kTaps; ++tap) show(frame, editRowBar(row, tap));
    shownEditRow = row;
}

void VEK417Editor::refreshGraphBars() {
    if (postedForIdle(EditorMailbox::Kind::kGraphBars, 0.0f)) return;
    VEK417* vek = owner();
    if (!vek) return;
    if (const tapestrine::editor::EditRowInfo* row = editRowInfo(editRow)) {
        if (delayBars[kTaps - 1]) delayBars[kTaps - 1]->setGraphMode(row->graphMode);
        for (int tap = 0; tap < kTaps; ++tap) {
            if (!delayBars[tap]) continue;
            delayBars[tap]->setBipolar(row->baseAtBottom);
            delayBars[tap]->setVolume(vek->getParameterInternal(row->firstParameter + tap));
        }
    }
    for (int tap = 0; tap < kTaps; ++tap) {
        if (!delayBars[tap]) continue;
        delayBars[tap]->setTapOn(vek->getParameterInternal(kOnOffTap0 + tap));
        delayBars[tap]->setFeedbackSend(vek->getParameterInternal(kTapToFB0 + tap));
    }
}

void VEK417Editor::showEditRowLabel(int8_t row) {
    if (!editRowLabel) return;
    // Frames 0-10 name the rows in the normal view, 11-21 in the graph view.
    const float frameIndex = graphViewValue == 0.0f ? float(row) : float(row + kEditRows);
    editRowLabel->setValueFromHost(frameIndex / 21.0f);
}
