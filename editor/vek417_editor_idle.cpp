// VEK417Editor: the idle pass (effEditIdle), on the host's GUI thread.
//
// The pass runs inside a GuiThreadScope, so the effect's calls that it causes act at once; it marks
// the effect's editorIdleBusy byte for its length.
#include "editor/gui_thread.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"

void VEK417Editor::idle() {
    tapestrine::editor::GuiThreadScope gui;
    VEK417* vek = owner();
    if (!vek) return;
    vek->getEngine().editorIdleBusy.store(1, std::memory_order_relaxed);
    CPresetSystemEditor::idle();
    deliverPosted();
    vek->getEngine().editorIdleBusy.store(0, std::memory_order_relaxed);
}
