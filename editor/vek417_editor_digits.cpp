// VEK417Editor: the four-glyph digit rows of the tempo, the quantize note and the LFO rate, the
// quantize note's text, and the refresh of the LFO rate after the effect recomputed it.
//
// GUI thread; the effect's calls of showTempoDigits and refreshLfoRate from other threads are
// posted for the idle. Each operation skips a view or knob that does not exist (the window is
// closed). Allocates nothing.
#include <cstring>

#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "editor/digit_glyphs.h"
#include "editor/vek417_editor.h"
#include "effect/vek417.h"

using tapestrine::editor::DigitGlyphs;
using tapestrine::editor::EditorMailbox;

namespace {

// glyphs[i] into views[order[i]]: a glyph code g is shown as the value g / digitScale.
void showGlyphs(CNewMovieBitmap* const (&views)[VEK417Editor::kDigits], const DigitGlyphs& glyphs,
                const int (&order)[VEK417Editor::kDigits], float digitScale) {
    for (int i = 0; i < VEK417Editor::kDigits; ++i) {
        if (CNewMovieBitmap* view = views[order[i]]) view->setValueFromHost(static_cast<float>(glyphs[i]) / digitScale);
    }
}

// The tempo row reads from tempoDigits[0] on the left; the note and LFO-rate rows from [3].
constexpr int kLeftFirst[VEK417Editor::kDigits] = {0, 1, 2, 3};
constexpr int kRightFirst[VEK417Editor::kDigits] = {3, 2, 1, 0};

}  // namespace

void VEK417Editor::showTempoDigits(float tempo) {
    if (postedForIdle(EditorMailbox::Kind::kTempoDigits, tempo)) return;
    markShownUnknown(kCurrentTempo);
    showGlyphs(time.tempoDigits, tapestrine::editor::tempoGlyphs(tempo), kLeftFirst, time.digitScale);
}

void VEK417Editor::showQuantizeDigits(float note) {
    const int bucket = tapestrine::editor::quantizeBucket(note);
    if (bucket < 0) return;
    showGlyphs(time.noteDigits, tapestrine::editor::quantizeGlyphs(bucket), kRightFirst, time.digitScale);
}

void VEK417Editor::showLfoRateDigits(float rate) {
    showGlyphs(time.lfoRateDigits, tapestrine::editor::lfoRateGlyphs(rate), kRightFirst, time.digitScale);
}

void VEK417Editor::formatQuantizeNote(float note, char* out) {
    const int bucket = tapestrine::editor::quantizeBucket(note);
    if (!out || bucket < 0) return;
    std::strcpy(out, tapestrine::editor::quantizeNoteText(bucket));
}

void VEK417Editor::refreshLfoRate() {
    if (postedForIdle(EditorMailbox::Kind::kLfoRate, 0.0f)) return;
    markShownUnknown(kFreqMod);
    VEK417* vek = owner();
    if (!vek) return;
    const float rate = vek->getParameterInternal(kFreqMod);
    // The toolkit's setValue tells nobody: no edit reaches the effect.
    if (globals.freqModKnob) globals.freqModKnob->setValue(rate);
    showLfoRateDigits(rate);
}
