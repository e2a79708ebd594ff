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

// The normal view's controls above the edit row's bars, besides the texts, from the bottom up: the
// order a freshly built view has them in (the lamps' order keeps the one of their creation), and the
// order they are hidden in. The tap lamps come after the first nine.
struct NormalViewTop {
    CControl* controls[18];
    CNewOnOffButton* const* tapLamps;
    static constexpr size_t kBeforeTapLamps = 9;
};

NormalViewTop normalViewTop(VEK417Editor& e) {
    return {{e.time.timeTempoSyncSwitch, e.midi.midiLight, e.midi.midiLearnButton, e.midi.midiResetButton,
             e.midi.midiLoadButton, e.midi.midiSaveButton, e.readouts.lcdCaption, e.readouts.lcdSeparators[0],
             e.readouts.lcdSeparators[1], e.meters.meterR, e.meters.meterL, e.meters.meterModeSwitch,
             e.meters.clipLightR, e.meters.clipLightL, e.meters.meterScaleLamps[1], e.meters.meterScaleLamps[0],
             e.meters.meterScaleLamps[2], e.meters.meterScaleLamps[3]},
            e.rows.tapOnLeds};
}

// Shows them in their order; raise: those already in the frame are taken out and put on top again.
void showNormalViewTop(CFrame* frame, const NormalViewTop& top, bool raise) {
    auto put = [&](CControl* control) {
        if (raise) hide(frame, control);
        show(frame, control);
    };
    for (size_t i = 0; i < NormalViewTop::kBeforeTapLamps; ++i) put(top.controls[i]);
    for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) put(top.tapLamps[tap]);
    for (size_t i = NormalViewTop::kBeforeTapLamps; i < std::size(top.controls); ++i) put(top.controls[i]);
}

}  // namespace

CBarAnimKnob* VEK417Editor::editRowBar(int8_t row, int tap) const {
    if (tap < 0 || tap >= kTaps) return nullptr;
    switch (row) {
        case 0:
            return rows.gainTapBars[tap];
        case 1:
            return rows.widthTapBars[tap];
        case 2:
            return rows.panTapBars[tap];
        case 3:
            return rows.cutFilterBars[tap];
        case 4:
            return rows.resoBandFilterBars[tap];
        case 5:
            return rows.gainFilterBars[tap];
        case 6:
            return rows.sourceFilterBars[tap];
        case 7:
            return rows.depthFilterBars[tap];
        case 8:
            return rows.saturationDrvBars[tap];
        case 9:
            return rows.dryWetRevBars[tap];
        case 10:
            return rows.amtTapBars[tap];
        default:
            return nullptr;
    }
}

void VEK417Editor::setGraphView(float graphView) {
    // The controls around the display that both views keep, redrawn at every switch.
    auto markSharedDirty = [this] {
        markDirty(readouts.lcdPanel);
        markDirty(graph.graphDelayButton);
        for (CNewMovieBitmap* digit : time.noteDigits) markDirty(digit);
        markDirty(time.noteDownButton);
        markDirty(time.noteUpButton);
        markDirty(time.currentNoteKnob);
        for (CNewMovieBitmap* digit : time.tempoDigits) markDirty(digit);
        markDirty(time.tempoDownButton);
        markDirty(time.tempoUpButton);
        markDirty(time.currentTempoKnob);
        markDirty(rows.editRowIndicator);
        markDirty(rows.lcdLeftButton);
        markDirty(rows.lcdRightButton);
        markDirty(graph.zoomDelayPlusButton);
        markDirty(graph.zoomDelayMinusButton);
        markDirty(graph.zoomDelayButton);
    };
    const NormalViewTop top = normalViewTop(*this);
    if (graphView == 0.0f) {
        for (int tap = kTaps - 1; tap >= 0; --tap) hide(frame, graph.delayBars[tap]);
        hide(frame, graph.zoomDelayDisplay);
        markSharedDirty();
        show(frame, readouts.bigText);
        show(frame, readouts.smallText);
        rows.shownEditRow = kNoEditRow;
        selectEditRow(rows.editRow, graphView);
        refreshGraphBars();
        showNormalViewTop(frame, top, false);
        return;
    }

    hide(frame, readouts.bigText);
    hide(frame, readouts.smallText);
    // Row 10 (feedback amounts) first, then rows 0-9: the order the bars were made in.
    constexpr int8_t kRowsInMakingOrder[] = {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int tap = 0; tap < kTaps; ++tap) {
        hide(frame, rows.tapOnLeds[tap]);
        for (int8_t row : kRowsInMakingOrder) hide(frame, editRowBar(row, tap));
    }
    for (size_t i = 6; i < std::size(top.controls); ++i) hide(frame, top.controls[i]);
    for (size_t i = 0; i < 6; ++i) hide(frame, top.controls[i]);
    markSharedDirty();
    show(frame, graph.zoomDelayDisplay);
    // Tap 8's bar, which draws the background, lowest; tap 1's on top.
    for (int tap = kTaps - 1; tap >= 0; --tap) show(frame, graph.delayBars[tap]);
}

void VEK417Editor::selectEditRow(int8_t row, float graphView) {
    if (graphView != 0.0f) return;
    if (row == rows.shownEditRow || !frame || !editRowInfo(row)) {
        rows.shownEditRow = row;
        return;
    }
    if (editRowInfo(rows.shownEditRow))
        for (int tap = 0; tap < kTaps; ++tap) hide(frame, editRowBar(rows.shownEditRow, tap));
    for (int tap = 0; tap < kTaps; ++tap) show(frame, editRowBar(row, tap));
    // The bars come in on top: what lies above them in the view goes back above them.
    showNormalViewTop(frame, normalViewTop(*this), true);
    rows.shownEditRow = row;
}

void VEK417Editor::refreshGraphBars() {
    if (postedForIdle(EditorMailbox::Kind::kGraphBars, 0.0f)) return;
    VEK417* vek = owner();
    if (!vek) return;
    if (const tapestrine::editor::EditRowInfo* row = editRowInfo(rows.editRow)) {
        if (graph.delayBars[kTaps - 1]) graph.delayBars[kTaps - 1]->setGraphMode(row->graphMode);
        for (int tap = 0; tap < kTaps; ++tap) {
            if (!graph.delayBars[tap]) continue;
            graph.delayBars[tap]->setBipolar(row->baseAtBottom);
            graph.delayBars[tap]->setVolume(vek->getParameterInternal(row->firstParameter + tap));
        }
    }
    for (int tap = 0; tap < kTaps; ++tap) {
        if (!graph.delayBars[tap]) continue;
        graph.delayBars[tap]->setTapOn(vek->getParameterInternal(kOnOffTap0 + tap));
        graph.delayBars[tap]->setFeedbackSend(vek->getParameterInternal(kTapToFB0 + tap));
    }
}

void VEK417Editor::showEditRowLabel(int8_t row) {
    if (!rows.editRowLabel) return;
    // Frames 0-10 name the rows in the normal view, 11-21 in the graph view.
    const float frameIndex = graph.graphViewValue == 0.0f ? float(row) : float(row + kEditRows);
    rows.editRowLabel->setValueFromHost(frameIndex / 21.0f);
}
