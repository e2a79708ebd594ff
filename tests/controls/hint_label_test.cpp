// The preset row's hint label: plain and link mode, repainting only on a change, the double click
// on its hit area, and the link style kept off the shared standard font.
#include <gtest/gtest.h>

#include "controls/hint_label.h"
#include "tests/controls/controls_fixture.h"

namespace {

using namespace controlstest;

// The label's own default colour: a freshly built label reports it before any text is set, and the
// fixture passes it again so plain mode never changes the colour.
constexpr CColor kPlain{255, 255, 255, 180};
// Blue 255 against red 130 exceeds the red by more than 40, which is what the paint test takes as
// bluish; white kPlain never does.
constexpr CColor kLink{130, 180, 255, 180};

// The label is a default member, so it is built and added before the constructor body runs and
// styles it.
struct HintLabelTest : FrameTest {
    // The preset row's geometry, moved into the test frame: hit area 100..150 of a label 5..195.
    CVEKHitHintLabel2* label =
        add(new CVEKHitHintLabel2(CRect(5, 40, 195, 56), &listener, 453, CRect(100, 40, 150, 58), nullptr, nullptr, 0));
    HintLabelTest() {
        label->setFont(kNormalFontSmall);
        label->setTransparency(true);
        label->setPlainText("www.example.com", kPlain);
        // Painting here leaves the label clean, so each test's first isDirty check sees only its
        // own change.
        frame->redrawInvalid();
    }
};

// A label built outside the fixture, with its text given directly, checks what the constructor
// alone sets up.
TEST_F(HintLabelTest, StartsPlainInItsOwnColourWithANormalFont) {
    CVEKHitHintLabel2 fresh(CRect(0, 0, 10, 10), &listener, 453, CRect(2, 0, 8, 10), "hint", nullptr, 0);
    EXPECT_EQ(fresh.getFontColor(), kPlain);
    EXPECT_EQ(fresh.getFont()->getStyle(), kNormalFace);
    EXPECT_FALSE(fresh.isLinkMode());
    EXPECT_EQ(fresh.getTag(), 453);
    EXPECT_EQ(fresh.getListener(), &listener);
    EXPECT_EQ(fresh.getHitRect(), CRect(2, 0, 8, 10));
    EXPECT_STREQ(fresh.getText(), "hint");
}

// Each pass sets a line and then paints. The label turns dirty only when its text or its mode
// differs from the previous pass, so an idle loop that repeats a line costs no repaint.
TEST_F(HintLabelTest, TheSameLineOnEveryIdlePassLeavesTheLabelClean) {
    struct Pass {
        const char* what;
        bool link;
        const char* text;
        bool dirty;
    };
    const Pass passes[] = {
        {"same plain line", false, "www.example.com", false},
        {"a hint", false, "Delay time of tap 1", true},
        {"the hint again", false, "Delay time of tap 1", false},
        {"over the link", true, "www.example.com", true},
        {"still over the link", true, "www.example.com", false},
        {"back to plain", false, "www.example.com", true},
        {"no text", false, nullptr, true},
        {"no text again", false, nullptr, false},
    };
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.what);
        if (p.link)
            label->setLinkText(p.text, kLink);
        else
            label->setPlainText(p.text, kPlain);
        EXPECT_EQ(label->isDirty(), p.dirty);
        EXPECT_EQ(label->isLinkMode(), p.link);
        EXPECT_EQ(label->getFont()->getStyle(), p.link ? kUnderlineFace : kNormalFace);
        EXPECT_EQ(label->getFontColor(), p.link ? kLink : kPlain);
        // Painting clears the dirty flag, so the next pass measures only its own change.
        frame->redrawInvalid();
    }
    // The last pass set null text, which the label keeps as an empty string.
    EXPECT_STREQ(label->getText(), "");
    EXPECT_EQ(kNormalFontSmall->getStyle(), kNormalFace) << "the shared font is never underlined";
    EXPECT_STREQ(label->getFont()->getName(), "Arial");
    EXPECT_EQ(label->getFont()->getSize(), 11);
}

