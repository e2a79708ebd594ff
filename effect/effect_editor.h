// EffectEditor: the calls the effect makes on its editor object, so the effect depends on neither
// the editor room nor the widget toolkit. The editor object (editor/vek417_editor.h) implements it
// beside its toolkit base; the effect is handed a factory for it at construction and owns what the
// factory makes.
//
// Callers: the effect on the thread of each parameter change (the GUI thread, the host thread, the
// audio thread for learned MIDI controllers and MIDI activity). Every operation here is lock-free
// and allocates nothing: the editor records what it is told and shows it in its idle on the GUI
// thread.
#pragma once

#include "platform/vst/aeffeditor.h"

class VEK417;

class EffectEditor {
public:
    // A ParameterIndex changed to value; the editor shows it.
    virtual void setParameter(VstInt32 index, float value) = 0;
    // Shows 320 * tempo + 30 BPM on the tempo digits.
    virtual void showTempoDigits(float tempo) = 0;
    // Reloads the graph bars of the current edit row.
    virtual void refreshGraphBars() = 0;
    // Shows the effect's LFO rate on its knob and digits.
    virtual void refreshLfoRate() = 0;
    // Makes the next idle redraw the zoom readout whatever ZoomDel then holds (the effect calls it
    // while a program is applied).
    virtual void invalidateZoomReadout() = 0;
    // The ParameterIndex the user is editing at this moment; kNumParams when no control is being
    // edited.
    virtual VstInt32 getEditedParameter() = 0;
    // Stamps the time of the last MIDI-driven change; hover hints wait 2000 ms after it.
    virtual void markMidiChange() = 0;

protected:
    // The object is deleted as the host's editor (AEffEditor), never through this interface.
    virtual ~EffectEditor() = default;
};

// What an editor factory makes: one object, seen as the host's editor (the effect attaches it to
// itself and its bases delete it) and as the effect's calls.
struct MadeEditor {
    AEffEditor* hostEditor = nullptr;
    EffectEditor* calls = nullptr;
};

// Both views of an editor object that derives from AEffEditor and EffectEditor.
template <class Editor>
MadeEditor madeEditor(Editor* editor) {
    return MadeEditor{editor, editor};
}

// Makes the editor object of an effect under construction; the effect owns the result.
using EffectEditorFactory = MadeEditor (*)(VEK417* effect);
