// The text displays' images, pixel by pixel where their colours and layout are given: the two
// fonts (own glyphs, blanks and the hollow box of a missing glyph), the value line's separators and
// background, and the digit strip.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/resources/png_image.h"

namespace tapestrine::resources::testing {
namespace {

using Cells = std::vector<Pixel>;

// findImageInfo's result is dereferenced, so a Strip may only be built for an id that the table
// holds.
struct Strip {
    const ImageInfo& info;
    PngImage png;

    explicit Strip(int32_t id) : info(*findImageInfo(id)), png(loadPng(imagePath(id))) {}

    // Copies frame k row by row into one flat vector, indexed y * width + x. Two frames compare
    // equal only when every pixel matches, and a frame can serve as a map key.
    Cells frame(int k) const {
        const FrameRect r = frameRect(info, k);
        Cells c;
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) c.push_back(png.at(r.x0 + x, r.y0 + y));
        }
        return c;
    }
    int w() const { return frameWidth(info); }
    int h() const { return frameHeight(info); }
};

Cells filled(int w, int h, Pixel p) {
    // Multiplying as size_t keeps the cell count from overflowing int.
    return Cells(size_t(w) * size_t(h), p);
}

// Face everywhere but a one-pixel ink border on all four edges: the look of a code the font has no
// glyph for.
Cells hollowBox(int w, int h) {
    Cells c = filled(w, h, kFace);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c[size_t(y * w + x)] = kInk;
        }
    }
    return c;
}

// An empty cell list passes, since no pixel breaks the rule.
bool onlyInkAndFace(const Cells& c) {
    for (Pixel p : c) {
        if (p != kInk && p != kFace) return false;
    }
    return true;
}

struct FontCase {
    int32_t id;
    std::set<int> ownGlyphs;
    // ownGlyphs are the codes that must hold real, distinct glyphs; every other code must show the
    // box, unless it is blank or free art.
    std::set<int> freeArt;  // frames with artwork of the font's own choosing
};

// Both ends are included and the codes are added to plus. For example, range(13, 18) yields the
// six codes 13 to 18.
std::set<int> range(int from, int to, std::set<int> plus = {}) {
    for (int c = from; c <= to; ++c) plus.insert(c);
    return plus;
}

