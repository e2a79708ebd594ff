// What the frames of each strip mean, as the editor reads them: value strips light more as the
// value grows (from the start, or away from the middle), on and lit frames light more than off
// ones, the tap pad turns red when pressed or lit, every position of a switch or selector looks
// different, the edit-row indicator walks left to right, and the list overlays are the given flat
// colours.
#include <gtest/gtest.h>

#include "tests/resources/png_image.h"

namespace tapestrine::resources::testing {
namespace {

struct Frames {
    const ImageInfo& info;
    PngImage png;

    explicit Frames(const ImageInfo& i) : info(i), png(loadPng(imagePath(i.id))) {
        // A display image is opaque and drawn in the display's colours only.
        const int all = frameRect(info, 0).w * frameRect(info, 0).h;
        display = valid() && count(0, [](Pixel p, int) { return p == kFace || p == kInk || p == kGhost; }) == all;
    }
    bool valid() const { return png.valid(); }
    bool display = false;

    template <typename F>
    int count(int k, F pred) const {
        const FrameRect r = frameRect(info, k);
        int n = 0;
        for (int y = r.y0; y < r.y0 + r.h; ++y) {
            for (int x = r.x0; x < r.x0 + r.w; ++x) n += pred(png.at(x, y), x - r.x0) ? 1 : 0;
        }
        return n;
    }

    // Lit pixels: the ink on a display image, the mint accent on the face.
    int lit(int k) const {
        if (display) return count(k, [](Pixel p, int) { return p == kInk; });
        return count(k, [](Pixel p, int) { return p.a > 128 && int(p.g) - int(p.r) >= 40; });
    }

