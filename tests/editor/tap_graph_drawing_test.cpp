// What the tap graph puts on the screen, pixel by pixel: the strip row and its base lines, the time
// grid of each zoom, the tap box and its digit for taps on and off, solid and hollow stems rising
// and hanging, the right edge, the eight taps drawn in the frame's order, and the pen it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "platform/gui/cdraw_context.h"
#include "platform/gui/platform_surface.h"
#include "tests/editor/tap_graph_fixture.h"

namespace tapgraphtest {
namespace {

TEST_F(TapGraphTest, StripRowFollowsTheGraphMode) {
    CDelayTimeVolume* tap8 = addTap(8, true);
    EXPECT_EQ(stripFrameShown(), 0);
    const struct {
        int32_t mode;
        int frame;
    } steps[] = {{2, 1}, {3, 2}, {0, 2}, {4, 2}, {1, 0}, {-1, 0}};
    for (const auto& s : steps) {
        tap8->setGraphMode(s.mode);
        tap8->setVolume(0.0f);  // as the editor does after choosing the row
        EXPECT_EQ(stripFrameShown(), s.frame) << "mode " << s.mode;
    }
}

TEST_F(TapGraphTest, StripRowsBeyondTheRowCountAreRefused) {
    CDelayTimeVolume* single = addTap(8, true, kGraphRect, 1);
    single->setGraphMode(2);
    single->setVolume(0.0f);
    EXPECT_EQ(stripFrameShown(), 0);
}

TEST_F(TapGraphTest, TapWithoutStripDrawsNoStripAndNoGrid) {
    CDelayTimeVolume* tap = addTap(3);
    tap->setGraphMode(2);
    tap->setZoom(9);
    tap->setDelayTime(0.0f);
    EXPECT_EQ(stripFrameShown(), -1);
    EXPECT_EQ(at(300, 60), kPaper);
    EXPECT_TRUE(darkInRow(112, 225, 530).empty());
    EXPECT_TRUE(darkInRow(101, 240, 530).empty());
}

// The editor sets the base line at the bottom for row 1 and in the middle for rows 2 and 3: the
// tap's foot then stands on the strip's solid base line.
TEST_F(TapGraphTest, TapStandsOnTheBaseLineOfEachRow) {
    CDelayTimeVolume* tap8 = addTap(8, true);
    const struct {
        int32_t mode;
        bool atBottom;
        int baseY;
    } rows[] = {{1, true, 110}, {2, false, 75}, {3, false, 75}};
    for (const auto& r : rows) {
        tap8->setGraphMode(r.mode);
        tap8->setBipolar(r.atBottom);
        tap8->setDelayTime(0.5f);
        tap8->setVolume(r.atBottom ? 0.0f : 0.5f);
        // Between the grid columns at 446 and 482.
        EXPECT_EQ(darkInRow(r.baseY, 450, 480).size(), 31u) << "the strip's line, row " << r.mode;
        EXPECT_TRUE(darkInRow(r.baseY + 1, 450, 480).empty()) << "row " << r.mode;
        // The stem's middle column (its left one lies on a grid column).
        EXPECT_EQ(at(373, r.baseY), kDark) << "the stem's foot, row " << r.mode;
        EXPECT_EQ(at(373, r.baseY - 1), kDark) << "row " << r.mode;
        EXPECT_EQ(at(373, r.baseY - 2), kLight) << "row " << r.mode;
        EXPECT_EQ(at(380, r.baseY), kDark) << "the box's foot, row " << r.mode;
        EXPECT_EQ(at(380, r.baseY - 10), kDark) << "the box's top, row " << r.mode;
    }
}

struct GridCase {
    int8_t zoom;
    std::initializer_list<int> offsets;
};

TEST_F(TapGraphTest, GridColumnsFollowTheZoom) {
    const std::initializer_list<int> eighths{38, 74, 111, 147, 184, 221, 257, 294};
    const std::initializer_list<int> sixths{50, 99, 147, 196, 245, 294};
    const std::initializer_list<int> tenths{30, 60, 89, 118, 147, 177, 206, 235, 265, 294};
    const GridCase cases[] = {
        {1, eighths},
        {0, eighths},
        {-5, eighths},
        {10, eighths},
        {14, eighths},
        {18, eighths},
        {19, eighths},
        {30, eighths},
        {9, sixths},
        {12, sixths},
        {11, tenths},
        {16, tenths},
        {13, {43, 85, 127, 168, 210, 252, 294}},
        {15, {34, 66, 99, 131, 164, 196, 229, 261, 294}},
        {17, {28, 54, 81, 107, 134, 161, 187, 214, 241, 267, 294}},
    };
    CDelayTimeVolume* tap8 = addTap(8, true);
    for (const GridCase& c : cases) {
        tap8->setZoom(c.zoom);
        tap8->setDelayTime(0.0f);
        // The bottom row: the strip's axis at 226 and one tick per column.
        std::vector<int> expected{226};
        for (int dx : c.offsets) expected.push_back(225 + dx);
        EXPECT_EQ(darkInRow(112, 225, 530), expected) << "zoom " << int(c.zoom);
        // Each column: a tick from 112 up to 107, then a dot every six pixels up to the top.
        const int x = 225 + *c.offsets.begin();
        for (int y = 112; y >= 107; --y) EXPECT_EQ(at(x, y), kDark) << "zoom " << int(c.zoom) << " y " << y;
        EXPECT_EQ(at(x, 106), kLight) << "zoom " << int(c.zoom);
        EXPECT_EQ(at(x, 101), kDark) << "zoom " << int(c.zoom);
        EXPECT_EQ(at(x, 42), kLight) << "zoom " << int(c.zoom);
        EXPECT_EQ(at(x, 41), kDark) << "zoom " << int(c.zoom);
    }
}

// Box of tap 1 at time 0: outline 228..237 x 100..110, inside 229..236 x 101..109; the digit's
// upright at x 232, y 102..108.
TEST_F(TapGraphTest, BoxIsDarkForATapThatIsOnAndLightForOneThatIsOff) {
    CDelayTimeVolume* tap = addTap(1);
    const struct {
        float on;
        bool lit;
    } cases[] = {{0.0f, false}, {-0.0f, false}, {0.5f, true}, {1.0f, true}, {-1.0f, true}, {1e-30f, true}};
    for (const auto& c : cases) {
        tap->setTapOn(c.on);
        const CColor box = c.lit ? kDark : kLight;
        const CColor digit = c.lit ? kLight : kDark;
        EXPECT_EQ(at(229, 101), box) << c.on;
        EXPECT_EQ(at(236, 109), box) << c.on;
        EXPECT_EQ(at(230, 105), box) << c.on;
        for (int y = 102; y <= 108; ++y) EXPECT_EQ(at(232, y), digit) << c.on << " y " << y;
        EXPECT_EQ(at(231, 103), digit) << c.on;                                               // the flag
        for (int x = 231; x <= 234; ++x) EXPECT_EQ(at(x, 108), digit) << c.on << " x " << x;  // the foot
        for (CPoint p : {CPoint(228, 100), CPoint(237, 100), CPoint(228, 110), CPoint(237, 110), CPoint(233, 100)})
            EXPECT_EQ(at(int(p.x), int(p.y)), kDark) << c.on << ": outline";
    }
}

TEST_F(TapGraphTest, DigitsOneToEightAreDistinctAndOthersLeaveTheBoxEmpty) {
    const CRect inside(229, 101, 237, 110);
    std::vector<std::vector<CColor>> digits;
    for (int n = -1; n <= 9; ++n) {
        CDelayTimeVolume* tap = addTap(static_cast<int8_t>(n));
        const std::vector<CColor> pixels = block(inside);
        const bool blank = std::all_of(pixels.begin(), pixels.end(), [](CColor c) { return c == kLight; });
        EXPECT_EQ(blank, n < 1 || n > 8) << "tap number " << n;
        if (!blank) {
            EXPECT_EQ(std::count(digits.begin(), digits.end(), pixels), 0) << "tap number " << n << " repeats a digit";
            digits.push_back(pixels);
        }
        // The digit stays inside the box.
        for (int y = 99; y <= 111; ++y) EXPECT_EQ(at(238, y), kPaper) << n;
        for (int x = 228; x <= 238; ++x) EXPECT_EQ(at(x, 99), kPaper) << n;
        frame->removeView(tap);
    }
    EXPECT_EQ(digits.size(), 8u);
}

// Stem columns of a tap at time 0 (x 225, 226, 227), with the base line at the bottom (110) or in
// the middle (75); D dark, L light.
struct StemRun {
    int from, to;
    char colour;
};
struct StemCase {
    const char* what;
    bool atBottom;
    float volume;
    float send;
    std::vector<StemRun> columns[3];
};

void PrintTo(const StemCase& c, std::ostream* os) {
    *os << c.what;
}

class StemShape : public TapGraphTest, public ::testing::WithParamInterface<StemCase> {};

TEST_P(StemShape, ColumnsRunFromTheBaseLineToTheValue) {
    const StemCase c = GetParam();
    CDelayTimeVolume* tap = addTap(2);
    tap->setBipolar(c.atBottom);
    tap->setFeedbackSend(c.send);
    tap->setVolume(c.volume);
    for (int dx = 0; dx < 3; ++dx) {
        const std::vector<StemRun>& runs = c.columns[dx];
        for (const StemRun& r : runs) {
            for (int y = r.from; y <= r.to; ++y)
                EXPECT_EQ(at(225 + dx, y), r.colour == 'D' ? kDark : kLight)
                    << c.what << ": x " << 225 + dx << " y " << y;
        }
        EXPECT_EQ(at(225 + dx, runs.front().from - 1), kPaper) << c.what << ": above column " << dx;
        EXPECT_EQ(at(225 + dx, runs.back().to + 1), kPaper) << c.what << ": below column " << dx;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stems, StemShape,
    ::testing::Values(
        StemCase{"rising", true, 0.5f, 0.0f, {{{74, 110, 'D'}}, {{74, 110, 'D'}}, {{74, 110, 'D'}}}},
        StemCase{
            "rising, hollow", true, 0.5f, 1.0f, {{{74, 110, 'D'}}, {{74, 74, 'D'}, {75, 110, 'L'}}, {{74, 110, 'D'}}}},
        StemCase{"a send of 0.5 counts",
                 true,
                 0.5f,
                 0.5f,
                 {{{74, 110, 'D'}}, {{74, 74, 'D'}, {75, 110, 'L'}}, {{74, 110, 'D'}}}},
        StemCase{
            "value on the bottom line", true, 0.0f, 0.0f, {{{109, 110, 'D'}}, {{109, 110, 'D'}}, {{109, 110, 'D'}}}},
        StemCase{"value on the bottom line, hollow",
                 true,
                 0.0f,
                 1.0f,
                 {{{109, 110, 'D'}}, {{109, 109, 'D'}, {110, 110, 'L'}}, {{109, 110, 'D'}}}},
        StemCase{"value on the middle line", false, 0.5f, 0.0f, {{{74, 75, 'D'}}, {{74, 75, 'D'}}, {{74, 75, 'D'}}}},
        StemCase{"rising from the middle, hollow",
                 false,
                 0.8f,
                 1.0f,
                 {{{53, 75, 'D'}}, {{53, 53, 'D'}, {54, 75, 'L'}}, {{53, 75, 'D'}}}},
        StemCase{"hanging below the middle", false, 0.2f, 0.0f, {{{76, 97, 'D'}}, {{75, 97, 'D'}}, {{75, 97, 'D'}}}},
        StemCase{"hanging, hollow",
                 false,
                 0.2f,
                 1.0f,
                 {{{76, 97, 'D'}}, {{76, 76, 'D'}, {77, 96, 'L'}, {97, 97, 'D'}}, {{75, 97, 'D'}}}},
        StemCase{"hanging to the bottom", false, 0.0f, 0.0f, {{{76, 111, 'D'}}, {{75, 111, 'D'}}, {{75, 111, 'D'}}}}));

// A tap beyond the zoomed range stands at the right end; its box ends on the graph's last column
// and nothing is drawn outside the graph.
TEST_F(TapGraphTest, TapBeyondTheRangeStaysInsideTheGraph) {
    CDelayTimeVolume* tap8 = addTap(8, true);
    tap8->setTapOn(1.0f);
    tap8->setDelayTime(1.7f);
    tap8->setVolume(1.0f);
    for (int x = 518; x <= 520; ++x) EXPECT_EQ(at(x, 60), kDark) << x;
    EXPECT_EQ(at(521, 105), kDark) << "the box's left side";
    EXPECT_EQ(at(522, 101), kDark) << "inside a lit box";
    EXPECT_EQ(at(530, 105), kDark) << "the box's right side on the last column";
    for (int y = 39; y <= 113; ++y) EXPECT_EQ(at(531, y), kPaper) << y;
    for (int x = 224; x <= 531; ++x) EXPECT_EQ(at(x, 39), kPaper) << x;
}

// The editor adds the graph's eight taps in the order 8, 7, ..., 1: the strip and grid of tap 8
// lie under every stem and box, and tap 1 lies on top of them all, also after another tap redraws.
TEST_F(TapGraphTest, TapOneIsDrawnOverTheOthersAndAllOverTheGrid) {
    std::vector<CDelayTimeVolume*> taps(9);
    for (int n = 8; n >= 1; --n) {
        CDelayTimeVolume* tap = addTap(static_cast<int8_t>(n), n == 8);
        // All on the grid column at 225 + 147; tap 1 hollow, off and shorter than the rest.
        tap->setDelayTime(146.0f / 293.0f);
        tap->setVolume(n == 1 ? 0.8f : 1.0f);
        tap->setTapOn(n == 1 ? 0.0f : 1.0f);
        tap->setFeedbackSend(n == 1 ? 1.0f : 0.0f);
        taps[n] = tap;
    }
    EXPECT_EQ(at(372, 101), kLight) << "tap 1's hollow stem over a grid dot";
    EXPECT_EQ(at(372, 45), kDark) << "the taller stems above tap 1's";
    EXPECT_EQ(at(376, 105), kLight) << "tap 1's box, off";
    const std::vector<CColor> all = block(kGraphRect);

    taps[5]->setTapOn(0.0f);
    EXPECT_EQ(block(kGraphRect), all) << "tap 5 redrawn, tap 1 still on top";

    // Without taps 2 to 7 the picture is the same: nothing of theirs shows through tap 1.
    for (int n = 2; n <= 7; ++n) frame->removeView(taps[n]);
    EXPECT_EQ(block(kGraphRect), all);
}

// Draw sets the pen it needs whatever the context brings (a dashed line three pixels wide, anti-
// aliasing, red), leaves the dark colours, width 1, aliasing and solid lines behind, and gives the
// context its clip back.
TEST(TapGraphPen, DrawSetsItsOwnPenAndLeavesItDark) {
    std::unique_ptr<tapestrine::gui::Surface> surface = tapestrine::gui::createSurface(600, 150);
    ASSERT_TRUE(surface);
    const CRect whole(0, 0, 600, 150);
    CDrawContext context(*surface, whole);
    context.setFillColor(kPaper);
    context.drawRect(whole, kDrawFilled);
    context.setLineWidth(3);
    context.setLineStyle(kLineOnOffDash);
    context.setDrawMode(kAntiAliasing);
    context.setFillColor(kRedCColor);
    context.setFrameColor(kRedCColor);
    context.setFontColor(kRedCColor);

    auto* tap = new CDelayTimeVolume(kGraphRect, nullptr, kGraphTag, nullptr, 1, 4);
    tap->setVolume(0.5f);
    tap->draw(&context);
    EXPECT_FALSE(tap->isDirty());
    tap->forget();

    EXPECT_EQ(context.getFillColor(), kDark);
    EXPECT_EQ(context.getFrameColor(), kDark);
    EXPECT_EQ(context.getFontColor(), kDark);
    EXPECT_EQ(context.getLineWidth(), 1);
    EXPECT_EQ(context.getLineStyle(), kLineSolid);
    EXPECT_EQ(context.getDrawMode(), kAliasing);
    CRect clip;
    EXPECT_EQ(context.getClipRect(clip), whole);

    for (int y = 74; y <= 110; ++y) EXPECT_EQ(surface->pixel(226, y), kDark) << y;
    EXPECT_EQ(surface->pixel(224, 90), kPaper);
    EXPECT_EQ(surface->pixel(228, 90), kPaper);
}

}  // namespace
}  // namespace tapgraphtest
