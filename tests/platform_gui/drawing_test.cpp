// Drawing on the cairo backend, checked pixel by pixel: bitmaps with a source offset, alpha and
// clipping; rectangles, lines and points landing on exactly the pixels they name; text kept inside
// its rectangle and aligned; offscreen drawing copied out; PNG resources that are missing or bad.
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdraw_context.h"
#include "platform/gui/coffscreen_context.h"
#include "platform/gui/platform_surface.h"
#include "tests/platform_gui/gui_fixture.h"

namespace {

using namespace guitest;
using tapestrine::gui::Surface;

// A surface of w x h filled opaque white, and a context drawing on all of it.
struct Canvas {
    std::unique_ptr<Surface> surface;
    std::unique_ptr<CDrawContext> context;
    Canvas(int w, int h) : surface(tapestrine::gui::createSurface(w, h)) {
        context = std::make_unique<CDrawContext>(*surface, CRect(0, 0, w, h));
        context->setFillColor(kWhiteCColor);
        context->drawRect(CRect(0, 0, w, h), kDrawFilled);
    }
    CColor at(int x, int y) const { return surface->pixel(x, y); }
    // Pixels that are not white, as a bounding box (empty when none).
    CRect inkBounds() const {
        CRect ink;
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x)
                if (at(x, y) != kWhiteCColor) ink.unite(CRect(x, y, x + 1, y + 1));
        return ink;
    }
};

struct DrawingTest : ::testing::Test {
    TestBitmaps bitmaps;
};

TEST_F(DrawingTest, BitmapFramesAreChosenBySourceOffset) {
    CBitmap strip(kStripId);
    ASSERT_TRUE(strip.isLoaded());
    EXPECT_EQ(strip.getWidth(), 4);
    EXPECT_EQ(strip.getHeight(), 8);

    Canvas canvas(12, 6);
    strip.draw(canvas.context.get(), CRect(0, 1, 4, 5));                 // top frame
    strip.draw(canvas.context.get(), CRect(6, 1, 10, 5), CPoint(0, 4));  // bottom frame
    EXPECT_EQ(canvas.at(0, 1), kStripTop);
    EXPECT_EQ(canvas.at(3, 4), kStripTop);
    EXPECT_EQ(canvas.at(6, 1), kStripBottom);
    EXPECT_EQ(canvas.at(9, 4), kStripBottom);
    // Nothing outside the destination rectangles.
    EXPECT_EQ(canvas.at(4, 2), kWhiteCColor);
    EXPECT_EQ(canvas.at(0, 0), kWhiteCColor);
    EXPECT_EQ(canvas.at(0, 5), kWhiteCColor);
}

TEST_F(DrawingTest, SourceBeyondTheBitmapDrawsNothingThere) {
    CBitmap strip(kStripId);
    Canvas canvas(8, 8);
    // A 4 x 4 destination reading from row 6: two rows of blue, then nothing.
    strip.draw(canvas.context.get(), CRect(0, 0, 4, 4), CPoint(0, 6));
    EXPECT_EQ(canvas.at(1, 0), kStripBottom);
    EXPECT_EQ(canvas.at(1, 1), kStripBottom);
    EXPECT_EQ(canvas.at(1, 2), kWhiteCColor);
    EXPECT_EQ(canvas.at(1, 3), kWhiteCColor);
    // Entirely outside: nothing at all.
    strip.draw(canvas.context.get(), CRect(4, 4, 8, 8), CPoint(10, 20));
    EXPECT_EQ(canvas.inkBounds(), CRect(0, 0, 4, 2));
}

TEST_F(DrawingTest, AlphaOfTheImageAndOfTheCallCompose) {
    CBitmap green(kHalfGreenId);
    CBitmap strip(kStripId);
    Canvas canvas(6, 2);
    // Image alpha 128 over white: (127, 255, 127) give or take rounding.
    green.draw(canvas.context.get(), CRect(0, 0, 2, 2));
    const CColor halfGreen = canvas.at(0, 0);
    EXPECT_NEAR(halfGreen.red, 127, 2);
    EXPECT_EQ(halfGreen.green, 255);
    EXPECT_NEAR(halfGreen.blue, 127, 2);
    // Call alpha 0.5 on an opaque red: half red over white.
    strip.draw(canvas.context.get(), CRect(2, 0, 4, 2), CPoint(0, 0), 0.5f);
    EXPECT_EQ(canvas.at(2, 0).red, 255);
    EXPECT_NEAR(canvas.at(2, 0).green, 127, 2);
    // Alpha 0 draws nothing.
    strip.draw(canvas.context.get(), CRect(4, 0, 6, 2), CPoint(0, 0), 0.0f);
    EXPECT_EQ(canvas.at(4, 0), kWhiteCColor);
}

