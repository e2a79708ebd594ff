// PNG files through GDI+, and the pixel comparison.
#include "picture_compare.h"

#include "platform/gui/win32/gdiplus_headers.h"

#include <algorithm>
#include <cstdlib>

namespace wineditor {

namespace {

const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// GDI+ for the length of one call.
class GdiplusScope {
public:
    GdiplusScope() {
        Gdiplus::GdiplusStartupInput input;
        ok = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusScope() {
        if (ok) Gdiplus::GdiplusShutdown(token);
    }
    bool ok = false;

private:
    ULONG_PTR token = 0;
};

}  // namespace

Picture readPng(const std::string& path) {
    Picture picture;
    GdiplusScope gdiplus;
    if (!gdiplus.ok) return picture;
    {
        Gdiplus::Bitmap image(wide(path).c_str());
        if (image.GetLastStatus() != Gdiplus::Ok) return picture;
        const int width = static_cast<int>(image.GetWidth());
        const int height = static_cast<int>(image.GetHeight());
        Gdiplus::Rect all(0, 0, width, height);
        Gdiplus::BitmapData rows{};
        if (image.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &rows) != Gdiplus::Ok)
            return picture;
        picture.width = width;
        picture.height = height;
        picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rows.Scan0) +
                                                                static_cast<ptrdiff_t>(y) * rows.Stride);
            for (int x = 0; x < width; ++x) picture.pixels[static_cast<size_t>(y) * width + x] = row[x] & 0x00FFFFFF;
        }
        image.UnlockBits(&rows);
    }
    return picture;
}

bool writePng(const std::string& path, const Picture& picture) {
    GdiplusScope gdiplus;
    if (!gdiplus.ok || picture.pixels.empty()) return false;
    Gdiplus::Bitmap image(picture.width, picture.height, picture.width * 4, PixelFormat32bppRGB,
                          reinterpret_cast<BYTE*>(const_cast<uint32_t*>(picture.pixels.data())));
    return image.Save(wide(path).c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
}

long pixelsBeyond(const Picture& shown, const Picture& reference, Area area, int levels) {
    if (shown.width != reference.width || shown.height != reference.height) return -1;
    long beyond = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, shown.height); ++y) {
        for (int x = std::max(area.left, 0); x < std::min(area.right, shown.width); ++x) {
            const uint32_t a = shown.at(x, y), b = reference.at(x, y);
            bool within = true;
            for (int shift = 0; shift <= 16; shift += 8)
                within = within && std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= levels;
            beyond += !within;
        }
    }
    return beyond;
}

double shareWithin(const Picture& shown, const Picture& reference, int bottom, int levels) {
    if (shown.pixels.empty()) return 0;
    const int rows = std::min(bottom, shown.height);
    const long beyond = pixelsBeyond(shown, reference, {0, 0, shown.width, rows}, levels);
    if (beyond < 0 || rows <= 0) return 0;
    return 1.0 - double(beyond) / (double(rows) * shown.width);
}

}  // namespace wineditor