// The hit area runs 100 to 150, and only points strictly inside it count: 101 and 149 are
// reported, while 100 and 150 are not. Every left press is answered as handled whether or not it
// is reported, and a right double click is not taken at all.
TEST_F(HintLabelTest, ADoubleClickStrictlyInsideTheHitAreaInLinkModeIsReported) {
    struct Click {
        const char* what;
        bool link;
        CCoord x;
        CCoord y;
        int32_t buttons;
        CMouseEventResult result;
        bool reported;
    };
    const int32_t dbl = kLButton | kDoubleClick;
    const Click clicks[] = {
        {"one pixel inside the left edge", true, 101, 45, dbl, kMouseEventHandled, true},
        {"one pixel inside the right edge", true, 149, 45, dbl, kMouseEventHandled, true},
        {"at any height of the label", true, 120, 55, dbl, kMouseEventHandled, true},
        {"exactly on the left edge", true, 100, 45, dbl, kMouseEventHandled, false},
        {"exactly on the right edge", true, 150, 45, dbl, kMouseEventHandled, false},
        {"outside the hit area", true, 60, 45, dbl, kMouseEventHandled, false},
        {"a single click", true, 120, 45, kLButton, kMouseEventHandled, false},
        {"plain mode", false, 120, 45, dbl, kMouseEventHandled, false},
        {"right double click", true, 120, 45, kRButton | kDoubleClick, kMouseEventNotHandled, false},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        if (c.link)
            label->setLinkText("www.example.com", kLink);
        else
            label->setPlainText("www.example.com", kPlain);
        // The log is cleared on each case so that it holds only that click's events.
        log.clear();
        EXPECT_EQ(down(c.x, c.y, c.buttons), c.result);
        up(c.x, c.y);
        // A report is a bare listener call with value 1, with no begin or end around it.
        EXPECT_EQ(log, c.reported ? told(453, {"1"}) : EventLog{}) << "no edit gesture either way";
    }
    EXPECT_EQ(listener.hoveredTag, -1);
}

// Pixels of the label's rectangle lit by the text, and whether any shows the link colour's blue.
struct Painted {
    // A pixel counts as lit when it is not black, so text painted over the transparent label shows
    // against the black left beneath it.
    int lit = 0;
    bool bluish = false;
};

// The lambda repaints and then scans exactly the label's rectangle, 5..195 by 40..56.
TEST_F(HintLabelTest, TheLinkIsDrawnUnderlinedInItsColourOverNoBackground) {
    auto paint = [this] {
        Painted p;
        frame->redrawInvalid();
        for (int y = 40; y < 56; ++y) {
            for (int x = 5; x < 195; ++x) {
                const CColor c = shown(x, y);
                if (c == kBlackCColor) continue;
                ++p.lit;
                if (c.blue > c.red + 40) p.bluish = true;
            }
        }
        return p;
    };
    const Painted plain = paint();
    label->setLinkText("www.example.com", kLink);
    const Painted link = paint();
    EXPECT_GT(plain.lit, 0);
    EXPECT_FALSE(plain.bluish);
    EXPECT_TRUE(link.bluish);
    EXPECT_GT(link.lit, plain.lit) << "the underline adds a line of pixels";
}

// An x of 50 lies inside the label in all three cases. A label without a listener refuses the
// press, while an empty (50..50) or inverted (60..40) hit area takes it and reports nothing.
TEST(HintLabel, NeedsAListenerAndAHitAreaOfPositiveWidth) {
    EventLog log;
    LoggingNewListener listener(log);
    CVEKHitHintLabel2 orphan(CRect(0, 0, 100, 10), nullptr, 453, CRect(10, 0, 90, 10), "x", nullptr, 0);
    CVEKHitHintLabel2 empty(CRect(0, 0, 100, 10), &listener, 453, CRect(50, 0, 50, 10), "x", nullptr, 0);
    CVEKHitHintLabel2 inverted(CRect(0, 0, 100, 10), &listener, 453, CRect(60, 0, 40, 10), "x", nullptr, 0);
    for (CVEKHitHintLabel2* label : {&orphan, &empty, &inverted}) label->setLinkText("x", kLink);
    CPoint at(50, 5);
    EXPECT_EQ(orphan.onMouseDown(at, kLButton | kDoubleClick), kMouseEventNotHandled);
    EXPECT_EQ(empty.onMouseDown(at, kLButton | kDoubleClick), kMouseEventHandled);
    EXPECT_EQ(inverted.onMouseDown(at, kLButton | kDoubleClick), kMouseEventHandled);
    EXPECT_EQ(log, EventLog{});
}

}  // namespace
