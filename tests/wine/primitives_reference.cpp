// The Linux build's primitives picture (cairo), the reference the Windows build's drawing is
// compared with under Wine (wine_drawing).
//
//   wine_primitives_reference picture.png
//
// Prints "OK wine_primitives_reference" and exits 0 when the picture was written.
#include "tests/wine/primitives_picture.h"
#include "tests/wine/wine_check.h"

int main(int argc, char** argv) {
    WINE_CHECK(argc == 2);
    std::unique_ptr<tapestrine::gui::Surface> picture = wineditor::drawPrimitives();
    WINE_CHECK(picture != nullptr);
    if (argc == 2 && picture) WINE_CHECK(picture->writePng(argv[1]));
    return winecheck::finish("wine_primitives_reference");
}
