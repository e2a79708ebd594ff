// VEK417Editor: the four-glyph digit rows of the tempo, the quantize note and the LFO rate.
//
// GUI thread; the effect's calls of showTempoDigits and refreshLfoRate from other threads are
// posted for the idle. Allocates nothing.
#include "editor/vek417_editor.h"

using tapestrine::editor::EditorMailbox;

void VEK417Editor::showTempoDigits(float tempo) {
    if (postedForIdle(EditorMailbox::Kind::kTempoDigits, tempo)) return;
}

void VEK417Editor::showQuantizeDigits(float note) {}

void VEK417Editor::showLfoRateDigits(float rate) {}

void VEK417Editor::formatQuantizeNote(float note, char* out) {
    if (out) out[0] = '\0';
}

void VEK417Editor::refreshLfoRate() {
    if (postedForIdle(EditorMailbox::Kind::kLfoRate, 0.0f)) return;
}
