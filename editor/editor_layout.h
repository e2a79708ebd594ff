// The window's controls as open creates them, in this order: the top section, the eight tap rows,
// the feedback row, the display panel's first run (with the eleven rows of edit bars), the
// modulation section, the display panel's second run, and the logo with the column-header click
// areas. Every control gets its settings, then its value from the effect, then is shown (added to
// the frame) unless it belongs to one view or edit row: those are kept for setGraphView and
// selectEditRow to show.
//
// Called by open on the GUI thread, with the frame in place and every control pointer null;
// allocates the controls.
#pragma once

#include <cstdint>

#include "platform/gui/geometry.h"

class CNewMovieBitmap;
class VEK417Editor;

namespace tapestrine::editor {

class ControlMaker;
class EditorImages;

void buildWindowControls(VEK417Editor& editor, EditorImages& images);

// The parts, in their order (vek417_editor_layout.cpp, vek417_editor_panel.cpp).
void buildTopSection(VEK417Editor& editor, ControlMaker& make);
void buildTapRows(VEK417Editor& editor, ControlMaker& make);
void buildFeedbackRow(VEK417Editor& editor, ControlMaker& make);
void buildPanelFirstRun(VEK417Editor& editor, ControlMaker& make);
void buildModulationSection(VEK417Editor& editor, ControlMaker& make);
void buildPanelSecondRun(VEK417Editor& editor, ControlMaker& make);
void buildHeaderClickAreas(VEK417Editor& editor, ControlMaker& make);

// A row of four digit views of tag, 5 x 7 pixels at the given left edges (in index order) from
// top, on the digit strip; each shows the blank glyph and is shown at once.
void makeDigits(VEK417Editor& editor, ControlMaker& make, CNewMovieBitmap* (&digits)[4], const CCoord (&left)[4],
                CCoord top, int32_t tag);

// The zoom factor of the rotary knobs and horizontal bars (fine mode moves this much slower).
inline constexpr float kKnobZoom = 10.0f;

}  // namespace tapestrine::editor
