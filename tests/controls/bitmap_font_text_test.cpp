// The value line and the hint line, read back from the frame's picture. Test strips paint every
// glyph frame n in the colour (n, 10, 20) and separator frame f in (200, 100 + f, 50), so each cell
// of the picture names the frame drawn there; the last test paints the plug-in's own fonts.
#include <gtest/gtest.h>

#include <string>

#include "controls/bitmap_font_text.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/platform_surface.h"
#include "resources/image_ids.h"
#include "tests/controls/controls_fixture.h"
#include "tests/controls/embedded_images.h"

namespace {

using controlstest::FrameTest;
using guitest::makePng;

enum : int32_t { kBigGlyphs = 201, kSeparators = 202, kLineBackground = 203, kSmallGlyphs = 204 };
constexpr CColor kLineFace{0, 0, 99, 255};
constexpr int kCell = 16;
const CPoint kBigAt{10, 20};
const CPoint kSmallAt{10, 50};

class TestFonts {
public:
    TestFonts() {
        guitest::installTestPngs({
            {kBigGlyphs, makePng(11, 128 * kCell, [](int, int y) { return glyphColor(y / kCell); })},
            {kSeparators, makePng(7, 4 * kCell, [](int, int y) { return separatorColor(y / kCell); })},
            {kLineBackground, makePng(209, kCell, [](int, int) { return kLineFace; })},
            {kSmallGlyphs, makePng(5, 128 * 7, [](int, int y) { return glyphColor(y / 7); })},
        });
    }
    ~TestFonts() { guitest::removeTestPngs(); }
    static CColor glyphColor(int frame) { return CColor{uint8_t(frame), 10, 20, 255}; }
    static CColor separatorColor(int frame) { return CColor{200, uint8_t(100 + frame), 50, 255}; }
};

struct TextDisplayTest : FrameTest {
    TestFonts fonts;
    CBitmap* glyphs = new CBitmap(kBigGlyphs);
    CBitmap* separators = new CBitmap(kSeparators);
    CBitmap* face = new CBitmap(kLineBackground);
    CBitmap* smallGlyphs = new CBitmap(kSmallGlyphs);

    TextDisplayTest() {
        // Wide enough for the value line.
        frame->close();
        frame = new NewFrame(CRect(0, 0, 240, 120), nullptr, &editor);
    }
    ~TextDisplayTest() override {
        for (CBitmap* b : {glyphs, separators, face, smallGlyphs}) b->forget();
    }
    CBigText_2* makeBig(CBitmap* glyphStrip, CBitmap* separatorStrip) {
        return new CBigText_2(CRect(kBigAt.x, kBigAt.y, kBigAt.x + 209, kBigAt.y + kCell), &listener, 7, face,
                              glyphStrip, separatorStrip);
    }
    CBigText_2* bigLine() { return add(makeBig(glyphs, separators)); }
    CSmallText_2* smallLine(CBitmap* strip) {
        return add(
            new CSmallText_2(CRect(kSmallAt.x, kSmallAt.y, kSmallAt.x + 209, kSmallAt.y + 7), &listener, 8, strip));
    }

    // The value line as drawn, one letter per cell: a character cell shows its glyph's byte, or #
    // where only the background shows; a separator cell shows - : . ; for frames 0-3, or _ where
    // nothing was drawn over the background.
    std::string bigShown(CPoint at = kBigAt) {
        std::string out;
        for (int i = 0; i < CBigText_2::kCellCount; ++i) {
            const int k = i / 2;
            const bool character = i % 2 == 0;
            const CColor c = shown(int(at.x) + 18 * k + (character ? 1 : 13), int(at.y) + 1);
            if (c == kLineFace) {
                out += character ? '#' : '_';
            } else if (character && c.green == 10 && c.blue == 20) {
                out += char(c.red);
            } else if (!character && c.red == 200 && c.green >= 100 && c.green < 104 && c.blue == 50) {
                out += "-:.;"[c.green - 100];
            } else {
                out += '?';
            }
        }
        return out;
    }
    // The hint line as drawn: each column's glyph byte, or # where the frame shows through.
    std::string smallShown() {
        std::string out;
        for (int k = 0; k < CSmallText_2::kColumns; ++k) {
            const CColor c = shown(int(kSmallAt.x) + 6 * k + 1, int(kSmallAt.y) + 1);
            out += c == frame->getBackgroundColor() ? '#' : (c.green == 10 && c.blue == 20 ? char(c.red) : '?');
        }
        return out;
    }
    // A shown value line whose first cells are given and whose rest is blank characters with
    // nothing drawn between them.
    static std::string blankAfter(const std::string& start) {
        std::string out = start;
        while (out.size() < size_t(CBigText_2::kCellCount)) out += out.size() % 2 == 0 ? ' ' : '_';
        return out;
    }
};

TEST_F(TextDisplayTest, ValueLinePutsPunctuationBetweenCharacters) {
    struct Case {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"12:34.5", blankAfter("1_2:3_4.5")},
        {"IN:   -12.5 dB", "I_N: _ _ _-_1_2.5_ _d_B"},
        {".5", blankAfter("5")},                           // nothing before the first character
        {"1.:2", blankAfter("1:2")},                       // the last separator wins
        {"1;2", blankAfter("1;2")},                        // colon and period together
        {"ABCDEFGHIJKL:MNOP", "A_B_C_D_E_F_G_H_I_J_K_L"},  // 12 characters, no separator after them
        {"", blankAfter("")},                              // all blank, no dot lit
        {"\xC0"
         "A",
         blankAfter("#_A")},                           // no frame for bytes past 127
        {"\x01~", blankAfter(std::string("\x01_~"))},  // control bytes and '~' take their frames
    };
    CBigText_2* line = bigLine();
    for (const Case& c : cases) {
        line->setText(c.text);
        EXPECT_EQ(bigShown(), c.expected) << c.text;
    }
}

