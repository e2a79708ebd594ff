// The primitives picture: the same calls on either backend.
#include "primitives_picture.h"

namespace wineditor {

using tapestrine::gui::Painter;
using tapestrine::gui::Surface;

namespace {

// 32 x 32: columns fade from opaque to clear, in red rising to blue by rows.
std::unique_ptr<Surface> softPicture() {
    std::unique_ptr<Surface> picture = tapestrine::gui::createSurface(32, 32);
    if (!picture) return nullptr;
    std::unique_ptr<Painter> painter = tapestrine::gui::createPainter(*picture);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const auto alpha = static_cast<uint8_t>(255 - x * 8);
            painter->fillPixel(x, y, CColor{static_cast<uint8_t>(250 - y * 7), 90, static_cast<uint8_t>(y * 7), alpha});
        }
    }
    return picture;
}

}  // namespace

std::unique_ptr<Surface> drawPrimitives() {
    std::unique_ptr<Surface> canvas = tapestrine::gui::createSurface(kPrimitivesWidth, kPrimitivesHeight);
    std::unique_ptr<Surface> soft = softPicture();
    if (!canvas || !soft) return nullptr;
    std::unique_ptr<Painter> p = tapestrine::gui::createPainter(*canvas);
    p->setAntialias(false);
    p->fillRect(CRect(0, 0, kPrimitivesWidth, kPrimitivesHeight), CColor{235, 225, 200, 255});
    p->fillRect(CRect(4, 4, 40, 30), CColor{20, 120, 200, 255});
    p->fillRect(CRect(20, 16, 60, 44), CColor{200, 30, 60, 128});
    p->fillRect(CRect(30, 24, 70, 50), CColor{10, 200, 40, 51});
    // Opaque over blended and blended over opaque: the Windows painter writes the opaque one into
    // the pixels itself, between GDI+'s blends.
    p->fillRect(CRect(56, 36, 72, 48), CColor{240, 200, 20, 255});
    p->fillRect(CRect(64, 42, 72, 50), CColor{20, 20, 120, 100});
    for (int width = 1; width <= 3; ++width) {
        const double left = 76 + 26 * (width - 1);
        p->strokeRect(CRect(left, 4, left + 22, 26), CColor{30, 30, 30, 255}, width);
    }
    p->strokeRect(CRect(76, 30, 150, 46), CColor{120, 0, 120, 160}, 2);
    p->strokeLine(CPoint(4, 52), CPoint(70, 52), CColor{0, 0, 0, 255}, 1, false);
    p->strokeLine(CPoint(4, 56), CPoint(70, 56), CColor{0, 80, 0, 255}, 2, false);
    p->strokeLine(CPoint(4, 60), CPoint(70, 60), CColor{0, 0, 160, 255}, 1, true);
    p->strokeLine(CPoint(74, 52), CPoint(74, 96), CColor{160, 0, 0, 255}, 1, true);
    p->strokeLine(CPoint(78, 52), CPoint(78, 96), CColor{0, 0, 0, 200}, 3, false);
    p->strokeLine(CPoint(82, 60), CPoint(82, 60), CColor{0, 0, 0, 255}, 1, false);
    for (int i = 0; i < 8; ++i)
        p->fillPixel(86 + 2 * i, 52 + i, CColor{255, 255, 255, static_cast<uint8_t>(255 - 30 * i)});
    p->pushClip(CRect(104, 52, 124, 72));
    p->fillRect(CRect(96, 48, 156, 96), CColor{90, 60, 30, 255});
    p->popClip();
    p->drawSurface(*soft, CRect(4, 64, 36, 96), CPoint(0, 0), 1.0f);
    p->drawSurface(*soft, CRect(36, 64, 68, 96), CPoint(0, 0), 0.5f);
    // Only the source's lower right quarter exists under this rectangle's offset.
    p->drawSurface(*soft, CRect(128, 64, 160, 96), CPoint(16, 16), 0.25f);
    p->setAntialias(true);
    // With antialiasing on, fills and upright lines on whole pixels, as the graph's digits draw.
    p->fillRect(CRect(130, 48, 142, 60), CColor{40, 90, 70, 255});
    p->strokeLine(CPoint(146, 48), CPoint(146, 59), CColor{120, 40, 40, 255}, 1, false);
    p->strokeLine(CPoint(150, 50), CPoint(157, 50), CColor{40, 40, 120, 255}, 1, false);
    const tapestrine::gui::FontSpec font{"Arial", 12, 0};
    for (int32_t align = 0; align < kTextBoxCount; ++align)
        p->drawText(kTextLine, kTextBoxes[align], font, CColor{20, 20, 20, 255}, align);
    p.reset();
    return canvas;
}

}  // namespace wineditor
