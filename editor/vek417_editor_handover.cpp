// VEK417Editor: the hand-over between the threads that call the editor and the GUI thread.
//
// postedForIdle is the first step of every operation the effect may call from another thread: on
// the GUI thread (inside a GuiThreadScope) it lets the operation go on; anywhere else it records the
// call in the mailbox (one atomic store, no allocation) and the operation returns. The idle hands
// every recorded call back to the same operations on the GUI thread (deliverPosted).
// invalidateZoomReadout needs no mailbox: it only marks the zoom readout stale for that idle.
// beginEdit and endEdit take the frame's control tags on to the host as host parameters.
#include "editor/gui_thread.h"
#include "editor/vek417_editor.h"
#include "effect/control_tags.h"
#include "effect/vek417.h"

using tapestrine::editor::EditorMailbox;

bool VEK417Editor::postedForIdle(VstInt32 index, float value) noexcept {
    // The tap pad's refresh sets the tempo or the delays as automated changes, so the host hears
    // of it: on a GUI thread that holds the effect's lock (a program load, a pass over waiting
    // changes) it waits for the idle too, as the host is never called under that lock.
    const VEK417* fx = owner();
    const bool hostCallWaits = index == kTapPad && fx && fx->lockedByThisThread();
    if (tapestrine::editor::onGuiThread() && !hostCallWaits) return false;
    mailbox.postParameter(index, value, getTicks());
    return true;
}

bool VEK417Editor::postedForIdle(EditorMailbox::Kind kind, float value) noexcept {
    if (tapestrine::editor::onGuiThread()) return false;
    mailbox.postRefresh(kind, value, getTicks());
    return true;
}

void VEK417Editor::deliverPosted() {
    if (!frame) return;
    mailbox.drain([this](const EditorMailbox::Item& item) {
        switch (item.kind) {
            case EditorMailbox::Kind::kParameter:
                setParameter(item.index, item.value);
                break;
            case EditorMailbox::Kind::kLfoRate:
                refreshLfoRate();
                break;
            case EditorMailbox::Kind::kGraphBars:
                refreshGraphBars();
                break;
            case EditorMailbox::Kind::kTempoDigits:
                showTempoDigits(item.value);
                break;
        }
    });
}

void VEK417Editor::beginEdit(int32_t tag) {
    // The host hears of the parameter the control's edit automates; an editor-only tag means
    // nothing to it.
    const int32_t parameter = tapestrine::effect::hostGestureParameterForTag(tag);
    if (parameter >= 0) CPresetSystemEditor::beginEdit(parameter);
    noteEditState(true, tag);
}

void VEK417Editor::endEdit(int32_t tag) {
    const int32_t parameter = tapestrine::effect::hostGestureParameterForTag(tag);
    if (parameter >= 0) CPresetSystemEditor::endEdit(parameter);
    noteEditState(false, tag);
}

void VEK417Editor::noteEditState(bool editing, VstInt32 tag) {
    // A negative tag belongs to no control, so it cannot stand for an edit either.
    editedTag.store(editing && tag >= 0 ? tag : kNoEditedTag, std::memory_order_relaxed);
}

void VEK417Editor::invalidateZoomReadout() {
    // Any thread: one atomic store, taken by the next idle.
    graph.zoomStale.store(1, std::memory_order_relaxed);
}
