// AEffGUIEditor: the binding between the plug-in's editor and the widget toolkit's frame.
//
// Callers: the effect's dispatcher on the host's GUI thread (getRect, open, close, idle, key and
// knob-mode opcodes) and the effect itself, which forwards parameter changes through setParameter
// on the thread of the change. The frame exists only while a window is open; until the toolkit
// provides one, open creates no window and answers false. Nothing here allocates.
#pragma once

#include "platform/vst/aeffeditor.h"
#include "platform/vst/audioeffect.h"

class CFrame;

// Knob modes of the toolkit: circular, relative circular, linear.
enum CKnobMode : VstInt32 { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override = default;

    AudioEffect* getEffect() override { return effect; }
    // The editor's size in pixels; the rectangle stays owned by the editor.
    bool getRect(ERect** rect) override;
    // ptr: the host's parent window. Derived editors build their frame here.
    bool open(void* ptr) override;
    void close() override;
    bool isOpen() override { return frame != nullptr; }
    void idle() override {}
    bool setKnobMode(VstInt32 mode) override;

    // A parameter changed; the editor refreshes what shows it. Empty here.
    virtual void setParameter(VstInt32 index, float value) {}

    CFrame* getFrame() const { return frame; }
    static VstInt32 getKnobMode() { return knobMode; }

protected:
    ERect rect{};
    CFrame* frame = nullptr;
    // One mode for every editor of the process, as the toolkit keeps it.
    static VstInt32 knobMode;
};
