// The drawing backend of builds without a drawing library: surfaces know their size (a PNG's size
// is read from its header) and hold no pixels; painters draw nothing.
#include <cstring>

#include "platform/gui/platform_surface.h"

namespace tapestrine::gui {

namespace {

// Keeps only the size: every pixel reads as transparent and writing a PNG reports failure, so
// callers that check hasPixels can skip pixel work.
class SizeOnlySurface final : public Surface {
public:
    SizeOnlySurface(int width, int height) : w(width), h(height) {}
    int width() const override { return w; }
    int height() const override { return h; }
    bool hasPixels() const override { return false; }
    CColor pixel(int, int) const override { return kTransparentCColor; }
    bool writePng(const char*) const override { return false; }

private:
    int w;
    int h;
};

// Every drawing call returns without effect and textWidth answers 0, so layout that depends on
// text widths sees all text as zero-width.
class NoPainter final : public Painter {
public:
    void pushClip(const CRect&) override {}
    void popClip() override {}
    void setAntialias(bool) override {}
    void fillRect(const CRect&, CColor) override {}
    void strokeRect(const CRect&, CColor, double) override {}
    void strokeLine(const CPoint&, const CPoint&, CColor, double, bool) override {}
    void fillPixel(int, int, CColor) override {}
    void drawText(const char*, const CRect&, const FontSpec&, CColor, int32_t) override {}
    void drawSurface(const Surface&, const CRect&, const CPoint&, float) override {}
    double textWidth(const char*, const FontSpec&) override { return 0; }
};

// PNG stores its integers most significant byte first; this reads four of them as one unsigned
// value.
uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

std::unique_ptr<Surface> createSurface(int width, int height) {
    // Sizes that are not positive get no surface, as with the pixel backends.
    if (width <= 0 || height <= 0) return nullptr;
    return std::make_unique<SizeOnlySurface>(width, height);
}

std::unique_ptr<Surface> decodePng(const uint8_t* bytes, size_t size) {
    // Signature (8 bytes), then the IHDR chunk: length (4), "IHDR", width (4), height (4).
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8) and the IHDR chunk's length (4), type (4), width (4) and
    // height (4); only these bytes are checked, not the rest of the file.
    if (!bytes || size < 24 || std::memcmp(bytes, signature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return nullptr;
    const uint32_t width = bigEndian32(bytes + 16);
    const uint32_t height = bigEndian32(bytes + 20);
    // Sizes above 0x7FFFFFFF would not fit the int that Surface reports, so they are rejected
    // before the cast, together with zero sizes.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return nullptr;
    return std::make_unique<SizeOnlySurface>(static_cast<int>(width), static_cast<int>(height));
}

// The target is ignored: one painter that draws nothing serves any surface.
std::unique_ptr<Painter> createPainter(Surface&) {
    return std::make_unique<NoPainter>();
}

}  // namespace tapestrine::gui
