// TextBox: editing, committing and painting the toolkit's own text box.
#include "platform/gui/text_box.h"

#include <cstring>

#include "platform/gui/cdraw_context.h"
#include "platform/gui/cframe.h"
#include "platform/gui/text_box_keys.h"

namespace tapestrine::gui {

namespace {
// The longest prefix of text of at most maxBytes bytes that does not cut a UTF-8 sequence.
std::string clippedUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // Starts at the index of the first byte that would be dropped and steps back over continuation
    // bytes (10xxxxxx), so the cut falls before a lead byte: "é" is C3 A9, and with maxBytes 1,
    // text[1] is A9, so end becomes 0 and the result is empty.
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Picks 1 to 4 bytes by the code point's range; a value of 0x110000 or more, or a negative one
// cast to a large unsigned value, gives an empty string. For 0xE9: 0xC0|(0xE9>>6) is C3 and
// 0x80|(0xE9&0x3F) is A9.
std::string utf8Of(VstInt32 codePoint) {
    std::string out;
    const auto c = static_cast<uint32_t>(codePoint);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}
}  // namespace

// The field's text starts out clipped to kMaxBytes. With a frame, the box becomes the frame's
// active box, and the area textEdit reports is invalidated so the frame paints the box over it.
TextBox::TextBox(CFrame* frame, IPlatformTextEditCallback* field) : IPlatformTextEdit(field), frame(frame) {
    const char* start = field->platformGetText();
    current = clippedUtf8(start ? start : "", kMaxBytes);
    if (frame) {
        frame->setActiveTextBox(this);
        frame->invalidRect(textEdit->platformGetSize());
    }
}

TextBox::~TextBox() {
    if (!frame) return;
    frame->clearActiveTextBox(this);
    frame->invalidRect(textEdit->platformGetSize());
}

// One byte of maxSize is kept for the terminator, which the memcpy copies with the text; maxSize 1
// writes only the NUL.
bool TextBox::getText(char* buffer, int32_t maxSize) {
    if (!buffer || maxSize <= 0) return false;
    const std::string out = clippedUtf8(current, static_cast<size_t>(maxSize - 1));
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return true;
}

bool TextBox::setText(UTF8StringPtr text) {
    current = clippedUtf8(text ? text : "", kMaxBytes);
    changed();
    return true;
}

void TextBox::changed() {
    if (frame) frame->invalidRect(textEdit->platformGetSize());
}

// While the box is still all selected, the first insertion replaces the whole text; anything past
// kMaxBytes is cut at a sequence boundary.
void TextBox::insert(const std::string& utf8) {
    if (allSelected) current.clear();
    allSelected = false;
    current = clippedUtf8(current + utf8, kMaxBytes);
    changed();
}

bool TextBox::onKeyDown(VstKeyCode& key) {
    // The shared key table answers first; only kEdit keys reach the box's own editing below.
    switch (textBoxKeyOf(key)) {
        case TextBoxKey::kCommit:
            textEdit->platformLooseFocus(true);
            return true;
        case TextBoxKey::kOfferToFrame:
            return textEdit->platformOnKeyDown(key);
        case TextBoxKey::kKeep:
            return true;
        case TextBoxKey::kEdit:
            break;
    }
    switch (key.virt) {
        case VKEY_BACK:
            if (allSelected) {
                current.clear();
            } else if (!current.empty()) {
                // Backspace removes the last code point, not the last byte: for "aé" (61 C3 A9),
                // end steps from 2 back to the lead byte at 1, and erase leaves "a".
                size_t end = current.size() - 1;
                while (end > 0 && (static_cast<unsigned char>(current[end]) & 0xC0) == 0x80) --end;
                current.erase(end);
            }
            allSelected = false;
            changed();
            return true;
        case VKEY_LEFT:
        case VKEY_RIGHT:
        case VKEY_HOME:
        case VKEY_END:
            // The caret stays at the end; moving only gives up the selection.
            allSelected = false;
            changed();
            return true;
        default:
            break;
    }
    // Control codes below 0x20, 0x7F and Control combinations are not typed; false lets the caller
    // handle them.
    if (key.character >= 0x20 && key.character != 0x7F && (key.modifier & MODIFIER_CONTROL) == 0) {
        insert(utf8Of(key.character));
        return true;
    }
    return false;
}

void TextBox::type(UTF8StringPtr utf8) {
    if (utf8) insert(utf8);
}

void TextBox::pressReturn() {
    // Return maps to kCommit, so this loses the focus with the flag true.
    VstKeyCode key{0, VKEY_RETURN, 0};
    onKeyDown(key);
}

void TextBox::pressEscape() {
    VstKeyCode key{0, VKEY_ESCAPE, 0};
    onKeyDown(key);
}

void TextBox::killFocus() {
    // Unlike Return, the flag passed here is false.
    textEdit->platformLooseFocus(false);
}

void TextBox::draw(CDrawContext* context) {
    const CRect box = textEdit->platformGetSize();
    context->setFillColor(textEdit->platformGetBackColor());
    context->drawRect(box, kDrawFilled);
    CFontRef font = textEdit->platformGetFont();
    if (font) context->setFont(font);
    const CColor ink = textEdit->platformGetFontColor();
    const CHoriTxtAlign align = textEdit->platformGetHoriTxtAlign();
    const CCoord width = context->getStringWidth(current.c_str());
    CCoord left = box.left + 2;
    // With a 100-wide box and text 40 wide, centred text starts 30 from the box's left.
    if (align == kCenterText) left = box.left + (box.getWidth() - width) / 2;
    if (align == kRightText) left = box.right - 2 - width;
    // A selection is drawn as an ink band one unit wider than the text on each side, with the text
    // in the back colour. Without one, a caret line is drawn one unit past the text's end.
    if (allSelected && !current.empty()) {
        // Selected text: inverted colours.
        context->setFillColor(ink);
        context->drawRect(CRect(left - 1, box.top + 1, left + width + 1, box.bottom - 1), kDrawFilled);
        context->setFontColor(textEdit->platformGetBackColor());
    } else {
        context->setFontColor(ink);
        context->setFrameColor(ink);
        context->drawLine(CPoint(left + width + 1, box.top + 2), CPoint(left + width + 1, box.bottom - 3));
    }
    CRect line(left, box.top, left + width + 1, box.bottom);
    // Long text is clipped to the box rather than drawn past it.
    line.bound(box);
    context->drawString(current.c_str(), line, kLeftText);
}

}  // namespace tapestrine::gui