TEST_F(TextDisplayTest, ValueLineTakesRawCellsWithDimDotsForOtherBytes) {
    struct Case {
        const char* raw;
        std::string expected;
    };
    const Case cases[] = {
        {"A:B.C", blankAfter("A:B.C")},
        {"M O D E", blankAfter("M-O-D-E")},  // a blank between letters lights the dim dots
        {"1;2x3", blankAfter("1;2-3")},
        {"A:", blankAfter("A:")},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "A-C-E-G-I-K-M-O-Q-S-U-W"},  // 23 cells, the rest ignored
    };
    CBigText_2* line = bigLine();
    for (const Case& c : cases) {
        line->setCells(c.raw);
        EXPECT_EQ(bigShown(), c.expected) << c.raw;
    }
}

TEST_F(TextDisplayTest, ValueLineIsDirtyOnlyWhenACellChanges) {
    CBigText_2* line = bigLine();
    struct Step {
        void (CBigText_2::*setter)(const char*);
        const char* text;
        bool dirty;
    };
    const Step steps[] = {
        {&CBigText_2::setText, "12:34.5", true},
        {&CBigText_2::setText, "12:34.5", false},
        {&CBigText_2::setText, "12.:34.5", false},  // other text, same cells
        {&CBigText_2::setText, "12:34.6", true},
        {&CBigText_2::setCells, "A:B", true},
        {&CBigText_2::setCells, "A:B", false},
        {&CBigText_2::setText, "A:B", false},  // the same cells through the other setter
        {&CBigText_2::setText, "ABCDEFGHIJKLX", true},
        {&CBigText_2::setText, "ABCDEFGHIJKLY", false},  // the 13th character never shows
    };
    for (const Step& s : steps) {
        (line->*s.setter)(s.text);
        EXPECT_EQ(line->isDirty(), s.dirty) << s.text;
        frame->redrawInvalid();
        ASSERT_FALSE(line->isDirty());
    }
}

TEST_F(TextDisplayTest, HintLineShowsThirtyFiveColumns) {
    CSmallText_2* line = smallLine(smallGlyphs);
    const std::string forty = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
    line->setText(forty.c_str());
    EXPECT_EQ(smallShown(), forty.substr(0, 35));
    line->setText("short");
    EXPECT_EQ(smallShown(), "short" + std::string(30, ' '));
    line->setText("\x05\x7f");
    EXPECT_EQ(smallShown(), "\x05\x7f" + std::string(33, ' '));
}

TEST_F(TextDisplayTest, HintLineCountsEveryShortTextAsAChange) {
    CSmallText_2* line = smallLine(smallGlyphs);
    const std::string full(35, 'x');
    struct Step {
        std::string text;
        bool dirty;
    };
    const Step steps[] = {
        {"ten chars!", true},
        {"ten chars!", true},  // its end meets a shown blank
        {full, true},
        {full, false},
        {full + "more", false},  // only the first 35 bytes are compared
        {full.substr(0, 34) + "y", true},
    };
    for (const Step& s : steps) {
        line->setText(s.text.c_str());
        EXPECT_EQ(line->isDirty(), s.dirty) << s.text;
        frame->redrawInvalid();
    }
}

TEST_F(TextDisplayTest, NewDisplaysShowOnlyTheBackgroundAndNothing) {
    bigLine();
    smallLine(smallGlyphs);
    EXPECT_EQ(bigShown(), "#_#_#_#_#_#_#_#_#_#_#_#");
    EXPECT_EQ(smallShown(), std::string(35, '#'));
}

