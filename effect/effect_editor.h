// EffectEditor: the effect's view of its editor object, so the effect calls its editor without
// depending on the editor room. The editor object (editor/vek417_editor.h) implements it; the effect
// is handed a factory for it at construction and owns what the factory makes.
//
// Callers: the effect on the thread of each parameter change (the GUI thread, the host thread, the
// audio thread for learned MIDI controllers and MIDI activity). Every operation here, and the
// editor's setParameter, is lock-free and allocates nothing: the editor records what it is told and
// shows it in its idle on the GUI thread.
#pragma once

#include <atomic>

#include "preset/cpreset_system_editor.h"

class VEK417;

class EffectEditor : public tapestrine::CPresetSystemEditor {
public:
    using CPresetSystemEditor::CPresetSystemEditor;

    // Shows 320 * tempo + 30 BPM on the tempo digits.
    virtual void showTempoDigits(float tempo) = 0;
    // Reloads the graph bars of the current edit row.
    virtual void refreshGraphBars() = 0;
    // Shows the effect's LFO rate on its knob and digits.
    virtual void refreshLfoRate() = 0;
    // The ParameterIndex the user is editing at this moment; kNumParams when no control is being
    // edited.
    virtual VstInt32 getEditedParameter() = 0;
    // Stamps the time of the last MIDI-driven change; hover hints wait 2000 ms after it.
    virtual void markMidiChange() = 0;

    // The ZoomDel value the editor's idle last displayed; the effect writes 19 (never a real value)
    // while a program is applied, so the next idle redraws.
    std::atomic<float> shownZoomDelay{0.0f};
};

// Makes the editor object of an effect under construction; the effect owns the result.
using EffectEditorFactory = EffectEditor* (*)(VEK417* effect);
