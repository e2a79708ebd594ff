// VEK417Editor::setParameter: the effect tells its editor that an index changed. On another thread
// than the GUI thread the call is posted for the idle; nothing happens while the window is closed.
#include "editor/vek417_editor.h"

void VEK417Editor::setParameter(VstInt32 index, float value) {
    if (postedForIdle(index, value)) return;
    if (!frame) return;
}
