// The per-tap parameter groups of the editor: eight consecutive host parameters, one per tap, that
// the editor shows as eight controls (and, for the knob groups, as the eight bars of an edit row).
// One table says, for each group, how an edit of one of its controls is handled and which mouse
// state keeps that edit to the edited tap; the accessors find a group's control for a tap.
//
// Callers: the editor's refresh, edit dispatch and reset areas, on the GUI thread. The table is
// constant; nothing here allocates.
#pragma once

#include <cstdint>

#include "parameters/parameter_index.h"

class CControl;
class VEK417Editor;

namespace tapestrine::editor {

// How an edit of a group's control is carried to the effect.
enum class TapEdit : uint8_t {
    Knob,            // value relative to the old one, spread to the linked taps; shown in an edit row
    KnobWithoutRow,  // the same without an edit row (the modulation phase switches)
    Switch,          // the new value, copied to the linked taps
    DelayKnob,       // the zoomed delay position, turned back into a delay
    TapOn,           // tap on/off, with the right-click solo; never linked
    Send,            // send to feedback; never linked
    Plain,           // a plain parameter (the tap links themselves)
};

// Which mouse state keeps an edit to the edited tap.
enum class LinkOff : uint8_t {
    AltBit,    // any state with the alt key held
    AltClick,  // exactly the left button with alt
    Always,    // never spread
};

struct TapGroup {
    int32_t first;  // the group's parameter of tap 0; tap i's is first + i
    TapEdit edit;
    LinkOff linkOff;
};

inline constexpr int32_t kGroupTaps = kTapFamilySize;

// The group that index belongs to; null for an index outside every group.
const TapGroup* tapGroupOf(int32_t index);

// The edit row (0-10) that shows the group starting at first; -1 when no row shows it.
int8_t editRowOfGroup(int32_t first);

// The parameter behind an edit row's display tag (219-306), with its row; false for other tags.
bool aliasParent(int32_t tag, int32_t& parent, int8_t& row);

// True when the mouse state keeps an edit of the group to the edited tap.
bool linkIsOff(const TapGroup& group, int32_t buttons);

// The control that shows parameter first + tap of the group starting at first, in the tap rows
// (for the tap on/off group the COnOffButtonRight of the tap row); null when it does not exist.
CControl* tapControl(const VEK417Editor& editor, int32_t first, int tap);

}  // namespace tapestrine::editor
