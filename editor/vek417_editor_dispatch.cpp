// VEK417Editor::valueChanged: the listener of every control of the window, on the GUI thread. It
// runs inside a GuiThreadScope, so the effect's calls back into the editor act at once.
#include "editor/gui_thread.h"
#include "editor/vek417_editor.h"

void VEK417Editor::valueChanged(CControl* control) {
    tapestrine::editor::GuiThreadScope gui;
    CPresetSystemEditor::valueChanged(control);
}
