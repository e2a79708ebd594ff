// The tap graph control's own rules, read from what it draws: where construction puts the tap on
// different rectangles, how the setters hold and round their values, which setters ask for a
// redraw, its class identity and copies, and that the mouse leaves it alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>

#include "platform/gui/cbitmap.h"
#include "tests/editor/tap_graph_fixture.h"

namespace tapgraphtest {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The topmost y of the unbroken dark run in column x that ends at fromY.
int topOfDarkRun(TapGraphTest& t, int x, int fromY) {
    int y = fromY;
    while (t.at(x, y - 1) == kDark) --y;
    return y;
}

struct Placement {
    const char* what;
    CRect rect;
    int originX;      // the stem's left column at time 0
    int originY;      // the stem's foot with the base line at the bottom
    int topAtHalf;    // the stem's top pixel at value 0.5
    int markerAtOne;  // the stem's left column at time 1
    int middleBase;   // the foot with the base line in the middle
};

void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.what;
}

class TapPlacement : public TapGraphTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(TapPlacement, ScalesComeFromTheRectangle) {
    const Placement p = GetParam();
    CDelayTimeVolume* tap = addTap(1, false, p.rect);

    // As built: time 0, value 0, base line three pixels above the bottom edge, tap off.
    EXPECT_EQ(at(p.originX, p.originY), kDark) << p.what;
    EXPECT_EQ(at(p.originX, p.originY - 1), kDark) << p.what;
    EXPECT_EQ(at(p.originX, p.originY - 2), kPaper) << p.what;
    EXPECT_EQ(at(p.originX, p.originY + 1), kPaper) << p.what;
    EXPECT_EQ(at(p.originX + 4, p.originY - 1), kLight) << p.what << ": the box of a tap that is off";

    tap->setVolume(0.5f);
    EXPECT_EQ(topOfDarkRun(*this, p.originX, p.originY), p.topAtHalf) << p.what;

    tap->setDelayTime(1.0f);
    EXPECT_EQ(at(p.markerAtOne, p.originY), kDark) << p.what;
    EXPECT_EQ(at(p.markerAtOne - 1, p.originY), kPaper) << p.what;

    // Middle base line: value 0.5 sits on it, so the stem is its two pixels there.
    tap->setBipolar(false);
    tap->setVolume(0.5f);
    EXPECT_EQ(at(p.markerAtOne, p.middleBase), kDark) << p.what;
    EXPECT_EQ(at(p.markerAtOne, p.middleBase - 1), kDark) << p.what;
    EXPECT_EQ(at(p.markerAtOne, p.middleBase - 2), kPaper) << p.what;
    EXPECT_EQ(at(p.markerAtOne, p.middleBase + 1), kPaper) << p.what;
}

INSTANTIATE_TEST_SUITE_P(Rectangles, TapPlacement,
                         ::testing::Values(
                             // 306 x 73: a value scale of 70 pixels up from y 110, a time scale of 293 from x 225.
                             Placement{"the editor's graph", CRect(225, 40, 531, 113), 225, 110, 74, 518, 75},
                             // 120 x 50: 47 pixels up from 52, 107 across from 10.
                             Placement{"a smaller rectangle", CRect(10, 5, 130, 55), 10, 52, 28, 117, 29}));

// Delay times: held within 0..1 and rounded half up to a column; NaN counts as 0.
TEST_F(TapGraphTest, DelayTimeIsHeldInRangeAndRoundedHalfUp) {
    CDelayTimeVolume* tap = addTap(2);
    const struct {
        float time;
        int column;
    } cases[] = {
        {0.5f, 225 + 147},  // 146.5 rounds up
        {1.0f, 225 + 293},  // the right end of the scale
        {1.7f, 225 + 293},  // beyond the zoomed range: at the right edge
        {0.0f, 225},        //
        {-0.3f, 225},       //
        {kNaN, 225},        //
        {0.25f, 225 + 73},  // 73.25
        {0.0017f, 225},     // 0.498 of a pixel
        {0.0018f, 226},     // 0.527 of a pixel
    };
    for (const auto& c : cases) {
        tap->setDelayTime(c.time);
        const std::vector<int> dark = darkInRow(110, 225, 530);
        ASSERT_FALSE(dark.empty()) << c.time;
        EXPECT_EQ(dark.front(), c.column) << c.time;
    }
}

// Values: held within 0..1 and truncated to a pixel; nothing leaves the view at full value.
TEST_F(TapGraphTest, VolumeIsHeldInRangeAndTruncated) {
    CDelayTimeVolume* tap = addTap(3);
    const struct {
        float volume;
        int top;
    } cases[] = {
        {0.5f, 74},    // 35 pixels up, then the stem reaches one further
        {0.25f, 92},   // 17.5 is cut to 17
        {0.99f, 40},   // 69.3 is cut to 69
        {1.0f, 40},    // the stem's tip at 39 would lie above the view
        {1.5f, 40},    //
        {0.0f, 109},   //
        {-2.0f, 109},  //
        {kNaN, 109},   //
    };
    for (const auto& c : cases) {
        tap->setVolume(c.volume);
        EXPECT_EQ(topOfDarkRun(*this, 225, 110), c.top) << c.volume;
        EXPECT_EQ(at(225, 39), kPaper) << c.volume;
    }
}

