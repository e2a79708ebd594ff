// ControlMaker: how open creates the window's controls. Each maker function builds one control of
// one class on its rectangle, with the editor as its listener and its bitmap from the window's
// images (a strip's frame height is the image's height divided by its frame count, and every
// control starts at offset (0, 0) in its bitmap). It answers a Setup, through which the layout
// applies the control's settings, then its value, then shows it (adds it to the frame, which takes
// over the editor's reference) or keeps it out of the frame for a view to show. A control that shows
// the effect's value of its own tag takes it through effectValue or effectHostValue, which also
// enter it in the editor's control table (control_table.h), so the refresh finds it there.
//
// Used by open on the GUI thread; the maker functions allocate.
#pragma once

#include <cstdint>

#include "controls/anim_knob3.h"
#include "controls/bar_knobs.h"
#include "controls/bitmap_font_text.h"
#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "controls/invisible_knob.h"
#include "controls/loop_buttons.h"
#include "controls/loop_selector.h"
#include "editor/cdelay_time_volume.h"
#include "editor/control_table.h"
#include "platform/gui/cframe.h"

class VEK417Editor;

namespace tapestrine::editor {

class ControlMaker;
class EditorImages;

template <typename Control>
class Setup {
public:
    Setup(Control* control, CFrame* frame, ControlMaker* maker) : control(control), frame(frame), maker(maker) {}

    Setup& defaultValue(float value) {
        control->setDefaultValue(value);
        return *this;
    }
    Setup& zoom(float factor) {
        control->setZoomFactor(factor);
        return *this;
    }
    Setup& wheel(float factor) {
        control->setWheelFactor(factor);
        return *this;
    }
    // The value list of the width controls: 0.125, 0.5, 0.875.
    Setup& widthList() {
        control->setListValue(0.125f, 0);
        control->setListValue(0.5f, 1);
        control->setListValue(0.875f, 2);
        return *this;
    }
    // setValueFromHost: clamped, no listener call.
    Setup& host(float value) {
        control->setValueFromHost(value);
        return *this;
    }
    // The toolkit's setValue: no listener call.
    Setup& value(float value) {
        control->setValue(value);
        return *this;
    }
    // The effect's value of the control's tag through the toolkit's setValue; the refresh shows
    // the tag's later values the same way.
    Setup& effectValue();
    // The effect's value of the control's tag through setValueFromHost; the refresh likewise.
    Setup& effectHostValue();
    Setup& bounce() {
        control->bounceValue();
        return *this;
    }
    // Any other step of the control's set-up, in its place in the order.
    template <typename Step>
    Setup& then(Step&& step) {
        step(*control);
        return *this;
    }
    // Added to the frame now.
    Control* show() {
        frame->addView(control);
        return control;
    }
    // Held by the editor alone until a view shows it.
    Control* keep() { return control; }

private:
    Control* control;
    CFrame* frame;
    ControlMaker* maker;
};

class ControlMaker {
public:
    ControlMaker(VEK417Editor& editor, EditorImages& images);

    // The effect's working value of index.
    float v(int32_t index) const;
    // The editor's table of the controls that show a host parameter.
    ControlTable& table();

    // Two-state buttons: the image holds off above on.
    Setup<CNewOnOffButton> onOff(const CRect& rect, int32_t tag, int32_t image, int32_t style = 1);
    Setup<COnOffButtonRight> onOffRight(const CRect& rect, int32_t tag, int32_t image, int32_t listenerOrder);
    // Momentary buttons: the image holds released above pressed.
    Setup<CNewKickButton> kick(const CRect& rect, int32_t tag, int32_t image);
    Setup<CQuickKickButton> quickKick(const CRect& rect, int32_t tag, int32_t image);
    Setup<CInvisableKickButton> clickArea(const CRect& rect, int32_t tag);
    Setup<CNewVerticalSwitch> verticalSwitch(const CRect& rect, int32_t tag, int32_t image, int32_t frames,
                                             int32_t positions);
    Setup<CNewHorizontalSwitch> horizontalSwitch(const CRect& rect, int32_t tag, int32_t image, int32_t frames,
                                                 int32_t positions);
    Setup<CNewMovieBitmap> movie(const CRect& rect, int32_t tag, int32_t image, int32_t frames);
    Setup<CMovieBitmapButton> movieButton(const CRect& rect, int32_t tag, int32_t image, int32_t frames);
    // Rotary knobs on strips of 101 frames.
    Setup<CAnimKnob3> knob(const CRect& rect, int32_t tag, int32_t image);
    Setup<CAnimKnob3_5> listKnob(const CRect& rect, int32_t tag, int32_t image);
    Setup<CInvisableKnob> dragArea(const CRect& rect, int32_t tag);
    // Edit-row bars on strips of 41 frames, painting across group.
    Setup<CBarAnimKnob> bar(const CRect& rect, int32_t tag, int32_t image, const CRect& group);
    Setup<CBarAnimKnobValue> listBar(const CRect& rect, int32_t tag, int32_t image, const CRect& group);
    // Horizontal bars on strips of 37 frames.
    Setup<CBarHorizintalKnob> horizontalBar(const CRect& rect, int32_t tag, int32_t image);
    // The delay-time bars on strips of 201 frames.
    Setup<CFocusHorizintalKnob> delayBar(const CRect& rect, int32_t tag, int32_t image, int32_t borderInset,
                                         const CRect& group);
    Setup<CVEK417LoopSelector> selector(const CRect& rect, int32_t tag, int32_t image, int32_t entries);
    Setup<CVEK417LoopSelectorWithList> listSelector(const CRect& rect, const CRect& listRect, int32_t tag,
                                                    int32_t strip, int32_t hoverImage, int32_t selectedImage,
                                                    int32_t entries);
    // The feedback-mode button: three states.
    Setup<CLoopButtonFB> modeButton(const CRect& rect, int32_t tag, int32_t image);
    Setup<CBigText_2> valueLine(const CRect& rect, int32_t tag, int32_t background, int32_t font, int32_t separators);
    Setup<CSmallText_2> hintLine(const CRect& rect, int32_t tag, int32_t font);
    // A tap bar of the graph; background 0 draws none (rows then 1).
    Setup<CDelayTimeVolume> graphBar(const CRect& rect, int32_t tag, int32_t background, int32_t rows,
                                     int8_t tapNumber);

private:
    CBitmap* bitmap(int32_t image);
    // The image's height over frames, in whole pixels.
    int32_t frameHeight(int32_t image, int32_t frames);
    template <typename Control>
    Setup<Control> made(Control* control) {
        return Setup<Control>(control, frame, this);
    }

    VEK417Editor& editor;
    EditorImages& images;
    CFrame* frame;
    CControlListener* listener;
};

template <typename Control>
Setup<Control>& Setup<Control>::effectValue() {
    const int32_t tag = control->getTag();
    control->setValue(maker->v(tag));
    maker->table().add(tag, control, showByValue);
    return *this;
}

template <typename Control>
Setup<Control>& Setup<Control>::effectHostValue() {
    const int32_t tag = control->getTag();
    control->setValueFromHost(maker->v(tag));
    maker->table().add(tag, control, showByHostValue<Control>);
    return *this;
}

}  // namespace tapestrine::editor