TEST_F(DrawingTest, MissingOrBrokenResourcesGiveEmptyBitmapsThatDrawNothing) {
    for (int32_t id : {int32_t(kNotAPngId), int32_t(9999), int32_t(-1)}) {
        CBitmap bitmap(id);
        EXPECT_FALSE(bitmap.isLoaded()) << id;
        EXPECT_EQ(bitmap.getWidth(), 0) << id;
        EXPECT_EQ(bitmap.getHeight(), 0) << id;
        Canvas canvas(4, 4);
        bitmap.draw(canvas.context.get(), CRect(0, 0, 4, 4));
        bitmap.draw(nullptr, CRect(0, 0, 4, 4));
        EXPECT_TRUE(canvas.inkBounds().isEmpty()) << id;
    }
}

TEST_F(DrawingTest, ClipRectLimitsDrawingButNeverPastTheContextsLimit) {
    auto surface = tapestrine::gui::createSurface(10, 10);
    // The context may draw only in (2, 2, 8, 8), as the frame does for one invalid region.
    CDrawContext context(*surface, CRect(2, 2, 8, 8));
    context.setFillColor(kBlackCColor);
    context.drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    EXPECT_EQ(surface->pixel(2, 2), kBlackCColor);
    EXPECT_EQ(surface->pixel(7, 7), kBlackCColor);
    EXPECT_EQ(surface->pixel(1, 1).alpha, 0);
    EXPECT_EQ(surface->pixel(8, 8).alpha, 0);

    context.setFillColor(kRedCColor);
    context.setClipRect(CRect(0, 0, 4, 4));  // reaches past the limit: only (2, 2, 4, 4) counts
    context.drawRect(CRect(0, 0, 10, 10), kDrawFilled);
    CRect clip;
    EXPECT_EQ(context.getClipRect(clip), CRect(2, 2, 4, 4));
    EXPECT_EQ(surface->pixel(3, 3), kRedCColor);
    EXPECT_EQ(surface->pixel(4, 4), kBlackCColor);
    EXPECT_EQ(surface->pixel(1, 1).alpha, 0);

    context.resetClipRect();
    EXPECT_EQ(context.getClipRect(clip), CRect(2, 2, 8, 8));
}

TEST_F(DrawingTest, RectanglesLinesAndPointsCoverExactlyTheirPixels) {
    struct Case {
        const char* what;
        std::function<void(CDrawContext&)> draw;
        CRect ink;
    };
    const Case cases[] = {
        {"filled rect", [](CDrawContext& c) { c.drawRect(CRect(2, 3, 6, 5), kDrawFilled); }, CRect(2, 3, 6, 5)},
        {"stroked rect", [](CDrawContext& c) { c.drawRect(CRect(2, 3, 6, 9), kDrawStroked); }, CRect(2, 3, 6, 9)},
        {"horizontal line", [](CDrawContext& c) { c.drawLine(CPoint(1, 4), CPoint(7, 4)); }, CRect(1, 4, 8, 5)},
        {"vertical line", [](CDrawContext& c) { c.drawLine(CPoint(3, 0), CPoint(3, 9)); }, CRect(3, 0, 4, 10)},
        {"line of one pixel", [](CDrawContext& c) { c.drawLine(CPoint(4, 2), CPoint(4, 2)); }, CRect(4, 2, 5, 3)},
        {"point", [](CDrawContext& c) { c.drawPoint(CPoint(5, 6), kBlackCColor); }, CRect(5, 6, 6, 7)},
    };
    for (const Case& test : cases) {
        Canvas canvas(10, 10);
        canvas.context->setFillColor(kBlackCColor);
        canvas.context->setFrameColor(kBlackCColor);
        canvas.context->setLineWidth(1);
        canvas.context->setDrawMode(kAliasing);
        test.draw(*canvas.context);
        EXPECT_EQ(canvas.inkBounds(), test.ink) << test.what;
    }
    // The stroked outline leaves its inside alone.
    Canvas canvas(10, 10);
    canvas.context->drawRect(CRect(2, 3, 6, 9), kDrawStroked);
    EXPECT_EQ(canvas.at(3, 5), kWhiteCColor);
    EXPECT_EQ(canvas.at(2, 5), kBlackCColor);
    // lineTo moves the pen.
    canvas.context->moveTo(CPoint(0, 0));
    canvas.context->lineTo(CPoint(0, 2));
    EXPECT_EQ(canvas.context->getPenPosition(), CPoint(0, 2));
}

