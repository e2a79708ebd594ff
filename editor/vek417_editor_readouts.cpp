// VEK417Editor: the value line and the hint line of the display (showParameter).
//
// GUI thread, while the window is open; allocates nothing.
#include "editor/vek417_editor.h"

void VEK417Editor::showParameter(int32_t tag) {
    // Both text lines stay as they are.
}
