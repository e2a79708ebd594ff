// ControlTable (see control_table.h).
#include "editor/control_table.h"

#include "platform/gui/ccontrol.h"

namespace tapestrine::editor {

namespace {

// Only tags 0..kNumParams-1 index entries, so add, control and show ignore any other tag instead
// of reading or writing outside the array.
bool isHostParameter(int32_t tag) {
    return tag >= 0 && tag < kNumParams;
}

}  // namespace

void showByValue(CControl& control, float value) {
    control.setValue(value);
}

// A second add for the same tag replaces the first entry, so each parameter keeps one control.
void ControlTable::add(int32_t tag, CControl* control, ShowValue show) {
    if (isHostParameter(tag)) entries[tag] = {control, show};
}

CControl* ControlTable::control(int32_t tag) const {
    return isHostParameter(tag) ? entries[tag].control : nullptr;
}

void ControlTable::show(int32_t tag, float value) const {
    if (!isHostParameter(tag)) return;
    const Entry& entry = entries[tag];
    // An entry never filled, or emptied by clear, holds two nulls, so showing its tag does
    // nothing.
    if (entry.control && entry.show) entry.show(*entry.control, value);
}

void ControlTable::clear() {
    for (Entry& entry : entries) entry = {};
}

}  // namespace tapestrine::editor
