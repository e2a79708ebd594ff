// DIB surfaces: blank ones, decoded PNG resources (through GDI+), pixel read-back and PNG output.
//
// Decoding a PNG through GDI+ takes milliseconds under Wine, and an editor opens with a hundred
// images: each PNG is decoded once per process and its pixels kept (keyed by size and a hash of
// its bytes), so that opening the editor again only copies them.
#include "platform/gui/win32/dib_surface.h"

#include <shlwapi.h>

#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/gui/win32/gdiplus_session.h"

namespace tapestrine::gui::win32 {

namespace {

// GDI+'s PNG encoder.
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

bool isPng(const uint8_t* bytes, size_t size) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes && size >= sizeof signature && std::memcmp(bytes, signature, sizeof signature) == 0;
}

// a * c / 255 rounded to the nearest, as cairo premultiplies PNG pixels.
uint8_t premultiplied(uint32_t alpha, uint32_t channel) {
    const uint32_t t = alpha * channel + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// Decodes with GDI+ as straight ARGB (the decoder's own format, so nothing converts it) and
// premultiplies into the surface's rows.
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
    rows.PixelFormat = PixelFormat32bppARGB;
    rows.Scan0 = surface->bits();
    if (image->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                        PixelFormat32bppARGB, &rows) != Gdiplus::Ok)
        return nullptr;
    image->UnlockBits(&rows);
    uint8_t* p = surface->bits();
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i, p += 4) {
        const uint32_t a = p[3];
        if (a == 255) continue;
        p[0] = premultiplied(a, p[0]);
        p[1] = premultiplied(a, p[1]);
        p[2] = premultiplied(a, p[2]);
    }
    return surface;
}

// FNV-1a over the bytes: with the size, what the decoded-image cache tells images apart by.
uint64_t hashOf(const uint8_t* bytes, size_t size) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

struct DecodedImage {
    int width;
    int height;
    std::vector<uint8_t> pixels;  // premultiplied rows, as a DibSurface holds them
};

struct DecodedImages {
    std::mutex lock;
    std::map<std::pair<size_t, uint64_t>, DecodedImage> images;
};

DecodedImages& decodedImages() {
    static DecodedImages cache;
    return cache;
}

std::unique_ptr<Surface> copyOf(const DecodedImage& image) {
    std::unique_ptr<DibSurface> surface = DibSurface::create(image.width, image.height);
    if (surface) std::memcpy(surface->bits(), image.pixels.data(), image.pixels.size());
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
    win32::DecodedImages& cache = win32::decodedImages();
    const std::pair<size_t, uint64_t> key(size, win32::hashOf(bytes, size));
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        auto known = cache.images.find(key);
        if (known != cache.images.end()) return win32::copyOf(known->second);
    }
    std::unique_ptr<Surface> surface;
    {
        win32::GdiplusUse gdiplus;
        if (!gdiplus.ok()) return nullptr;
        IStream* stream = SHCreateMemStream(bytes, static_cast<UINT>(size));
        if (!stream) return nullptr;
        surface = win32::decodeWithGdiplus(stream);
        stream->Release();
    }
    if (!surface) return nullptr;
    const auto& decoded = static_cast<const win32::DibSurface&>(*surface);
    const uint8_t* pixels = decoded.bits();
    win32::DecodedImage image{decoded.width(), decoded.height(),
                              std::vector<uint8_t>(pixels, pixels + size_t(decoded.stride()) * decoded.height())};
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.images.emplace(key, std::move(image));
    return surface;
}

}  // namespace tapestrine::gui
