// The per-tap groups (see tap_groups.h).
#include "editor/tap_groups.h"

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "controls/loop_selector.h"
#include "editor/edit_rows.h"
#include "editor/vek417_editor.h"
#include "platform/gui/gui_constants.h"

namespace tapestrine::editor {

namespace {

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

constexpr int32_t kLeftAlt = kLButton | kAlt;

}  // namespace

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

CNewOnOffButton* tapButton(const VEK417Editor& e, int32_t first, int tap) {
    if (tap < 0 || tap >= kGroupTaps) return nullptr;
    switch (first) {
        case kAmtPostTap0:
            return e.amtPostTapButtons[tap];
        case kPhaseFilter0:
            return e.phaseFilterButtons[tap];
        case kActiveFilter0:
            return e.activeFilterButtons[tap];
        case kPrePostDrv0:
            return e.prePostDrvButtons[tap];
        case kActiveDrv0:
            return e.activeDrvButtons[tap];
        case kActiveRev0:
            return e.activeRevTapButtons[tap];
        case kLinkTap0:
            return e.linkTapButtons[tap];
        case kTapToFB0:
            return e.tapToFBButtons[tap];
        default:
            return nullptr;
    }
}

CControl* tapControl(const VEK417Editor& e, int32_t first, int tap) {
    if (tap < 0 || tap >= kGroupTaps) return nullptr;
    switch (first) {
        case kDelayTimeTap0:
            return e.delayTimeKnobs[tap];
        case kAmtTap0:
            return e.amtTapKnobs[tap];
        case kGainTap0:
            return e.gainTapKnobs[tap];
        case kWidthTap0:
            return e.widthTapKnobs[tap];
        case kPanTap0:
            return e.panTapKnobs[tap];
        case kTypeFilter0:
            return e.filterTypeSelectors[tap];
        case kCutFilter0:
            return e.cutFilterKnobs[tap];
        case kResoBandFilter0:
            return e.resoBandFilterKnobs[tap];
        case kGainFilter0:
            return e.gainFilterKnobs[tap];
        case kSourceFilter0:
            return e.sourceFilterKnobs[tap];
        case kDepthFilter0:
            return e.depthFilterKnobs[tap];
        case kSaturationDrv0:
            return e.saturationDrvKnobs[tap];
        case kDryWetRev0:
            return e.dryWetRevKnobs[tap];
        case kOnOffTap0:
            return e.tapOnButtons[tap];
        default:
            return tapButton(e, first, tap);
    }
}

}  // namespace tapestrine::editor