TEST_F(TextDisplayTest, MissingStripsOrFrameDrawNoText) {
    CBigText_2* noGlyphs = add(makeBig(nullptr, separators));
    noGlyphs->setText("12:34");
    EXPECT_EQ(bigShown(), "#_#_#_#_#_#_#_#_#_#_#_#");
    frame->removeView(noGlyphs);

    CBigText_2* noSeparators = add(makeBig(glyphs, nullptr));
    noSeparators->setText("12:34");
    EXPECT_EQ(bigShown(), "#_#_#_#_#_#_#_#_#_#_#_#");

    CSmallText_2* noStrip = smallLine(nullptr);
    noStrip->setText("hint");
    EXPECT_EQ(smallShown(), std::string(35, '#'));
    EXPECT_FALSE(noStrip->isDirty());

    // Outside a frame there is no offscreen: nothing is drawn and the display stays dirty.
    CBigText_2* loose = makeBig(glyphs, separators);
    loose->setText("1");
    loose->draw(nullptr);
    EXPECT_TRUE(loose->isDirty());
    loose->forget();
}

TEST_F(TextDisplayTest, CopiesShowTheSameTextOnTheirOwnReferences) {
    CBigText_2* original = makeBig(glyphs, separators);
    original->setText("9.87");
    auto* copy = static_cast<CBigText_2*>(original->newCopy());
    original->forget();
    EXPECT_TRUE(copy->isTypeOf("CBigText_2"));
    EXPECT_TRUE(copy->isTypeOf("CControl"));
    EXPECT_FALSE(copy->isTypeOf("CSmallText_2"));
    copy->setViewSize(CRect(10, 100, 219, 116), false);
    add(copy);
    copy->invalid();
    EXPECT_EQ(bigShown(CPoint(10, 100)), blankAfter("9.8_7"));

    auto* hint =
        new CSmallText_2(CRect(kSmallAt.x, kSmallAt.y, kSmallAt.x + 209, kSmallAt.y + 7), &listener, 8, smallGlyphs);
    hint->setText("copied");
    auto* hintCopy = static_cast<CSmallText_2*>(hint->newCopy());
    hint->forget();
    EXPECT_TRUE(hintCopy->isTypeOf("CSmallText_2"));
    add(hintCopy);
    EXPECT_EQ(smallShown(), "copied" + std::string(29, ' '));
}

TEST_F(TextDisplayTest, DisplaysNeverAnswerTheMouseOrTheListener) {
    CBigText_2* line = bigLine();
    line->setText("1");
    EXPECT_EQ(down(20, 25), kMouseEventNotImplemented);
    up(20, 25);
    EXPECT_FALSE(wheel(20, 25, 1));
    move(20, 25);
    EXPECT_EQ(listener.hoveredTag, -1);
    EXPECT_TRUE(log.empty());
}

// The plug-in's own fonts at the editor's place: the dots of a colon and a period in ink, and the
// background's separator column where no separator is drawn.
TEST(TextDisplayImages, EditorFontsLightTheRightDots) {
    using namespace tapestrine::resources;
    controlstest::EmbeddedImages images;
    CFrame* frame = guitest::makeHeadlessFrame();
    CBitmap* background = new CBitmap(kImageBigTextBackground);
    CBitmap* glyphs = new CBitmap(kImageBigFont);
    CBitmap* separators = new CBitmap(kImageBigSeparators);
    auto* line = new CBigText_2(CRect(225, 80, 225 + background->getWidth(), 80 + background->getHeight()), nullptr, 0,
                                background, glyphs, separators);
    for (CBitmap* b : {background, glyphs, separators}) b->forget();
    frame->addView(line);
    line->setText("12:34.5");
    frame->redrawInvalid();
    auto at = [&](int x, int y) { return frame->getPicture()->pixel(x, y); };

    const CColor ink{62, 89, 78, 255};
    const CColor separatorFace{153, 221, 191, 255};
    const int dotRows[] = {5, 10, 14};
    struct Separator {
        int afterCharacter;
        bool lit[3];
    };
    const Separator separatorsShown[] = {{1, {true, true, false}}, {3, {false, false, true}}, {0, {}}, {2, {}}};
    for (const Separator& s : separatorsShown) {
        const int dotX = 225 + 18 * s.afterCharacter + 12 + 2;
        for (int r = 0; r < 3; ++r) EXPECT_EQ(at(dotX, 80 + dotRows[r]) == ink, s.lit[r]) << s.afterCharacter;
    }
    // No separator drawn after the 1: the background's column shows its face right of its dots.
    EXPECT_EQ(at(225 + 12 + 3, 80 + 5), separatorFace);
    frame->close();
}

}  // namespace
