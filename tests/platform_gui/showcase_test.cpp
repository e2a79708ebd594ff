// One of each stock control in a headless frame, written to a PNG: each control shows in its
// place with the picture its value selects.
#include <gtest/gtest.h>

#include "platform/gui/platform_surface.h"
#include "tests/platform_gui/showcase.h"

namespace {

using namespace guitest;

TEST(Showcase, EveryStockControlShowsInTheHeadlessPicture) {
    ShowcaseBitmaps bitmaps;
    EventLog log;
    LoggingListener listener(log);
    Showcase showcase(nullptr, listener, nullptr);
    showcase.control(kAnimKnobTag)->setValue(0.5f);    // middle picture
    showcase.control(kMovieTag)->setValue(1.0f);       // last picture
    showcase.control(kOnOffTag)->setValue(1.0f);       // lower half
    showcase.control(kHorizontalTag)->setValue(0.5f);  // middle picture
    const std::string path = ::testing::TempDir() + "/stock_controls.png";
    ASSERT_TRUE(showcase.frame()->renderToPng(path.c_str()));
    const auto* picture = showcase.frame()->getPicture();

    struct Case {
        int32_t tag;
        CColor colour;
    };
    const Case cases[] = {
        {kKnobTag, kPictureColours[0]},       {kAnimKnobTag, kPictureColours[1]}, {kMovieTag, kPictureColours[2]},
        {kOnOffTag, kPictureColours[1]},      {kKickTag, kPictureColours[0]},     {kVerticalTag, kPictureColours[0]},
        {kHorizontalTag, kPictureColours[1]}, {kRockerTag, kPictureColours[1]},  // the rocker rests in the middle
    };
    for (const Case& c : cases) {
        const CRect cell = showcase.cell(c.tag);
        // A point near the top-left corner, inside the border, clear of a knob's handle.
        EXPECT_EQ(picture->pixel(static_cast<int>(cell.left) + 4, static_cast<int>(cell.top) + 4), c.colour) << c.tag;
    }
    EXPECT_EQ(picture->pixel(5, 5), kBackdrop);
    // The text controls put ink of (nearly, after anti-aliasing) their font colour on their
    // backgrounds, inside their frames.
    auto hasInk = [&](int32_t tag, CColor ink) {
        const CRect r = showcase.cell(tag);
        auto near = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) < 48; };
        for (int y = static_cast<int>(r.top) + 2; y < r.bottom - 2; ++y)
            for (int x = static_cast<int>(r.left) + 2; x < r.right - 2; ++x) {
                const CColor p = picture->pixel(x, y);
                if (near(p.red, ink.red) && near(p.green, ink.green) && near(p.blue, ink.blue)) return true;
            }
        return false;
    };
    EXPECT_TRUE(hasInk(kDisplayTag, kWhiteCColor));
    EXPECT_TRUE(hasInk(kLabelTag, kBlackCColor));
    EXPECT_TRUE(hasInk(kTextEditTag, kBlackCColor));
    EXPECT_TRUE(hasInk(kMenuTag, kWhiteCColor));
    EXPECT_EQ(log.size(), 0u);  // drawing tells nobody
}

}  // namespace
