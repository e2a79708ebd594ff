// Internal to the Windows backend: the pixels behind a Surface, a top-down 32-bit DIB section with
// premultiplied alpha, selected into a memory device context of its own. Its bytes are laid out as
// cairo's ARGB32 (B, G, R, A in memory), so GDI+ draws on it as PixelFormat32bppPARGB, GDI
// AlphaBlend takes it as a source or a target, and the frame window copies it to the screen.
//
// Callers: the backend on the GUI thread. Creating a surface allocates.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gui/platform_surface.h"
#include "platform/gui/win32/win32_api.h"

namespace tapestrine::gui::win32 {

class DibSurface final : public Surface {
public:
    // A transparent surface; nullptr when the system has no memory or handles for it.
    static std::unique_ptr<DibSurface> create(int width, int height);
    ~DibSurface() override;
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    int width() const override { return w; }
    int height() const override { return h; }
    bool hasPixels() const override { return true; }
    CColor pixel(int x, int y) const override;
    bool writePng(const char* path) const override;

    HDC dc() const { return context; }
    uint8_t* bits() const { return data; }
    int stride() const { return w * 4; }

private:
    DibSurface(int width, int height, HDC context, HBITMAP bitmap, HGDIOBJ previous, uint8_t* data);

    int w;
    int h;
    HDC context;
    HBITMAP bitmap;
    HGDIOBJ previous;
    uint8_t* data;
};

}  // namespace tapestrine::gui::win32
