// VEK417Editor: the display's two views and the edit rows.
#include "editor/vek417_editor.h"

using tapestrine::editor::EditorMailbox;

CBarAnimKnob* VEK417Editor::editRowBar(int8_t row, int tap) const {
    return nullptr;
}

void VEK417Editor::setGraphView(float graphView) {}

void VEK417Editor::selectEditRow(int8_t row, float graphView) {}

void VEK417Editor::refreshGraphBars() {
    if (postedForIdle(EditorMailbox::Kind::kGraphBars, 0.0f)) return;
}

void VEK417Editor::showEditRowLabel(int8_t row) {}
