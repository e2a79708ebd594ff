// The text box a CTextEdit opens while it has the keyboard focus, and what the box asks of the
// field. The toolkit's own box (text_box.h) serves every frame on Linux and headless; a platform
// may supply a native one through the same interface.
//
// Callers: GUI thread. A box is reference-counted: created with one reference, which the field
// holds while the box is open and releases when it closes.
#pragma once

#include "platform/gui/cbase_object.h"
#include "platform/gui/cfont.h"
#include "platform/gui/geometry.h"
#include "platform/gui/gui_constants.h"

class IPlatformTextEditCallback {
public:
    virtual ~IPlatformTextEditCallback() = default;
    virtual CColor platformGetBackColor() const = 0;
    virtual CColor platformGetFontColor() const = 0;
    virtual CFontRef platformGetFont() const = 0;
    virtual CHoriTxtAlign platformGetHoriTxtAlign() const = 0;
    virtual UTF8StringPtr platformGetText() const = 0;
    // The field's rectangle in frame coordinates.
    virtual CRect platformGetSize() const = 0;
    // The box is done: Return (returnPressed) or the focus went elsewhere.
    virtual void platformLooseFocus(bool returnPressed) = 0;
    // A key the box does not use itself (Tab); true when the frame used it.
    virtual bool platformOnKeyDown(VstKeyCode& key) = 0;
};

class IPlatformTextEdit : public CBaseObject {
public:
    explicit IPlatformTextEdit(IPlatformTextEditCallback* textEdit) : textEdit(textEdit) {}
    // Copies the box's text (UTF-8) into text, at most maxSize - 1 bytes and a NUL; whether it did.
    virtual bool getText(char* text, int32_t maxSize) = 0;
    virtual bool setText(UTF8StringPtr text) = 0;
    virtual bool updateSize() = 0;

protected:
    IPlatformTextEditCallback* textEdit;
};
