// DIB surfaces: blank ones, decoded PNG resources (through GDI+), pixel read-back and PNG output.
#include "platform/gui/win32/dib_surface.h"

#include <shlwapi.h>

#include <climits>
#include <cstring>

#include "platform/gui/win32/gdiplus_session.h"

namespace tapestrine::gui::win32 {

namespace {

// GDI+'s PNG encoder.
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

bool isPng(const uint8_t* bytes, size_t size) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes && size >= sizeof signature && std::memcmp(bytes, signature, sizeof signature) == 0;
}

// Decodes with GDI+ straight into the surface's premultiplied rows.
std::unique_ptr<Surface> decodeWithGdiplus(IStream* stream) {
    std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromStream(stream));
    if (!image || image->GetLastStatus() != Gdiplus::Ok) return nullptr;
    const UINT width = image->GetWidth();
    const UINT height = image->GetHeight();
    if (width == 0 || height == 0 || width > INT_MAX / 4 || height > INT_MAX) return nullptr;
    std::unique_ptr<DibSurface> surface = DibSurface::create(static_cast<int>(width), static_cast<int>(height));
    if (!surface) return nullptr;
    Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData rows{};
    rows.Width = width;
    rows.Height = height;
    rows.Stride = surface->stride();
    rows.PixelFormat = PixelFormat32bppPARGB;
    rows.Scan0 = surface->bits();
    if (image->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                        PixelFormat32bppPARGB, &rows) != Gdiplus::Ok)
        return nullptr;
    image->UnlockBits(&rows);
    return surface;
}

}  // namespace

DibSurface::DibSurface(int width, int height, HDC context, HBITMAP bitmap, HGDIOBJ previous, uint8_t* data)
    : w(width), h(height), context(context), bitmap(bitmap), previous(previous), data(data) {}

std::unique_ptr<DibSurface> DibSurface::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > INT_MAX / 4 / height) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // A new DIB section is zeroed: transparent black.
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    HDC context = CreateCompatibleDC(nullptr);
    if (!context) {
        DeleteObject(bitmap);
        return nullptr;
    }
    HGDIOBJ previous = SelectObject(context, bitmap);
    return std::unique_ptr<DibSurface>(
        new DibSurface(width, height, context, bitmap, previous, static_cast<uint8_t*>(bits)));
}

DibSurface::~DibSurface() {
    SelectObject(context, previous);
    DeleteDC(context);
    DeleteObject(bitmap);
}

CColor DibSurface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return kTransparentCColor;
    GdiFlush();
    const uint8_t* p = data + static_cast<size_t>(y) * static_cast<size_t>(stride()) + 4 * static_cast<size_t>(x);
    const uint8_t a = p[3];
    if (a == 0) return CColor{0, 0, 0, 0};
    // Undo the premultiplication, rounding to the nearest channel value.
    auto straight = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    return CColor{straight(p[2]), straight(p[1]), straight(p[0]), a};
}

bool DibSurface::writePng(const char* path) const {
    const std::wstring file = wideOf(path);
    if (file.empty()) return false;
    GdiplusUse gdiplus;
    if (!gdiplus.ok()) return false;
    Gdiplus::Bitmap image(w, h, PixelFormat32bppARGB);
    if (image.GetLastStatus() != Gdiplus::Ok) return false;
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData rows{};
    if (image.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &rows) != Gdiplus::Ok) return false;
    for (int y = 0; y < h; ++y) {
        auto* out = static_cast<uint8_t*>(rows.Scan0) + static_cast<ptrdiff_t>(y) * rows.Stride;
        for (int x = 0; x < w; ++x) {
            const CColor c = pixel(x, y);
            out[4 * x] = c.blue;
            out[4 * x + 1] = c.green;
            out[4 * x + 2] = c.red;
            out[4 * x + 3] = c.alpha;
        }
    }
    image.UnlockBits(&rows);
    return image.Save(file.c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
}

}  // namespace tapestrine::gui::win32

namespace tapestrine::gui {

std::unique_ptr<Surface> createSurface(int width, int height) {
    return win32::DibSurface::create(width, height);
}

std::unique_ptr<Surface> decodePng(const uint8_t* bytes, size_t size) {
    if (!win32::isPng(bytes, size) || size > UINT_MAX) return nullptr;
    win32::GdiplusUse gdiplus;
    if (!gdiplus.ok()) return nullptr;
    IStream* stream = SHCreateMemStream(bytes, static_cast<UINT>(size));
    if (!stream) return nullptr;
    std::unique_ptr<Surface> surface = win32::decodeWithGdiplus(stream);
    stream->Release();
    return surface;
}

}  // namespace tapestrine::gui
