// DIB surfaces: blank ones, decoded PNG resources, pixel read-back and PNG output (through GDI+).
#include "platform/gui/win32/dib_surface.h"

#include <shlwapi.h>
#include <wincodec.h>

#include <climits>
#include <cstring>

#include "platform/gui/win32/gdiplus_session.h"

// The imaging component's factory without COM's registry (and without CoInitialize on the host's
// thread); windowscodecs.dll exports it, the headers do not declare it.
extern "C" HRESULT WINAPI WICCreateImagingFactory_Proxy(UINT version, IWICImagingFactory** factory);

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

// Releases a COM interface it holds when it goes.
template <typename Interface>
class ComHeld {
public:
    ComHeld() = default;
    ~ComHeld() {
        if (held) held->Release();
    }
    ComHeld(const ComHeld&) = delete;
    ComHeld& operator=(const ComHeld&) = delete;
    Interface** put() { return &held; }
    Interface* get() const { return held; }
    Interface* operator->() const { return held; }

private:
    Interface* held = nullptr;
};

// Decodes with the Windows imaging component (the decoder GDI+ itself uses, without GDI+'s copy
// and conversion of every image into a bitmap of its own, which took most of an editor's opening
// under Wine) as straight BGRA straight into the surface's rows, then premultiplies them.
std::unique_ptr<Surface> decodeWithWic(IStream* stream) {
    ComHeld<IWICImagingFactory> factory;
    ComHeld<IWICBitmapDecoder> decoder;
    ComHeld<IWICBitmapFrameDecode> frame;
    ComHeld<IWICBitmapSource> straight;
    if (FAILED(WICCreateImagingFactory_Proxy(WINCODEC_SDK_VERSION, factory.put())) ||
        FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), straight.put())))
        return nullptr;
    UINT width = 0, height = 0;
    if (FAILED(straight->GetSize(&width, &height)) || width == 0 || height == 0 || width > INT_MAX / 4 ||
        height > INT_MAX)
        return nullptr;
    std::unique_ptr<DibSurface> surface = DibSurface::create(static_cast<int>(width), static_cast<int>(height));
    if (!surface) return nullptr;
    const auto stride = static_cast<UINT>(surface->stride());
    if (FAILED(straight->CopyPixels(nullptr, stride, stride * height, surface->bits()))) return nullptr;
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
    IStream* stream = SHCreateMemStream(bytes, static_cast<UINT>(size));
    if (!stream) return nullptr;
    std::unique_ptr<Surface> surface = win32::decodeWithWic(stream);
    stream->Release();
    return surface;
}

}  // namespace tapestrine::gui
