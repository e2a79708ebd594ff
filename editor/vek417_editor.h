// VEK417Editor: the effect's editor object. Created by the effect's constructor and owned by it
// (deleted by the AudioEffect destructor); its window opens and closes independently.
//
// Callers: the effect on the thread of each parameter change (setParameter, the refresh calls; the
// audio thread for MIDI activity), the dispatcher on the host's GUI thread (open, close, idle), and
// the preset system (last paths). While no window is open every refresh returns at once and
// allocates nothing; the constructor, destructor and the last-path operations touch the registry.
#pragma once

#include <cstdint>

#include "effect/effect_editor.h"

class VEK417Editor : public EffectEditor {
public:
    // Size of the background image, which gives the editor its rectangle.
    static constexpr int16_t kBackgroundWidth = 870;
    static constexpr int16_t kBackgroundHeight = 583;

    explicit VEK417Editor(AudioEffect* effect);
    ~VEK417Editor() override;

    void idle() override;
    void close() override;

    // Refreshes the controls and readouts showing index; nothing while the window is closed.
    void setParameter(VstInt32 index, float value) override;
    // Shows 320 * tempo + 30 BPM on the tempo digits; skipped while they do not exist.
    void showTempoDigits(float tempo) override;
    // Reloads the graph bars of the current edit row; skipped while they do not exist.
    void refreshGraphBars() override;
    // Shows the effect's LFO rate on its knob and digits; skipped while they do not exist.
    void refreshLfoRate() override;
    // The ParameterIndex being edited by the user; kNumParams when none or no window.
    VstInt32 getEditedParameter();
    // Stamps the time of the last MIDI-driven change; hover hints wait 2000 ms after it.
    void markMidiChange();

    // The MIDI settings folder: CurrDirMIDISet under the product key. They replace the base's
    // CurrDir / CurrBank / CurrPreset in this product.
    void loadLastPaths() override;
    void storeLastPaths() override;

    const char* getAboutText() const { return aboutText; }
    const char* getMidiSettingsFolder() const { return midiSettingsFolder; }
    uint32_t getLastMidiChangeTick() const { return lastMidiChangeTick; }

private:
    VEK417* owner();

    char aboutText[36] = {};
    char midiSettingsFolder[kPathBufferSize] = {};
    uint32_t lastMidiChangeTick = 0;
};

// The effect's editor factory (EffectEditorFactory): a VEK417Editor for the effect under construction.
EffectEditor* makeVEK417Editor(VEK417* effect);
