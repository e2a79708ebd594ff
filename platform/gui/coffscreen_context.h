// COffscreenContext: a draw context on a bitmap of its own, copied into another context when done
// (the bitmap-font displays compose their glyphs this way).
//
// Callers: views' draw on the GUI thread. create() allocates the bitmap.
#pragma once

#include "platform/gui/cdraw_context.h"

class CFrame;

namespace tapestrine::gui {
// Holds the offscreen bitmap so that it is released only after the drawing state that uses it.
struct OffscreenBitmapHolder {
    explicit OffscreenBitmapHolder(CBitmap* bitmap) : bitmap(bitmap) {}
    ~OffscreenBitmapHolder();
    OffscreenBitmapHolder(const OffscreenBitmapHolder&) = delete;
    OffscreenBitmapHolder& operator=(const OffscreenBitmapHolder&) = delete;
    CBitmap* bitmap;
};
}  // namespace tapestrine::gui

class COffscreenContext : private tapestrine::gui::OffscreenBitmapHolder, public CDrawContext {
public:
    // nullptr without a frame (a view not in a frame has nowhere to show it) or without a positive
    // size. The pixels start fully transparent.
    static COffscreenContext* create(CFrame* frame, CCoord width, CCoord height);
    ~COffscreenContext() override;

    // Copies this context's pixels from srcOffset into destRect (destRect's size) of destination,
    // composited over what is there.
    void copyFrom(CDrawContext* destination, CRect destRect, CPoint srcOffset = CPoint(0, 0));

    CBitmap* getBitmap() const { return bitmap; }
    CCoord getWidth() const;
    CCoord getHeight() const;

private:
    explicit COffscreenContext(CBitmap* bitmap);
};
