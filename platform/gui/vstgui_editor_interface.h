// VSTGUIEditorInterface: what a frame knows of the editor that owns it: edit gestures to pass to
// the host, the knob mode, and the idle work controls may ask for while they track the mouse.
//
// Callers: the frame and the controls in it, GUI thread.
#pragma once

#include <cstdint>

class CFrame;

class VSTGUIEditorInterface {
public:
    virtual void doIdleStuff() {}
    virtual int32_t getKnobMode() const { return -1; }
    virtual void beginEdit(int32_t index) {}
    virtual void endEdit(int32_t index) {}
    virtual CFrame* getFrame() const { return frame; }

protected:
    VSTGUIEditorInterface() = default;
    virtual ~VSTGUIEditorInterface() = default;

    CFrame* frame = nullptr;
};
