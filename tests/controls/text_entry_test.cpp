// The preset-name field: drawing its piece of the background image with or without its text, the
// box it opens and what a commit reports, the wheel's steps, and the native box's placement and
// text arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/native_box_layout.h"
#include "controls/vek_text_edit.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/coffscreen_context.h"
#include "platform/gui/platform_surface.h"
#include "platform/gui/text_box.h"
#include "tests/controls/controls_fixture.h"

namespace {

using namespace controlstest;
using namespace tapestrine::controls;

constexpr int32_t kGradient = 401;
// Every pixel of the test background differs from its neighbours.
CColor gradientAt(int x, int y) {
    return CColor{uint8_t(40 + 3 * x), uint8_t(30 + 5 * y), 90, 255};
}

struct TextEntryTest : FrameTest {
    TextEntryTest() {
        // The 200 x 100 gradient serves both as the frame's background and as the field's bitmap.
        guitest::installTestPngs({{kGradient, guitest::makePng(200, 100, gradientAt)}});
        background = new CBitmap(kGradient);
        frame->setBackground(background);
        // Set up as the preset row sets up its name field.
        field = add(new CVEKTextEdit(CRect(60, 40, 140, 55), &listener, 429, "Init", background, 0, false));
        // The field sits at (60, 40), 80 x 15 pixels; with this back offset it draws the matching
        // piece of the background, so shown pixels equal gradientAt there.
        field->setBackOffset(CPoint(60, 40));
        field->setBackColor(CColor{209, 227, 238, 255});
        field->setFont(kNormalFontSmall);
        field->setFontColor(CColor{36, 36, 32, 255});
        field->setHoriAlign(kCenterText);
        frame->redrawInvalid();
    }
    ~TextEntryTest() override { background->forget(); }

    // How many pixels of the field, drawn alone, differ from the background image under it.
    int textPixels() {
        // Drawing into a separate offscreen isolates the field; any pixel that differs from the
        // gradient must be text, and 0 means no text was drawn.
        COffscreenContext* offscreen = COffscreenContext::create(frame, 200, 100);
        field->draw(offscreen);
        int differing = 0;
        for (int y = 40; y < 55; ++y) {
            for (int x = 60; x < 140; ++x) differing += offscreen->getSurface().pixel(x, y) != gradientAt(x, y);
        }
        offscreen->forget();
        return differing;
    }
    tapestrine::gui::TextBox* openBox() {
        // The click at the field's middle opens the box; the log is cleared so that opening it
        // does not count in the checks that follow.
        down(100, 47);
        log.clear();
        return frame->getActiveTextBox();
    }

