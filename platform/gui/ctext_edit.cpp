// CTextEdit: focus, the text box's life and the commit of its text.
#include "platform/gui/ctext_edit.h"

#include <cstring>

#include "platform/gui/cframe.h"
#include "platform/gui/text_box_keys.h"

namespace {
// At most maxBytes bytes of text, cut before a UTF-8 continuation byte.
std::string clipped(UTF8StringPtr txt, size_t maxBytes) {
    // A null txt gives an empty string; text at or under the limit is returned whole.
    std::string out(txt ? txt : "");
    if (out.size() <= maxBytes) return out;
    // End starts at the first byte past the limit and steps back over continuation bytes (top bits
    // 10), so a character that straddles the limit is dropped whole. Example: limit 255 with a
    // 2-byte character at 254–255: out[255] is a continuation byte, so end becomes 254, out[254]
    // is the lead byte, and 254 bytes are kept.
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
    out.resize(end);
    return out;
}
}  // namespace

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, int32_t tag, UTF8StringPtr txt, CBitmap* background,
                     const int32_t style)
    : CTextLabel(size, nullptr, background, style) {
    setListener(listener);
    this->tag = tag;
    // The first text gets the same 255-byte clip as setText, so getText's 256-byte buffer rule
    // holds from construction on.
    text = clipped(txt, kMaxTextBytes);
    setWantsFocus(true);
}

// platformControl and bWasReturnPressed keep their defaults, so the copy has no box and never
// forgets the original's box.
CTextEdit::CTextEdit(const CTextEdit& other) : CTextLabel(other), IPlatformTextEditCallback(other) {}

CTextEdit::~CTextEdit() {
    if (platformControl) platformControl->forget();
}

void CTextEdit::setText(UTF8StringPtr txt) {
    const std::string newText = clipped(txt, kMaxTextBytes);
    CTextLabel::setText(newText.c_str());
    // The box is refilled from the label's stored text after the base has taken the clipped copy.
    if (platformControl) platformControl->setText(text.c_str());
}

void CTextEdit::getText(char* txt) const {
    // At most 255 bytes plus the NUL are copied.
    if (txt) std::memcpy(txt, text.c_str(), text.size() + 1);
}

void CTextEdit::draw(CDrawContext* context) {
    if (platformControl) {
        drawBack(context);
        setDirty(false);
        return;
    }
    CTextLabel::draw(context);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!(buttons & kLButton) || !getFrame()) return kMouseEventNotHandled;
    // The focus goes through the frame, not through takeFocus directly. No move or up events are
    // asked for, because the click has done all it needs to.
    getFrame()->setFocusView(this);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t CTextEdit::onKeyDown(VstKeyCode& keyCode) {
    if (!platformControl) return kKeyNotHandled;
    // Keys that reach the field past its box (a host passing them on) do what they do in the box.
    switch (tapestrine::gui::textBoxKeyOf(keyCode)) {
        case tapestrine::gui::TextBoxKey::kCommit:
            // Going through platformLooseFocus(true) closes the box the same way Return inside it
            // does, so wasReturnPressed reads true afterwards.
            platformLooseFocus(true);
            return kKeyHandled;
        case tapestrine::gui::TextBoxKey::kKeep:
            return kKeyHandled;
        default:
            return kKeyNotHandled;
    }
}

void CTextEdit::takeFocus() {
    // A second call while a box is open does not open another one, and without a frame nothing
    // happens.
    if (platformControl || !getFrame()) return;
    // Resetting the flag keeps a Return from an earlier box from carrying over.
    bWasReturnPressed = false;
    platformControl = getFrame()->createPlatformTextEdit(this);
    setDirty();
}

void CTextEdit::looseFocus() {
    if (!platformControl) {
        CTextLabel::looseFocus();
        return;
    }
    const std::string oldText = text;
    IPlatformTextEdit* box = platformControl;
    // With platformControl cleared before the box is touched, any looseFocus reached again during
    // this call takes the plain-label path.
    platformControl = nullptr;
    // A box that has nothing to say leaves the text as it was.
    char buffer[kMaxTextBytes + 1];
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    // The box is given 255 as its limit while the buffer holds 256, which leaves room for the NUL.
    // Its result is clipped again so the 255-byte rule holds whatever it wrote.
    box->getText(buffer, static_cast<int32_t>(kMaxTextBytes));
    box->forget();
    text = clipped(buffer, kMaxTextBytes);
    setDirty();
    // An unchanged text reports nothing; a changed one is reported as a whole gesture.
    if (text != oldText) {
        beginEdit();
        valueChanged();
        endEdit();
    }
    CTextLabel::looseFocus();
}

void CTextEdit::platformLooseFocus(bool returnPressed) {
    // The reference held for the call keeps this view alive through whatever clearing the focus
    // sets going.
    remember();
    bWasReturnPressed = returnPressed;
    CFrame* f = getFrame();
    // When this view holds the frame's focus, the focus is cleared there; otherwise looseFocus is
    // called directly so the box still closes.
    if (f && f->getFocusView() == this)
        f->setFocusView(nullptr);
    else
        looseFocus();
    forget();
}

bool CTextEdit::platformOnKeyDown(VstKeyCode& key) {
    CFrame* f = getFrame();
    // Keys from the box go to the frame, and count as used only when the frame handles them.
    return f && f->onKeyDown(key) == kKeyHandled;
}
