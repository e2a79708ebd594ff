// VEK417Editor: the effect's editor object. Created by the effect's constructor and owned by it
// (deleted by the AudioEffect destructor); its window opens and closes independently.
//
// Callers: the effect on the thread of each parameter change (setParameter and the refresh calls,
// from the host, the GUI thread, or the audio thread for learned MIDI controllers and MIDI
// activity), the dispatcher on the host's GUI thread (open, close, idle), and the preset system
// (last paths). The effect's calls never touch a window or view: they are recorded, lock-free and
// without allocation, in a mailbox that the idle empties on the GUI thread (editor_mailbox.h).
// The constructor, destructor and the last-path operations touch the registry.
#pragma once

#include <atomic>
#include <cstdint>

#include "editor/editor_mailbox.h"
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

    // ---- Called by the effect on any thread; lock-free, no allocation ----
    // Records a change of index for the controls and readouts that show it; the value and the
    // post's tick travel with it.
    void setParameter(VstInt32 index, float value) override;
    // Records that the tempo digits must show 320 * tempo + 30 BPM.
    void showTempoDigits(float tempo) override;
    // Records that the graph bars of the current edit row must be reloaded.
    void refreshGraphBars() override;
    // Records that the LFO rate knob and digits must be refreshed from the effect.
    void refreshLfoRate() override;
    // The ParameterIndex the user is editing at this moment (a control's tag translated to the
    // parameter it edits); kNumParams (216) when no control is being edited.
    VstInt32 getEditedParameter() override;
    // Stamps the time of the last MIDI-driven change; hover hints wait 2000 ms after it.
    void markMidiChange() override;

    // GUI thread: the frame reports its edit state here whenever a control begins or ends an edit
    // (tag: the control's tag). Closing the window ends any edit.
    void noteEditState(bool editing, VstInt32 tag);

    // The MIDI settings folder: CurrDirMIDISet under the product key. They replace the base's
    // CurrDir / CurrBank / CurrPreset in this product.
    void loadLastPaths() override;
    void storeLastPaths() override;

    const char* getAboutText() const { return aboutText; }
    const char* getMidiSettingsFolder() const { return midiSettingsFolder; }
    uint32_t getLastMidiChangeTick() const { return lastMidiChangeTick.load(std::memory_order_relaxed); }
    // What the effect has posted and the idle has not shown yet.
    tapestrine::editor::EditorMailbox& refreshMailbox() { return mailbox; }

protected:
    // GUI thread, from the idle while the window is open: shows one recorded change on the
    // window's controls. The editor object alone has no controls, so nothing is shown here.
    virtual void showRefresh(const tapestrine::editor::EditorMailbox::Item& item) {}

private:
    VEK417* owner();

    static constexpr VstInt32 kNoEditedTag = -1;

    char aboutText[36] = {};
    char midiSettingsFolder[kPathBufferSize] = {};
    tapestrine::editor::EditorMailbox mailbox;
    std::atomic<uint32_t> lastMidiChangeTick{0};
    std::atomic<VstInt32> editedTag{kNoEditedTag};
};

// The effect's editor factory (EffectEditorFactory): a VEK417Editor for the effect under construction.
EffectEditor* makeVEK417Editor(VEK417* effect);