    CBitmap* background;
    CVEKTextEdit* field;
};

TEST_F(TextEntryTest, DrawsThePieceOfTheBackgroundUnderItAndItsTextWhileClosed) {
    EXPECT_EQ(shown(62, 41), gradientAt(62, 41));
    EXPECT_EQ(shown(138, 53), gradientAt(138, 53));
    EXPECT_GT(textPixels(), 0);
    ASSERT_NE(openBox(), nullptr);
    EXPECT_TRUE(field->isEditBoxOpen());
    EXPECT_EQ(textPixels(), 0) << "the box shows the text while it is open";
}

TEST_F(TextEntryTest, WithoutABitmapNoBackgroundIsPainted) {
    // A field with no bitmap paints nothing behind it, so the frame's gradient shows through its
    // red back colour.
    auto* bare = add(new CVEKTextEdit(CRect(10, 70, 50, 90), &listener, 429, "", nullptr, 0, false));
    bare->setBackColor(kRedCColor);
    bare->setDirty(true);
    EXPECT_EQ(shown(12, 72), gradientAt(12, 72)) << "not even the back colour";
}

TEST_F(TextEntryTest, ACommitReportsAChangedTextOnce) {
    struct Case {
        const char* what;
        const char* typed;
        std::function<void(TextEntryTest&, tapestrine::gui::TextBox*)> close;
        const char* text;
        bool reported;
    };
    // The cases run in order on the same field: "Return unchanged" follows the commit of "Lead",
    // so keeping the text reports nothing. Each report is a whole gesture carrying the value 0.
    const Case cases[] = {
        {"Return", "Lead", [](TextEntryTest&, tapestrine::gui::TextBox* box) { box->pressReturn(); }, "Lead", true},
        {"Return unchanged", nullptr, [](TextEntryTest&, tapestrine::gui::TextBox* box) { box->pressReturn(); }, "Lead",
         false},
        {"a click elsewhere", "Pad", [](TextEntryTest& t, tapestrine::gui::TextBox*) { t.down(180, 90); }, "Pad", true},
        {"another window", "Echo",
         [](TextEntryTest& t, tapestrine::gui::TextBox*) { t.frame->platformOnActivate(false); }, "Echo", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tapestrine::gui::TextBox* box = openBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isAllSelected());
        // With nothing typed, the text that opened fully selected is committed as it stands.
        if (c.typed) box->type(c.typed);
        c.close(*this, box);
        EXPECT_FALSE(field->isEditBoxOpen());
        EXPECT_EQ(frame->getActiveTextBox(), nullptr);
        EXPECT_STREQ(field->getText(), c.text);
        EXPECT_EQ(log, c.reported ? gesture(429, {"0"}) : EventLog{});
        EXPECT_GT(textPixels(), 0) << "the text shows again";
    }
}

TEST_F(TextEntryTest, TakingTheFocusTwiceOpensOneBox) {
    tapestrine::gui::TextBox* box = openBox();
    // A second takeFocus while the box is open reuses that box rather than opening another.
    field->takeFocus();
    EXPECT_EQ(field->getPlatformTextEdit(), box);
    EXPECT_EQ(frame->getActiveTextBox(), box);
}

TEST_F(TextEntryTest, TheWheelStepsTheValueAndReportsEvenWithoutAStep) {
    struct Case {
        int32_t steps;
        float start;
        float distance;
        float after;
    };
    // The value snaps to the nearest of n evenly spaced values (spacing 1/(n-1)) and then moves
    // whole notches, clamped to 0..1. With 5 steps, 0.3 snaps to 0.25 and 0.5 plus one notch gives
    // 0.75; with 2 steps, 0.4 plus 0.1 snaps to 0.
    const Case cases[] = {
        {2, 0.0f, 1.0f, 1.0f},   {2, 1.0f, -1.0f, 0.0f}, {2, 0.4f, 0.1f, 0.0f},
        {2, 0.4f, -0.05f, 0.0f}, {2, 0.6f, 0.0f, 1.0f},  {2, 1.0f, 3.0f, 1.0f},
        {5, 0.5f, 1.0f, 0.75f},  {5, 0.0f, -1.0f, 0.0f}, {5, 0.3f, 0.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps from " + std::to_string(c.start) + " by " +
                     std::to_string(c.distance));
        field->setWheelSteps(c.steps);
        field->setValue(c.start);
        log.clear();
        EXPECT_TRUE(wheel(100, 47, c.distance));
        EXPECT_FLOAT_EQ(field->getValue(), c.after);
        // Every wheel event reports one full gesture of five entries, even when the value does not
        // move.
        ASSERT_EQ(log.size(), 5u);
        EXPECT_EQ(log[2].rfind("listener changed 429 ", 0), 0u);
    }
    EXPECT_STREQ(field->getText(), "Init") << "the wheel never changes the text";
    tapestrine::gui::TextBox* box = openBox();
    // The wheel still steps while the box is open, and the box stays active.
    field->setWheelSteps(2);
    field->setValue(0.0f);
    EXPECT_TRUE(wheel(100, 47, 1.0f));
    EXPECT_EQ(field->getValue(), 1.0f);
    EXPECT_EQ(frame->getActiveTextBox(), box) << "the box stays open";
}

TEST_F(TextEntryTest, WheelStepsBelowTwoCountAsTwoAndTheBoxColourDefaultsToTheFontColour) {
    for (const int32_t n : {1, 0, -4}) {
        field->setWheelSteps(n);
        EXPECT_EQ(field->getWheelSteps(), 2) << n;
    }
    field->setWheelSteps(7);
    EXPECT_EQ(field->getWheelSteps(), 7);
    // The box's text colour follows the font colour until setEditTextColor sets its own, which
    // leaves getFontColor unchanged.
    EXPECT_EQ(field->platformGetFontColor(), (CColor{36, 36, 32, 255}));
    field->setEditTextColor(kGreenCColor);
    EXPECT_EQ(field->platformGetFontColor(), kGreenCColor);
    EXPECT_EQ(field->getFontColor(), (CColor{36, 36, 32, 255}));
}

TEST(NativeBoxLayout, CentresTheBoxOnTheFieldsMiddleForItsFontSize) {
    struct Case {
        CRect field;
        CCoord font;
        CPoint editPoint;
        CRect box;
        WindowPlacement place;
    };
    // The box is font plus 3 pixels tall, centred on the field's truncated middle and shifted by
    // editPoint. For font 11 and a field from 100 to 114, the middle is 107 and the box runs 100.5
    // to 114.5; the placement truncates that to y 100 with height 14.
    const Case cases[] = {
        {{20, 100, 80, 114}, 11, {0, 0}, {20, 100.5, 80, 114.5}, {20, 100, 60, 14}},
        {{20, 100, 80, 140}, 11, {0, 0}, {20, 113.5, 80, 127.5}, {20, 113, 60, 14}},  // the field's height counts not
        {{20, 100, 80, 115}, 11, {0, 0}, {20, 100.5, 80, 114.5}, {20, 100, 60, 14}},  // middle 107.5 truncated
        {{213, 567.5, 377, 582.5}, 11, {0, 0}, {213, 568.5, 377, 582.5}, {213, 568, 164, 14}},
        {{20, 100, 80, 114}, 12, {3, -2}, {23, 98, 83, 113}, {23, 98, 60, 15}},
    };
    for (const Case& c : cases) {
        const CRect box = nativeBoxRect(c.field, c.font, c.editPoint);
        EXPECT_EQ(box, c.box) << c.field.top << ".." << c.field.bottom;
        const WindowPlacement p = truncatedPlacement(box);
        EXPECT_EQ((std::vector<int32_t>{p.x, p.y, p.width, p.height}),
                  (std::vector<int32_t>{c.place.x, c.place.y, c.place.width, c.place.height}));
    }
    // Left maps to 0, centre to 1 and right to 2; an unknown alignment falls back to 1.
    EXPECT_EQ(nativeBoxAlignStyle(kLeftText), 0u);
    EXPECT_EQ(nativeBoxAlignStyle(kRightText), 2u);
    EXPECT_EQ(nativeBoxAlignStyle(kCenterText), 1u);
    EXPECT_EQ(nativeBoxAlignStyle(static_cast<CHoriTxtAlign>(7)), 1u);
}

TEST(NativeBoxLayout, CutsUtf8TextOnlyBetweenCharacters) {
    struct Case {
        const char* text;
        size_t maxBytes;
        size_t length;
    };
    // The result is the longest prefix within maxBytes that ends between characters. With 2 bytes
    // allowed after "a" and a two-byte sequence, only 1 byte fits; a four-byte sequence under a
    // 3-byte limit gives 0, and a null text gives 0.
    const Case cases[] = {
        {"Lead", 254, 4},
        {"Lead", 2, 2},
        {"a\xC3\xA9", 2, 1},
        {"a\xC3\xA9", 3, 3},
        {"\xF0\x9F\x8E\xB8x", 3, 0},
        {"\xF0\x9F\x8E\xB8x", 4, 4},
        {"", 10, 0},
        {nullptr, 10, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8PrefixLength(c.text, c.maxBytes), c.length) << c.maxBytes;
}

}  // namespace
