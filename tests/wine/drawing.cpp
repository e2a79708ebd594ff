// The Windows drawing backend against cairo: the primitives picture drawn with GDI+ and AlphaBlend
// matches the Linux build's to within one level per channel at every pixel above the text band; in
// the band, each line's ink starts (left), is centred (centre) or ends (right) and sits on its
// baseline within a pixel or two of cairo's, though the faces differ; a PNG written and decoded
// by the backend keeps every pixel. Needs no display.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture_compare.h"
#include "platform/os/library.h"
#include "primitives_picture.h"
#include "wine_check.h"

namespace {

wineditor::Picture pictureOf(const tapestrine::gui::Surface& surface) {
    wineditor::Picture picture;
    picture.width = surface.width();
    picture.height = surface.height();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const CColor c = surface.pixel(x, y);
            picture.pixels.push_back((uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue);
        }
    }
    return picture;
}

// The box of the dark pixels inside box: {left, top, right, bottom} (inclusive), or all -1.
struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
};

Ink inkIn(const wineditor::Picture& picture, const CRect& box) {
    Ink ink;
    for (int y = int(box.top); y < int(box.bottom); ++y) {
        for (int x = int(box.left); x < int(box.right); ++x) {
            const uint32_t c = picture.at(x, y);
            if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 3 * 128) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (ink.top < 0 || y < ink.top) ink.top = y;
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// Where the ink of the text band's lines differs from the reference's; empty when it agrees.
std::string inkProblems(const wineditor::Picture& drawn, const wineditor::Picture& reference) {
    std::string problems;
    for (int align = 0; align < wineditor::kTextBoxCount; ++align) {
        const Ink a = inkIn(drawn, wineditor::kTextBoxes[align]);
        const Ink b = inkIn(reference, wineditor::kTextBoxes[align]);
        const char* name[] = {"left", "centred", "right"};
        char line[160];
        std::snprintf(line, sizeof line, "%s: ink %d..%d x %d..%d, cairo's %d..%d x %d..%d; ", name[align], a.left,
                      a.right, a.top, a.bottom, b.left, b.right, b.top, b.bottom);
        if (a.left < 0 || b.left < 0) {
            problems += line;
            continue;
        }
        // The aligned edge, or the middle, within 2 pixels; top and baseline within 1.
        const int edge = align == 0   ? a.left - b.left
                         : align == 2 ? a.right - b.right
                                      : (a.left + a.right) - (b.left + b.right);
        const int edgeLimit = align == 1 ? 4 : 2;  // the centred sum counts both edges
        if (std::abs(edge) > edgeLimit || std::abs(a.top - b.top) > 1 || std::abs(a.bottom - b.bottom) > 1)
            problems += line;
    }
    return problems;
}

}  // namespace

int main() {
    std::unique_ptr<tapestrine::gui::Surface> drawn = wineditor::drawPrimitives();
    WINE_CHECK(drawn != nullptr);
    if (!drawn) return winecheck::finish("drawing");
    const std::string folder = tapestrine::os::moduleFolder();
    WINE_CHECK(drawn->writePng((folder + "primitives_windows.png").c_str()));

    // Written and read back: the backend's PNG output and decoder keep every pixel.
    FILE* file = std::fopen((folder + "primitives_windows.png").c_str(), "rb");
    WINE_CHECK(file != nullptr);
    if (file) {
        std::string bytes;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
        std::fclose(file);
        auto decoded = tapestrine::gui::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        WINE_CHECK(decoded != nullptr);
        if (decoded)
            WINE_CHECK(wineditor::shareWithin(pictureOf(*decoded), pictureOf(*drawn), drawn->height(), 0) == 1.0);
    }

    const wineditor::Picture reference = wineditor::readPng(folder + "primitives_reference.png");
    if (reference.pixels.empty()) {
        std::printf("  no primitives_reference.png: not compared with cairo\n");
    } else {
        const wineditor::Picture ours = pictureOf(*drawn);
        const double share = wineditor::shareWithin(ours, reference, wineditor::kTextBandTop, 1);
        std::printf("  %.2f%% of the pixels above the text within 1 level of cairo's\n", share * 100);
        WINE_CHECK(share == 1.0);
        WINE_CHECK_EMPTY(inkProblems(ours, reference));
    }
    return winecheck::finish("drawing");
}
