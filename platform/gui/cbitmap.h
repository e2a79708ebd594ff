// CBitmap: an image loaded from the plug-in's PNG resources by integer id, drawn by views.
//
// The resources themselves belong to the plug-in: it installs a provider once (the process-wide
// setBitmapResourceProvider below) that hands out the PNG bytes of an id; tests install their own.
// A bitmap whose id is unknown or whose bytes are not a PNG is empty: zero size, draws nothing.
//
// Callers: the GUI thread (editor open creates them; views draw them). Construction allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gui/cbase_object.h"
#include "platform/gui/geometry.h"

class CDrawContext;

namespace tapestrine::gui {
class Surface;
}

// Answers the PNG bytes of resource id; the bytes must stay valid for the process's lifetime.
// False when there is no such resource.
using BitmapResourceProvider = bool (*)(int32_t id, const uint8_t** png, size_t* size);

// nullptr removes the provider (every bitmap then loads empty). Call before any bitmap is made.
void setBitmapResourceProvider(BitmapResourceProvider provider);

class CBitmap : public CBaseObject {
public:
    explicit CBitmap(int32_t resourceId);
    // A blank, fully transparent bitmap of the given size (the pixels of offscreen drawing).
    CBitmap(CCoord width, CCoord height);
    ~CBitmap() override;

    CCoord getWidth() const;
    CCoord getHeight() const;
    int32_t getResourceId() const { return resourceId; }
    bool isLoaded() const { return surface != nullptr; }

    // Draws the part of the bitmap that starts at offset, of dest's size, into dest, composited
    // over what is there with the given opacity (0..1). Safe on an empty bitmap or null context.
    virtual void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                      float alpha = 1.0f);

    // For the toolkit's drawing code: the pixels, or null when empty.
    tapestrine::gui::Surface* getSurface() const { return surface.get(); }

private:
    int32_t resourceId = -1;
    std::unique_ptr<tapestrine::gui::Surface> surface;
};
