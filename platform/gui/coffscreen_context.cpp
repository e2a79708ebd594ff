// COffscreenContext: drawing into a private bitmap, then copying it out.
#include "platform/gui/coffscreen_context.h"

#include "platform/gui/cbitmap.h"
#include "platform/gui/platform_surface.h"

COffscreenContext* COffscreenContext::create(CFrame* frame, CCoord width, CCoord height) {
    // The negated comparisons also reject NaN sizes, and a size below one pixel, such as 0.5, is
    // refused.
    if (!frame || !(width >= 1) || !(height >= 1)) return nullptr;
    auto* bitmap = new CBitmap(width, height);
    // A bitmap without a surface cannot back a context. Its reference is dropped and creation
    // fails rather than returning a context with no pixels.
    if (!bitmap->getSurface()) {
        bitmap->forget();
        return nullptr;
    }
    return new COffscreenContext(bitmap);
}

tapestrine::gui::OffscreenBitmapHolder::~OffscreenBitmapHolder() {
    // This runs after CDrawContext's destructor, because the holder is the first base and bases
    // are destroyed in reverse order.
    bitmap->forget();
}

// The holder base is built first, so the bitmap already exists when CDrawContext is built on its
// surface.
COffscreenContext::COffscreenContext(CBitmap* bitmap)
    : OffscreenBitmapHolder(bitmap),
      CDrawContext(*bitmap->getSurface(), CRect(0, 0, bitmap->getWidth(), bitmap->getHeight())) {}

COffscreenContext::~COffscreenContext() = default;

void COffscreenContext::copyFrom(CDrawContext* destination, CRect destRect, CPoint srcOffset) {
    // Draws at full opacity; a null destination is ignored.
    if (destination) destination->drawBitmap(bitmap, destRect, srcOffset, 1.0f);
}

CCoord COffscreenContext::getWidth() const {
    return bitmap->getWidth();
}

CCoord COffscreenContext::getHeight() const {
    return bitmap->getHeight();
}