// A setter asks for a redraw exactly when what the tap draws changes, so an idle that sets the same
// values again draws nothing.
TEST_F(TapGraphTest, ASetterAsksForARedrawOnlyWhenTheTapLooksDifferent) {
    CDelayTimeVolume* tap = addTap(8, true);
    const struct {
        const char* what;
        std::function<void(CDelayTimeVolume&)> set;
        bool dirty;
    } cases[] = {
        {"delay time", [](CDelayTimeVolume& t) { t.setDelayTime(0.3f); }, true},
        {"the same delay time", [](CDelayTimeVolume& t) { t.setDelayTime(0.3f); }, false},
        {"a delay time on the same pixel", [](CDelayTimeVolume& t) { t.setDelayTime(0.3001f); }, false},
        {"volume", [](CDelayTimeVolume& t) { t.setVolume(0.3f); }, true},
        {"the same volume", [](CDelayTimeVolume& t) { t.setVolume(0.3f); }, false},
        {"tap on", [](CDelayTimeVolume& t) { t.setTapOn(1.0f); }, true},
        {"the same tap on", [](CDelayTimeVolume& t) { t.setTapOn(1.0f); }, false},
        {"another on value", [](CDelayTimeVolume& t) { t.setTapOn(0.5f); }, false},
        {"feedback send", [](CDelayTimeVolume& t) { t.setFeedbackSend(0.5f); }, true},
        {"another send", [](CDelayTimeVolume& t) { t.setFeedbackSend(0.7f); }, false},
        {"no send", [](CDelayTimeVolume& t) { t.setFeedbackSend(0.0f); }, true},
        {"graph mode", [](CDelayTimeVolume& t) { t.setGraphMode(2); }, true},
        {"the same graph mode", [](CDelayTimeVolume& t) { t.setGraphMode(2); }, false},
        {"base line", [](CDelayTimeVolume& t) { t.setBipolar(false); }, true},
        {"the same base line", [](CDelayTimeVolume& t) { t.setBipolar(false); }, false},
        {"zoom", [](CDelayTimeVolume& t) { t.setZoom(9); }, true},
        {"the same zoom", [](CDelayTimeVolume& t) { t.setZoom(9); }, false},
    };
    for (const auto& c : cases) {
        frame->redrawInvalid();
        ASSERT_FALSE(tap->isDirty()) << c.what;
        c.set(*tap);
        EXPECT_EQ(tap->isDirty(), c.dirty) << c.what;
    }
    EXPECT_EQ(tap->getValue(), 0.0f) << "the control's own value never moves";
}

TEST_F(TapGraphTest, NewBaseLineShowsAtTheNextRedraw) {
    CDelayTimeVolume* tap = addTap(4);
    EXPECT_EQ(at(230, 110), kDark);  // the box's foot on the bottom base line
    tap->setBipolar(false);
    EXPECT_EQ(at(230, 75), kDark);
    EXPECT_EQ(at(230, 110), kPaper);
}

TEST_F(TapGraphTest, ClassIdentity) {
    CDelayTimeVolume* tap = addTap(1);
    for (const char* name : {"CDelayTimeVolume", "CControl", "CView"}) EXPECT_TRUE(tap->isTypeOf(name)) << name;
    for (const char* name : {"CFrame", "CMovieBitmap", "CDelayTime", ""}) EXPECT_FALSE(tap->isTypeOf(name)) << name;
    EXPECT_FALSE(tap->isTypeOf(nullptr));
}

// A copy draws what its original drew, where the original drew it, even after the copy is moved,
// and keeps the strip alive on its own reference.
TEST_F(TapGraphTest, CopyKeepsEveryPositionAndItsOwnStrip) {
    CDelayTimeVolume* original = addTap(5, true);
    original->setGraphMode(3);
    original->setBipolar(false);
    original->setZoom(13);
    original->setDelayTime(0.4f);
    original->setVolume(0.8f);
    original->setTapOn(1.0f);
    original->setFeedbackSend(1.0f);
    const std::vector<CColor> drawn = block(kGraphRect);

    CView* copied = original->newCopy();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->isTypeOf("CDelayTimeVolume"));
    frame->removeView(original);  // the original and its reference to the strip go
    frame->addView(copied);
    EXPECT_EQ(block(kGraphRect), drawn);

    // Moved 60 pixels left and widened: the stem stays at the original's column (225 + 117).
    copied->setViewSize(CRect(165, 40, 531, 113));
    EXPECT_EQ(at(342, 60), kDark);
    EXPECT_EQ(at(343, 60), kLight) << "hollow middle";
    EXPECT_EQ(at(344, 60), kDark);
}

TEST_F(TapGraphTest, MouseAndWheelReachOnlyTheToolkitDefaults) {
    CDelayTimeVolume* tap = addTap(6);
    CPoint inside(300, 80);
    EXPECT_EQ(tap->onMouseDown(inside, kLButton), kMouseEventNotImplemented);
    EXPECT_EQ(tap->onMouseUp(inside, kLButton), kMouseEventNotImplemented);
    EXPECT_EQ(tap->onMouseMoved(inside, 0), kMouseEventNotImplemented);
    EXPECT_FALSE(tap->onWheel(inside, 1.0f, 0));
    for (int32_t buttons : std::initializer_list<int32_t>{kLButton, kRButton, kLButton | kShift, kLButton | kControl,
                                                          kLButton | kDoubleClick}) {
        CPoint p = inside;
        frame->platformOnMouseMoved(p, 0);
        frame->platformOnMouseDown(p, buttons);
        frame->platformOnMouseMoved(p, buttons);
        frame->platformOnMouseUp(p, buttons);
        frame->platformOnMouseWheel(p, kMouseWheelAxisY, 1.0f, buttons);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tap->getValue(), 0.0f);
}

}  // namespace
}  // namespace tapgraphtest
