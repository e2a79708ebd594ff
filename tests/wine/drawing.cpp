// The Windows drawing backend against cairo: the primitives picture drawn with GDI+ and AlphaBlend
// matches the Linux build's to within one level per channel at every pixel, and a PNG decoded by
// the backend keeps its soft alpha (premultiplied as cairo does). Needs no display.
#include <cstdio>
#include <cstdlib>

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
        const double share = wineditor::shareWithin(pictureOf(*drawn), reference, drawn->height(), 1);
        std::printf("  %.2f%% of the pixels within 1 level of cairo's\n", share * 100);
        WINE_CHECK(share == 1.0);
    }
    return winecheck::finish("drawing");
}
