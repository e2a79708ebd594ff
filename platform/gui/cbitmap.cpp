// CBitmap: PNG resources by id through the plug-in's provider, and blank bitmaps.
#include "platform/gui/cbitmap.h"

#include <atomic>

#include "platform/gui/cdraw_context.h"
#include "platform/gui/platform_surface.h"

namespace {
// Process-wide and atomic: the release store in setBitmapResourceProvider pairs with the acquire
// load in the constructor, so a bitmap built later sees the whole provider.
std::atomic<BitmapResourceProvider> resourceProvider{nullptr};
}

void setBitmapResourceProvider(BitmapResourceProvider provider) {
    resourceProvider.store(provider, std::memory_order_release);
}

CBitmap::CBitmap(int32_t id) : resourceId(id) {
    const BitmapResourceProvider provider = resourceProvider.load(std::memory_order_acquire);
    const uint8_t* png = nullptr;
    size_t size = 0;
    // The surface stays null unless a provider exists, answers true and hands out non-null,
    // non-empty bytes; a null surface is what makes getWidth and getHeight answer 0 and draw do
    // nothing.
    if (provider && provider(id, &png, &size) && png && size > 0) surface = tapestrine::gui::decodePng(png, size);
}

CBitmap::CBitmap(CCoord width, CCoord height)
    : surface(tapestrine::gui::createSurface(static_cast<int>(width), static_cast<int>(height))) {}

CBitmap::~CBitmap() = default;

CCoord CBitmap::getWidth() const {
    return surface ? surface->width() : 0;
}

CCoord CBitmap::getHeight() const {
    return surface ? surface->height() : 0;
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha) {
    if (context && surface) context->drawBitmap(this, dest, offset, alpha);
}
