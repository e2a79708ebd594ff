// The per-tap groups (see tap_groups.h).
#include "editor/tap_groups.h"

#include "controls/bar_knobs.h"
#include "editor/edit_rows.h"
#include "editor/vek417_editor.h"
#include "platform/gui/gui_constants.h"

namespace tapestrine::editor {

namespace {

// One entry per group, keyed by its tap-0 parameter. tapGroupOf takes the first match, so the
// ranges first..first+kGroupTaps-1 must not overlap. Knob groups keep an edit to its tap with any
// alt state, switches only on exactly left button plus alt, and the tap on, link and send groups
// never spread.
constexpr TapGroup kTapGroups[] = {
    {kDelayTimeTap0, TapEdit::DelayKnob, LinkOff::AltBit},
    {kAmtTap0, TapEdit::Knob, LinkOff::AltBit},
    {kAmtPostTap0, TapEdit::Switch, LinkOff::AltClick},
    {kGainTap0, TapEdit::Knob, LinkOff::AltBit},
    {kWidthTap0, TapEdit::Knob, LinkOff::AltBit},
    {kPanTap0, TapEdit::Knob, LinkOff::AltBit},
    {kTypeFilter0, TapEdit::Switch, LinkOff::AltClick},
    {kCutFilter0, TapEdit::Knob, LinkOff::AltBit},
    {kResoBandFilter0, TapEdit::Knob, LinkOff::AltBit},
    {kGainFilter0, TapEdit::Knob, LinkOff::AltBit},
    {kSourceFilter0, TapEdit::Knob, LinkOff::AltBit},
    {kDepthFilter0, TapEdit::Knob, LinkOff::AltBit},
    {kPhaseFilter0, TapEdit::KnobWithoutRow, LinkOff::AltClick},
    {kActiveFilter0, TapEdit::Switch, LinkOff::AltClick},
    {kPrePostDrv0, TapEdit::Switch, LinkOff::AltClick},
    {kSaturationDrv0, TapEdit::Knob, LinkOff::AltBit},
    {kActiveDrv0, TapEdit::Switch, LinkOff::AltClick},
    {kDryWetRev0, TapEdit::Knob, LinkOff::AltBit},
    {kActiveRev0, TapEdit::Switch, LinkOff::AltClick},
    {kOnOffTap0, TapEdit::TapOn, LinkOff::Always},
    {kLinkTap0, TapEdit::Plain, LinkOff::Always},
    {kTapToFB0, TapEdit::Send, LinkOff::Always},
};

// AltClick needs exactly this state; any other button or modifier added to it lets the edit
// spread.
constexpr int32_t kLeftAlt = kLButton | kAlt;

}  // namespace

// A linear search of the table. For example, index kAmtTap0 + 3 falls in the Amt entry's range,
// and an index in no range gives null.
const TapGroup* tapGroupOf(int32_t index) {
    for (const TapGroup& group : kTapGroups)
        if (index >= group.first && index < group.first + kGroupTaps) return &group;
    return nullptr;
}

int8_t editRowOfGroup(int32_t first) {
    for (int8_t row = 0; row < kEditRowCount; ++row)
        if (kEditRows[row].firstParameter == first) return row;
    return -1;
}

// For example, tag firstDisplayTag + 5 of row r gives parent firstParameter + 5 and row r. On
// false, parent and row are left untouched.
bool aliasParent(int32_t tag, int32_t& parent, int8_t& row) {
    for (int8_t r = 0; r < kEditRowCount; ++r) {
        const EditRowInfo& info = kEditRows[r];
        if (tag >= info.firstDisplayTag && tag < info.firstDisplayTag + kGroupTaps) {
            parent = info.firstParameter + (tag - info.firstDisplayTag);
            row = r;
            return true;
        }
    }
    return false;
}

bool linkIsOff(const TapGroup& group, int32_t buttons) {
    switch (group.linkOff) {
        case LinkOff::AltBit:
            return (buttons & kAlt) != 0;
        case LinkOff::AltClick:
            return buttons == kLeftAlt;
        case LinkOff::Always:
            break;
    }
    return true;
}

// A tap outside 0..kGroupTaps-1 gives null before either lookup.
CControl* tapControl(const VEK417Editor& e, int32_t first, int tap) {
    if (tap < 0 || tap >= kGroupTaps) return nullptr;
    // The delay knobs show the zoomed delay rather than their parameter, so the table has no entry.
    if (first == kDelayTimeTap0) return e.taps.delayTimeKnobs[tap];
    return e.controlTable.control(first + tap);
}

}  // namespace tapestrine::editor
