// The arithmetic of the native text entry box.
#include "controls/native_box_layout.h"

#include <cstring>

namespace tapestrine::controls {

CRect nativeBoxRect(const CRect& field, CCoord fontSize, const CPoint& editPoint) {
    const CCoord h = fontSize;
    const auto middle = static_cast<CCoord>(static_cast<int32_t>((field.top + field.bottom) * 0.5));
    CRect box(field.left, (middle - h) + (h * 0.5 - 1.0), field.right, h * 0.5 + 2.0 + middle);
    box.offset(editPoint.x, editPoint.y);
    return box;
}

uint32_t nativeBoxAlignStyle(CHoriTxtAlign align) {
    if (align == kLeftText) return 0;
    if (align == kRightText) return 2;
    return 1;
}

WindowPlacement truncatedPlacement(const CRect& rect) {
    const auto left = static_cast<int32_t>(rect.left);
    const auto top = static_cast<int32_t>(rect.top);
    return {left, top, static_cast<int32_t>(rect.right - rect.left), static_cast<int32_t>(rect.bottom - rect.top)};
}

size_t utf8PrefixLength(const char* text, size_t maxBytes) {
    if (!text) return 0;
    const size_t length = std::strlen(text);
    if (length <= maxBytes) return length;
    size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

}  // namespace tapestrine::controls
