// The graph view's background strip, pixel by pixel: two colours, the axis at x 1, a solid top
// line, and per mode its solid base lines and its guides of one dark pixel in eight.
#include <gtest/gtest.h>

#include <set>

#include "tests/resources/png_image.h"

namespace tapestrine::resources::testing {
namespace {

constexpr Pixel kDark{62, 89, 78, 255};
constexpr Pixel kLight{142, 205, 177, 255};

struct GraphMode {
    std::set<int> solid;
    std::set<int> dotted;
};

Pixel expected(const GraphMode& m, int x, int y) {
    if (x == 1) return kDark;
    if (x == 0) return kLight;
    if (y == 0 || m.solid.count(y)) return kDark;
    if (m.dotted.count(y) && x % 8 == 1) return kDark;
    return kLight;
}

TEST(GraphBackground, EachModeRowHasItsLinesAndNothingElse) {
    const PngImage png = loadPng(imagePath(kImageGraphBackground));
    ASSERT_EQ(png.width, 306);
    ASSERT_EQ(png.height, 219);
    const GraphMode modes[3] = {
        {{70}, {18, 35, 52}},
        {{35, 70}, {18, 52}},
        {{35, 70}, {9, 18, 52, 62}},
    };
    for (int m = 0; m < 3; ++m) {
        int dark = 0;
        for (int y = 0; y < 73; ++y) {
            for (int x = 0; x < 306; ++x) {
                const Pixel p = png.at(x, 73 * m + y);
                ASSERT_EQ(p, expected(modes[m], x, y))
                    << "mode " << m + 1 << " at " << x << "," << y << ": " << describe(p);
                dark += p == kDark;
            }
        }
        EXPECT_GT(dark, 73 + 305);  // the axis and the top line at least
    }
}

}  // namespace
}  // namespace tapestrine::resources::testing
