// MyFrame and NewFrame: the effect editor's top view.
//
// MyFrame is the toolkit frame that moves the keyboard focus to its own window before it
// dispatches a click, so that an open text box loses the focus, closes and commits its text
// before any control sees the click. A click on the open box itself stays with the box.
//
// NewFrame adds edit tracking on top: every beginEdit and endEdit that passes through it (from
// the frame's controls) is forwarded to the editor interface first and then recorded: whether an
// edit is open, the tag of the last begin or end (editTag), and the last touched tag. The frame
// counts nothing: a second beginEdit overwrites the tag, the first endEdit closes the edit.
//
// Callers: the editor and the controls on the GUI thread; getEditState also from the audio thread
// (the effect's MIDI handling asks which parameter the mouse is editing), so editing and editTag
// are each one relaxed atomic, not ordered against each other: a reader may see the flag of one
// edit with the tag of the next. Construction allocates (the toolkit frame); the rest does not.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/gui/cframe.h"

class MyFrame : public CFrame {
public:
    MyFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor);
    ~MyFrame() override;

    // Focus to the frame's own window first, then the toolkit frame's handling and its result.
    CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) override;

private:
    // Whether where lies on the field whose text box is open.
    bool isOnOpenTextBox(const CPoint& where) const;
};

class NewFrame : public MyFrame {
public:
    NewFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor);
    ~NewFrame() override;

    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;

    // Stores whether an edit is open into editing and returns the tag of the last begin or end.
    virtual int32_t getEditState(bool& editing) const;
    virtual int32_t getLastTouchedTag() const;
    // Records tag as last touched; the edit state stays as it is (the preset row's controls
    // report without an edit gesture and are recorded this way).
    virtual void setLastTouchedTag(int32_t tag);

private:
    void record(bool nowEditing, int32_t tag);

    std::atomic<bool> editing{false};
    std::atomic<int32_t> editTag{0};
    int32_t lastTouchedTag = 0;
};