    std::vector<Pixel> pixels(int k) const {
        const FrameRect r = frameRect(info, k);
        std::vector<Pixel> v;
        for (int y = r.y0; y < r.y0 + r.h; ++y) {
            for (int x = r.x0; x < r.x0 + r.w; ++x) v.push_back(png.at(x, y));
        }
        return v;
    }
};

bool isValueStrip(ImageKind k) {
    return k == ImageKind::Knob || k == ImageKind::KnobCentred || k == ImageKind::Bar || k == ImageKind::BarCentred;
}
bool fromTheMiddle(ImageKind k) {
    return k == ImageKind::KnobCentred || k == ImageKind::BarCentred;
}

// Anti-aliased arcs may gain or lose a pixel or two between neighbouring frames.
constexpr int kEdgeNoise = 3;

TEST(FrameMeaning, ValueStripsLightMoreAsTheValueMovesAway) {
    for (const ImageInfo& i : kImageTable) {
        if (!isValueStrip(i.kind)) continue;
        const Frames f(i);
        ASSERT_TRUE(f.png.valid()) << i.name;
        const int last = i.frames - 1, middle = last / 2;
        const int origin = fromTheMiddle(i.kind) ? middle : 0;
        // Moving away from the origin in either direction never lights fewer pixels (but for the
        // edge noise of anti-aliasing), and a tenth of the range further always lights more.
        const int tenth = std::max(1, last / 10);
        for (int k = origin + 1; k <= last; ++k) {
            ASSERT_GE(f.lit(k) + kEdgeNoise, f.lit(k - 1)) << i.name << " frame " << k;
            if (k - tenth >= origin) {
                ASSERT_GT(f.lit(k), f.lit(k - tenth)) << i.name << " frame " << k;
            }
        }
        for (int k = origin - 1; k >= 0; --k) {
            ASSERT_GE(f.lit(k) + kEdgeNoise, f.lit(k + 1)) << i.name << " frame " << k;
            if (k + tenth <= origin) {
                ASSERT_GT(f.lit(k), f.lit(k + tenth)) << i.name << " frame " << k;
            }
        }
        EXPECT_GT(f.lit(last), f.lit(origin)) << i.name;
        if (fromTheMiddle(i.kind)) {
            EXPECT_GT(f.lit(0), f.lit(middle)) << i.name;
        }
    }
}

TEST(FrameMeaning, OnAndLitFramesLightMoreThanOffFrames) {
    for (const ImageInfo& i : kImageTable) {
        if (i.kind != ImageKind::OnOff && i.kind != ImageKind::Lamp) continue;
        const Frames f(i);
        ASSERT_EQ(i.frames, 2) << i.name;
        EXPECT_GT(f.lit(1), f.lit(0)) << i.name << ": frame 1 must be the on or lit one";
    }
}

TEST(FrameMeaning, PressedFramesDifferFromReleasedOnes) {
    for (const ImageInfo& i : kImageTable) {
        if (i.kind != ImageKind::Kick) continue;
        const Frames f(i);
        EXPECT_NE(f.pixels(0), f.pixels(1)) << i.name;
    }
}

// The pad is grey at rest and red pressed; while a tap sequence runs both of its frames are red.
TEST(FrameMeaning, TapPadIsRedWhenPressedAndWhileLit) {
    auto red = [](const Frames& f, int k) {
        const int reds = f.count(k, [](Pixel p, int) { return p.a > 200 && p.r > 150 && p.r > 2 * p.g; });
        return reds * 3 > f.info.width * frameHeight(f.info);
    };
    const Frames rest(*findImageInfo(kImageTapPad)), lit(*findImageInfo(kImageTapPadLit));
    EXPECT_FALSE(red(rest, 0));
    EXPECT_TRUE(red(rest, 1));
    EXPECT_TRUE(red(lit, 0));
    EXPECT_TRUE(red(lit, 1));
}

// The zoom steps 5 and 18 are both the 8000 ms range, so their pictures are the same.
bool sameByDesign(const ImageInfo& i, int a, int b) {
    return (i.id == kImageZoomButton || i.id == kImageZoomLegend) && a == 5 && b == 18;
}

TEST(FrameMeaning, EveryPositionOfASwitchOrSelectorLooksDifferent) {
    for (const ImageInfo& i : kImageTable) {
        if (i.kind != ImageKind::Switch && i.kind != ImageKind::Selector && i.kind != ImageKind::PresetButton &&
            i.kind != ImageKind::Rocker) {
            continue;
        }
        const Frames f(i);
        for (int a = 0; a < i.frames; ++a) {
            for (int b = a + 1; b < i.frames; ++b) {
                if (sameByDesign(i, a, b)) continue;
                EXPECT_NE(f.pixels(a), f.pixels(b)) << i.name << ": frames " << a << " and " << b;
            }
        }
    }
}

TEST(FrameMeaning, EditRowIndicatorLightsRowsLeftToRight) {
    const Frames f(*findImageInfo(kImageEditRowIndicator));
    double previous = -1;
    for (int row = 0; row < 11; ++row) {
        int n = 0;
        double sum = 0;
        f.count(row, [&](Pixel p, int x) {
            if (p == kInk) {
                ++n;
                sum += x;
            }
            return false;
        });
        ASSERT_GT(n, 0) << "row " << row;
        EXPECT_GT(sum / n, previous) << "row " << row;
        previous = sum / n;
    }
}

TEST(FrameMeaning, ListOverlaysAreTheirFlatColours) {
    const struct {
        int32_t id;
        Pixel colour;
    } overlays[] = {{kImageFilterTypeHover, {255, 255, 255, 63}},
                    {kImageFBFilterTypeHover, {255, 255, 255, 63}},
                    {kImageFilterTypeSelected, {255, 0, 0, 38}},
                    {kImageFBFilterTypeSelected, {255, 0, 0, 38}}};
    for (const auto& o : overlays) {
        const Frames f(*findImageInfo(o.id));
        const int same = f.count(0, [&](Pixel p, int) { return p == o.colour; });
        EXPECT_EQ(same, f.info.width * f.info.height) << f.info.name;
    }
}

}  // namespace
// The meter scale: each numeral stands beside its tick, so no column of a tick carries a numeral's
// pixels, and the ticks sit where the meter's bars for their levels are.
TEST(FrameMeaning, MeterScaleTicksStandBesideTheirNumerals) {
    const Frames f(*findImageInfo(kImageLcdCaption));
    ASSERT_TRUE(f.valid());
    const FrameRect r = frameRect(f.info, 1);
    std::vector<int> ticks;
    for (int x = 0; x < r.w; ++x) {
        if (f.png.at(r.x0 + x, r.y0) == kInk) ticks.push_back(x);
    }
    ASSERT_EQ(ticks.size(), 7u);
    for (int x : ticks) {
        for (int y = 1; y < r.h; ++y) EXPECT_EQ(f.png.at(r.x0 + x, r.y0 + y), kInk) << "tick at " << x << ", row " << y;
    }
    // Numerals: ink in the rows between the tick ends, in columns that are no tick; one beside each tick.
    for (size_t t = 0; t < ticks.size(); ++t) {
        int numeralPixels = 0;
        for (int x = ticks[t] - 6; x < ticks[t]; ++x) {
            for (int y = 2; y < 9; ++y) numeralPixels += f.png.at(r.x0 + x, r.y0 + y) == kInk ? 1 : 0;
        }
        EXPECT_GT(numeralPixels, 0) << "no numeral left of the tick at " << ticks[t];
    }
    // 0 dB at the scale's full length: the meters' 144 pixels from 9 pixels in.
    EXPECT_EQ(ticks.back(), 9 + 144);
}

}  // namespace tapestrine::resources::testing
