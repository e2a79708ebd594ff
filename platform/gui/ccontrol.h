// CControl: a view with a value in [vmin, vmax], a tag and a listener it reports user changes to,
// and CControlListener, the interface an editor implements to hear them.
//
// A user change is reported inside an edit gesture: beginEdit (listener, then frame), the value
// change through valueChanged (listener, then sub-listeners), endEdit (frame, then listener).
// setValue only stores. A control counts as dirty while its value differs from the value it was
// last drawn with. Callers: the frame and the editors on the GUI thread; nothing here allocates
// except adding a sub-listener.
#pragma once

#include <vector>

#include "platform/gui/cview.h"

class CControl;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual int32_t controlModifierClicked(CControl* control, CButtonState button) { return 0; }
    virtual void controlBeginEdit(CControl* control) {}
    virtual void controlEndEdit(CControl* control) {}
    virtual void controlTagWillChange(CControl* control) {}
    virtual void controlTagDidChange(CControl* control) {}
};

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0, CBitmap* background = nullptr);

    // Stores value clamped to [vmin, vmax]; tells nobody and repaints nothing.
    virtual void setValue(float value);
    virtual float getValue() const { return value; }
    virtual void setMin(float val) { vmin = val; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val) { vmax = val; }
    virtual float getMax() const { return vmax; }
    float getRange() const { return vmax - vmin; }
    virtual void setOldValue(float val) { oldValue = val; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void setWheelInc(float val) { wheelInc = val; }
    virtual float getWheelInc() const { return wheelInc; }
    // Clamps the value into [vmin, vmax].
    virtual void bounceValue();

    virtual void setTag(int32_t val);
    int32_t getTag() const { return tag; }
    virtual void setListener(CControlListener* l) { listener = l; }
    CControlListener* getListener() const { return listener; }
    // Extra listeners told after the listener on every valueChanged.
    void addSubListener(CControlListener* l);
    void removeSubListener(CControlListener* l);

    virtual void beginEdit();
    virtual void endEdit();
    // Tells the listener and the sub-listeners that the value changed.
    virtual void valueChanged();

    // Left button with control held (exactly 34): resets the value to its default inside an edit
    // and reports it when it changes what is shown. True when it acted.
    virtual bool checkDefaultValue(CButtonState button);

    bool isDirty() const override;
    void setDirty(bool state = true) override;

    // Runs the editor's idle from inside a mouse handler (through the frame), rate-limited there.
    virtual void doIdleStuff();

    bool isTypeOf(IdStringPtr type) const override;

protected:
    CControlListener* listener;
    int32_t tag;
    float oldValue = 1.0f;
    float defaultValue = 0.5f;
    float value = 0.0f;
    float vmin = 0.0f;
    float vmax = 1.0f;
    float wheelInc = 0.1f;

private:
    std::vector<CControlListener*> subListeners;
};
