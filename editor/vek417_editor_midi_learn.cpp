// VEK417Editor: the MIDI learn display, the loading of MIDI settings files, and what the effect's
// MIDI handler asks of the editor on the audio thread (getEditedParameter, markMidiChange: atomics
// only, no allocation, no lock).
#include "editor/vek417_editor.h"
#include "effect/midi_learn_tags.h"

void VEK417Editor::showMidiAssignment(int32_t tag) {}

void VEK417Editor::loadMidiSettings() {}

VstInt32 VEK417Editor::getEditedParameter() {
    const VstInt32 tag = editedTag.load(std::memory_order_relaxed);
    return tag == kNoEditedTag ? VstInt32{kNumParams} : tapestrine::effect::parameterForTag(tag);
}

void VEK417Editor::markMidiChange() {
    lastMidiChangeTime.store(getTicks(), std::memory_order_relaxed);
}
