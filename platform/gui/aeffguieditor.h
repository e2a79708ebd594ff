// AEffGUIEditor: the binding between the plug-in's editor and the widget toolkit's frame.
//
// Callers: the effect's dispatcher on the host's GUI thread (getRect, open, close, idle, key,
// wheel and knob-mode opcodes), the frame and its controls on the same thread (edit gestures,
// doIdleStuff), and the effect, which forwards parameter changes through setParameter on the
// thread of the change. A derived editor builds its frame in open and keeps it in `frame` until
// close. Nothing here allocates.
#pragma once

#include <cstdint>

#include "platform/gui/vstgui_editor_interface.h"
#include "platform/vst/aeffeditor.h"
#include "platform/vst/audioeffect.h"

// Knob modes of the toolkit: circular, relative circular, linear.
enum CKnobMode : VstInt32 { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

class AEffGUIEditor : public AEffEditor, public VSTGUIEditorInterface {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    // Closes a window the host left open.
    ~AEffGUIEditor() override;

    AudioEffect* getEffect() override { return effect; }
    // The editor's size in pixels; the rectangle stays owned by the editor.
    bool getRect(ERect** rect) override;
    // ptr: the host's parent window. Derived editors build their frame here and answer true; the
    // base only stores the window and answers false.
    bool open(void* ptr) override;
    // Closes the frame (its window and every view in it) when one is open.
    void close() override;
    bool isOpen() override { return frame != nullptr; }
    // The frame's idle (events, timers, repaint), unless an idle is already running: controls call
    // doIdleStuff from inside the event handling that idle started.
    void idle() override;
    // Keys and wheel the host passes on go to the frame: the focus view, the view under the mouse.
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    virtual bool onWheel(float distance);
    bool setKnobMode(VstInt32 mode) override;
    // A parameter changed; the editor refreshes what shows it. Empty here.
    virtual void setParameter(VstInt32 index, float value) {}
    // Repaints the whole frame at the next idle.
    virtual void draw(ERect* rect = nullptr);

    // Edit gestures of the frame's controls, passed to the effect unchanged (any index).
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    // The editor's idle, from a control's mouse handling; at most once per getIdleRate() ms.
    void doIdleStuff() override;

    // The process-wide knob mode last set by any editor.
    int32_t getKnobMode() const override { return knobMode; }
    // Milliseconds of the system's tick count (wraps after 49.7 days; compare differences).
    static uint32_t getTicks();
    // 0 runs every doIdleStuff call.
    static void setIdleRate(uint32_t milliseconds) { idleRate = milliseconds; }
    static uint32_t getIdleRate() { return idleRate; }

protected:
    ERect rect{};
    // One mode for every editor of the process, as the toolkit keeps it.
    static VstInt32 knobMode;

private:
    static uint32_t idleRate;
    uint32_t lastIdleStuff = 0;
    bool idleStuffRan = false;
    bool inIdle = false;
};
