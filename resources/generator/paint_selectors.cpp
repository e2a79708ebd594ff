// The face's selectors: feedback tap and mode, the filter-type lists and their flat overlays.
#include <cmath>
#include <string>

#include "resources/generator/face_keys.h"
#include "resources/generator/painters.h"

namespace tapestrine::imagegen {
namespace {

using namespace palette;
using namespace resources;

// The feedback source: TAP over a dash (no tap) or the tap's number.
void selectFB(Image& img) {
    img.eachFrame([](cairo_t* cr, int w, int h, int k) {
        valueWindow(cr, 0.5, 0.5, w - 1, h - 1);
        caption(cr, "TAP", w / 2.0, 7.5, 6, kCaptionDim);
        const std::string n = k == 0 ? "-" : std::to_string(k);
        caption(cr, n.c_str(), w / 2.0, 17.5, 10, kAccentGlow);
    });
}

// The feedback mode: its name, and three dots that tell which of the three it is.
void modeFB(Image& img) {
    const char* names[3] = {"TAPESTRINE", "MULTITAP", "MULTIFB"};
    img.eachFrame([&](cairo_t* cr, int w, int h, int k) {
        valueWindow(cr, 0.5, 0.5, w - 1, h - 1);
        caption(cr, names[k], w / 2.0, 10.5, fittedSize(cr, names[k], 8.5, w - 8), kAccentGlow);
        for (int d = 0; d < 3; ++d) {
            cairo_arc(cr, w / 2.0 + 6 * (d - 1), 20.5, 1.3, 0, 2 * M_PI);
            setColour(cr, d == k ? kAccent : Rgba{60, 74, 70});
            cairo_fill(cr);
        }
    });
}

// A list of types side by side, one window per cell.
void typeList(Image& img, const std::vector<const char*>& names) {
    img.eachFrame([&](cairo_t* cr, int w, int h, int k) {
        valueWindow(cr, 0.5, 0.5, w - 1, h - 1);
        caption(cr, names[size_t(k)], w / 2.0, h / 2.0 - 0.5, fittedSize(cr, names[size_t(k)], 7.5, w - 5),
                kAccentGlow);
    });
}

void flat(Image& img, Rgba c) {
    img.fillRect(0, 0, img.width(), img.height(), c);
}

}  // namespace

void registerSelectorPainters() {
    registerPainter(kImageSelectFBSelector, selectFB);
    registerPainter(kImageModeFBButton, modeFB);
    registerPainter(kImageFilterTypeList, [](Image& i) {
        typeList(i, {"LPF", "BPF", "HPF", "PEAK", "LSHB", "LSHC", "HSHB", "HSHC"});
    });
    registerPainter(kImageFBFilterTypeList, [](Image& i) {
        typeList(i, {"SVLP", "SVBP", "SVHP", "BQLP", "BQBP", "BQHP"});
    });
    for (int32_t id : {kImageFilterTypeHover, kImageFBFilterTypeHover}) {
        registerPainter(id, [](Image& i) { flat(i, {255, 255, 255, 63}); });
    }
    for (int32_t id : {kImageFilterTypeSelected, kImageFBFilterTypeSelected}) {
        registerPainter(id, [](Image& i) { flat(i, {255, 0, 0, 38}); });
    }
}

}  // namespace tapestrine::imagegen