class FontStrip : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontStrip, OwnGlyphsBlankAndBoxesWhereTheFontHasNone) {
    const FontCase& fc = GetParam();
    const Strip s(fc.id);
    ASSERT_TRUE(s.png.valid());
    // One frame per 7-bit character code, so a frame's index is the character itself.
    ASSERT_EQ(s.info.frames, 128);
    const Cells box = hollowBox(s.w(), s.h());
    const Cells blank = filled(s.w(), s.h(), kFace);
    std::map<Cells, int> seen;
    for (int code = 0; code < 128; ++code) {
        const Cells f = s.frame(code);
        // Free-art codes are skipped before any other check, so nothing is required of them.
        if (fc.freeArt.count(code)) continue;
        if (code == ' ') {
            EXPECT_EQ(f, blank) << "the blank";
        } else if (fc.ownGlyphs.count(code)) {
            EXPECT_TRUE(onlyInkAndFace(f)) << "glyph " << code << " has colours of its own";
            EXPECT_NE(f, blank) << "glyph " << code << " is empty";
            EXPECT_NE(f, box) << "glyph " << code << " is the missing-glyph box";
            // seen maps each glyph picture to the first code drawn that way. Codes ascend, so the
            // apostrophe (39) is met before the grave (96), and that pair is the only repeat let
            // through.
            const auto [it, fresh] = seen.emplace(f, code);
            if (!fresh && !(code == '`' && it->second == '\'')) {
                ADD_FAILURE() << "glyphs " << it->second << " and " << code << " look the same";
            }
        } else {
            // For the big font this covers, for example, 123 and 125 on either side of its bar
            // glyph at 124.
            EXPECT_EQ(f, box) << "code " << code << " should show the hollow box";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontStrip,
                         ::testing::Values(FontCase{kImageBigFont, range(33, 122, {124}), {}},
                                           FontCase{kImageSmallFont, range(37, 93, range(95, 122, {34, 124})),
                                                    range(13, 18)}));

TEST(BigFont, ApostropheAndGraveAreOneGlyph) {
    const Strip s(kImageBigFont);
    EXPECT_EQ(s.frame('\''), s.frame('`'));
}

// The value line writes its degree readings with '?': a degree sign stays clear of the baseline, where a
// question mark has its dot.
TEST(BigFont, QuestionMarkIsDrawnAsADegreeSign) {
    const Strip s(kImageBigFont);
    const Cells q = s.frame('?');
    int inkAbove = 0, inkBelow = 0;
    for (int y = 0; y < s.h(); ++y) {
        for (int x = 0; x < s.w(); ++x) {
            if (q[size_t(y * s.w() + x)] != kInk) continue;
            // Rows 0 to 9 count as above the baseline; any ink from row 10 down fails the test.
            if (y < 10)
                ++inkAbove;
            else
                ++inkBelow;
        }
    }
    EXPECT_GT(inkAbove, 0);
    EXPECT_EQ(inkBelow, 0);
}

// Three 2 x 2 dots at columns 2-3, rows 5-6, 10-11 and 14-15 of a 7-pixel separator cell.
Pixel separatorPixel(int x, int y, const bool lit[3]) {
    // Dot d is lit when lit[d] is true, giving ink, and face otherwise; the rest of the cell is
    // the separator face. For example, pixel (3, 11) belongs to the lower row of dot 1.
    const int rows[3] = {5, 10, 14};
    for (int d = 0; d < 3; ++d) {
        if ((x == 2 || x == 3) && (y == rows[d] || y == rows[d] + 1)) return lit[d] ? kInk : kFace;
    }
    return kSeparatorFace;
}

TEST(BigSeparators, DotsOfEachFrame) {
    const Strip s(kImageBigSeparators);
    ASSERT_EQ(s.w(), 7);
    ASSERT_EQ(s.h(), 16);
    // The first two dots make the colon and the third the period, one flag triple per frame.
    const bool lit[4][3] = {{false, false, false}, {true, true, false}, {false, false, true}, {true, true, true}};
    const char* names[4] = {"no dot", "colon", "period", "colon and period"};
    for (int k = 0; k < 4; ++k) {
        const Cells f = s.frame(k);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 7; ++x) {
                ASSERT_EQ(f[size_t(y * 7 + x)], separatorPixel(x, y, lit[k]))
                    << names[k] << " at " << x << "," << y << ": " << describe(f[size_t(y * 7 + x)]);
            }
        }
    }
}

TEST(BigTextBackground, CharacterColumnsAlternateWithDimSeparators) {
    const PngImage png = loadPng(imagePath(kImageBigTextBackground));
    ASSERT_EQ(png.width, 209);
    // With no dot lit, each separator in the background shows its three unlit dots.
    const bool dim[3] = {false, false, false};
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            // Every 18 pixels hold an 11-pixel character column and then a 7-pixel separator cell;
            // x = 30 gives column 12, which is separator column 1. The width 209 is 11 × 18 + 11:
            // eleven full periods and a closing character column.
            const int col = x % 18;
            const Pixel expected = col < 11 ? kFace : separatorPixel(col - 11, y, dim);
            ASSERT_EQ(png.at(x, y), expected) << x << "," << y;
        }
    }
}

// The digit readouts and the hint line show the same characters.
TEST(Digits, DigitsBlankAndCapitalsMatchTheHintFont) {
    const Strip digits(kImageDigits), font(kImageSmallFont);
    ASSERT_EQ(digits.info.frames, 100);
    // Frames 0 to 9 of the digit strip must be the hint font's glyphs for '0' to '9'.
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(digits.frame(d), font.frame('0' + d)) << "digit " << d;
    // The blank sets the digit cell at 5 by 7 pixels.
    EXPECT_EQ(digits.frame(10), filled(5, 7, kFace)) << "glyph 10 is the blank";
    for (int c = 0; c < 26; ++c) EXPECT_EQ(digits.frame(11 + c), font.frame('A' + c)) << char('A' + c);
    // Frame 30 is 11 + 19, the capital T of the loop above, checked once more in its role as the
    // triplet mark.
    EXPECT_EQ(digits.frame(30), font.frame('T')) << "the triplet mark";
}

}  // namespace
}  // namespace tapestrine::resources::testing
