// PNG files through GDI+, and the pixel comparison.
#include "picture_compare.h"

#include "platform/gui/win32/gdiplus_headers.h"

#include <algorithm>
#include <cstdlib>

namespace wineditor {

namespace {

// Reads PNG files into Pictures and writes them back through GDI+, and counts the pixels that
// differ between two pictures by more than a tolerance. readPng and writePng each start and shut
// down GDI+ through their own GdiplusScope. All three comparisons test pixels with channelsWithin:
// pixelsBeyond and shareWithin look inside a rectangle cut to the picture, and differenceOutside
// looks outside the areas left out and grows a box around what differs. This constant is passed to
// Save as the encoder id.
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// Each char becomes one wchar_t of the same code.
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
    // Checked by callers before any GDI+ call; shutdown only follows a successful startup.
    bool ok = false;

private:
    ULONG_PTR token = 0;
};

// Whether each of the three channels of two 0x00RRGGBB pixels lies within `levels` of the other's.
bool channelsWithin(uint32_t a, uint32_t b, int levels) {
    if (a == b) return true;
    // Shifts 0, 8 and 16 cover blue, green and red, and the top byte is ignored; with a
    // 0x00102030, b 0x00102035 and levels 4, blue differs by 5, so the result is false.
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > levels) return false;
    return true;
}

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
        // LockBits converts to 32-bit ARGB, so each pixel is one uint32_t.
        if (image.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &rows) != Gdiplus::Ok)
            return picture;
        // Size is set only after the lock succeeds, so every failure returns an empty Picture.
        picture.width = width;
        picture.height = height;
        picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            // Rows start Stride bytes apart, which need not equal width * 4.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rows.Scan0) +
                                                                static_cast<ptrdiff_t>(y) * rows.Stride);
            // Masking drops alpha to give 0x00RRGGBB.
            for (int x = 0; x < width; ++x) picture.pixels[static_cast<size_t>(y) * width + x] = row[x] & 0x00FFFFFF;
        }
        image.UnlockBits(&rows);
    }
    return picture;
}

bool writePng(const std::string& path, const Picture& picture) {
    GdiplusScope gdiplus;
    if (!gdiplus.ok || picture.pixels.empty()) return false;
    // The Bitmap reads picture.pixels in place, with a stride of four bytes per pixel; 32bppRGB
    // ignores the top byte.
    Gdiplus::Bitmap image(picture.width, picture.height, picture.width * 4, PixelFormat32bppRGB,
                          reinterpret_cast<BYTE*>(const_cast<uint32_t*>(picture.pixels.data())));
    return image.Save(wide(path).c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
}

long pixelsBeyond(const Picture& shown, const Picture& reference, Area area, int levels) {
    if (shown.width != reference.width || shown.height != reference.height) return -1;
    long beyond = 0;
    // Area is cut to the picture: {-5, 0, 200, 10} on a 160-wide picture scans x from 0 to 159.
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, shown.height); ++y) {
        for (int x = std::max(area.left, 0); x < std::min(area.right, shown.width); ++x) {
            beyond += !channelsWithin(shown.at(x, y), reference.at(x, y), levels);
        }
    }
    return beyond;
}

Difference differenceOutside(const Picture& shown, const Picture& reference, const std::vector<Area>& leftOut,
                             int levels) {
    Difference difference;
    if (shown.width != reference.width || shown.height != reference.height) {
        difference.pixels = -1;
        return difference;
    }
    // Left and top are inside an area, right and bottom just outside.
    auto outside = [&](int x, int y) {
        for (const Area& area : leftOut)
            if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) return false;
        return true;
    };
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            if (channelsWithin(shown.at(x, y), reference.at(x, y), levels) || !outside(x, y)) continue;
            Area& box = difference.box;
            // The first differing pixel seeds the box: pixels at (3,5) and (7,2) give {3, 2, 8,
            // 6}.
            if (difference.pixels++ == 0) box = {x, y, x + 1, y + 1};
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    }
    return difference;
}

double shareWithin(const Picture& shown, const Picture& reference, int bottom, int levels) {
    if (shown.pixels.empty()) return 0;
    const int rows = std::min(bottom, shown.height);
    const long beyond = pixelsBeyond(shown, reference, {0, 0, shown.width, rows}, levels);
    // A size mismatch (-1) or no rows gives 0 and avoids dividing by zero.
    if (beyond < 0 || rows <= 0) return 0;
    // For 160 columns, 100 rows and 320 pixels beyond, 1 - 320 / 16000 gives 0.98.
    return 1.0 - double(beyond) / (double(rows) * shown.width);
}

}  // namespace wineditor