TEST_F(DrawingTest, TextStaysInItsRectangleAndFollowsTheAlignment) {
    auto inkOf = [](CHoriTxtAlign align) {
        Canvas canvas(120, 20);
        canvas.context->setFont(kNormalFontSmall);
        canvas.context->setFontColor(kBlackCColor);
        canvas.context->drawString("Tap 1", CRect(10, 2, 110, 18), align);
        return canvas.inkBounds();
    };
    const CRect left = inkOf(kLeftText), centre = inkOf(kCenterText), right = inkOf(kRightText);
    for (const CRect& ink : {left, centre, right}) {
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left, 10);
        EXPECT_LE(ink.right, 110);
        EXPECT_GE(ink.top, 2);
        EXPECT_LE(ink.bottom, 18);
    }
    EXPECT_LT(left.left, 14);
    EXPECT_GT(right.right, 106);
    EXPECT_NEAR((centre.left + centre.right) / 2, 60, 3);

    // A rectangle too small for the text cuts it off.
    Canvas tight(40, 20);
    tight.context->setFontColor(kBlackCColor);
    tight.context->drawString("WWWWWWWW", CRect(0, 0, 10, 20), kLeftText);
    EXPECT_LE(tight.inkBounds().right, 10);
}

TEST_F(DrawingTest, UnderlineStyleDrawsALineUnderTheText) {
    auto lowestInk = [](int32_t style) {
        Canvas canvas(80, 24);
        canvas.context->setFont(kNormalFontSmall, 0, style);
        canvas.context->setFontColor(kBlackCColor);
        canvas.context->drawString("ace", CRect(0, 0, 80, 24), kLeftText);
        return canvas.inkBounds().bottom;
    };
    EXPECT_GT(lowestInk(kUnderlineFace), lowestInk(kNormalFace));
}

TEST_F(DrawingTest, OffscreenNeedsAFrameStartsTransparentAndCopiesFromAnOffset) {
    EXPECT_EQ(COffscreenContext::create(nullptr, 10, 10), nullptr);
    CFrame* frame = makeHeadlessFrame(nullptr, 20, 20);
    EXPECT_EQ(COffscreenContext::create(frame, 0, 10), nullptr);

    COffscreenContext* offscreen = COffscreenContext::create(frame, 8, 4);
    ASSERT_NE(offscreen, nullptr);
    EXPECT_EQ(offscreen->getWidth(), 8);
    offscreen->beginDraw();
    offscreen->setFillColor(kRedCColor);
    offscreen->drawRect(CRect(4, 0, 8, 4), kDrawFilled);  // right half red, left half untouched
    offscreen->endDraw();

    Canvas canvas(10, 10);
    offscreen->copyFrom(canvas.context.get(), CRect(1, 1, 9, 5));                 // whole picture
    offscreen->copyFrom(canvas.context.get(), CRect(0, 6, 4, 10), CPoint(4, 0));  // its right half
    EXPECT_EQ(canvas.at(1, 1), kWhiteCColor);  // transparent part leaves what was there
    EXPECT_EQ(canvas.at(5, 1), kRedCColor);
    EXPECT_EQ(canvas.at(8, 4), kRedCColor);
    EXPECT_EQ(canvas.at(0, 6), kRedCColor);
    EXPECT_EQ(canvas.at(4, 6), kWhiteCColor);
    offscreen->forget();
    frame->forget();
}

TEST_F(DrawingTest, PngsWithoutAlphaDecodeLikeTrueColour) {
    // A PNG without an alpha channel (cairo writes RGB24 that way) is read back as opaque pixels.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 3);
    cairo_t* cr = cairo_create(mask);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<uint8_t> bytes;
    cairo_surface_write_to_png_stream(
        mask,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(mask);
    auto decoded = tapestrine::gui::decodePng(bytes.data(), bytes.size());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixel(1, 1), kGreenCColor);
    // Truncated bytes are refused, not read past their end.
    EXPECT_EQ(tapestrine::gui::decodePng(bytes.data(), bytes.size() / 2), nullptr);
    EXPECT_EQ(tapestrine::gui::decodePng(nullptr, 10), nullptr);
}

}  // namespace
