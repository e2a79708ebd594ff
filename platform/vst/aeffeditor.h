// AEffEditor: the base of a plug-in's editor, owned by its AudioEffect (deleted by its destructor).
//
// Callers: the effect's dispatcher on the host's GUI thread (effEditGetRect, effEditOpen,
// effEditClose, effEditIdle, key and knob-mode opcodes). The base allocates nothing; a derived
// editor creates its window in open and destroys it in close.
#pragma once

#include "platform/vst/aeffect.h"

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
    virtual ~AEffEditor() = default;

    virtual AudioEffect* getEffect() { return effect; }

    // Stores the editor's rectangle in *rect; false (and *rect null) when there is none.
    virtual bool getRect(ERect** rect) {
        *rect = nullptr;
        return false;
    }
    // ptr: the host's parent window (HWND on Windows, X11 Window id on Linux).
    virtual bool open(void* ptr) {
        systemWindow = ptr;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}

    virtual bool onKeyDown(VstKeyCode& keyCode) { return false; }
    virtual bool onKeyUp(VstKeyCode& keyCode) { return false; }
    virtual bool setKnobMode(VstInt32 mode) { return false; }

protected:
    AudioEffect* effect = nullptr;
    void* systemWindow = nullptr;
};
