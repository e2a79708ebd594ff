// The arithmetic of the native text entry box that needs no window system: where the box goes
// over its field, which alignment style it gets, and how its text is cut to a byte limit.
//
// Callers: VEKSystemBoxWin32 (Windows) and the tests, on any thread. Allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gui/geometry.h"
#include "platform/gui/gui_constants.h"

namespace tapestrine::controls {

// The box over a field: vertically centred on the field's middle (truncated to a whole pixel)
// with room for a font of fontSize pixels, whatever the field's height; left and right are the
// field's; then moved by editPoint.
CRect nativeBoxRect(const CRect& field, CCoord fontSize, const CPoint& editPoint);

// The EDIT window's alignment style: ES_LEFT (0) for left, ES_RIGHT (2) for right, else ES_CENTER (1).
uint32_t nativeBoxAlignStyle(CHoriTxtAlign align);

// A rectangle as the window system takes it: each edge truncated toward zero, then the size.
struct WindowPlacement {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
WindowPlacement truncatedPlacement(const CRect& rect);

// The length of the longest prefix of the NUL-terminated UTF-8 text that fits into maxBytes bytes
// without cutting a character apart.
size_t utf8PrefixLength(const char* text, size_t maxBytes);

}  // namespace tapestrine::controls
