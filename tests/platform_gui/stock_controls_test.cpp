// The stock controls against a logging listener and editor: what each mouse, wheel and key
// sequence reports and in which order, and which picture of its bitmap each draws.
#include <gtest/gtest.h>

#include "platform/gui/cbitmap.h"
#include "platform/gui/cbuttons.h"
#include "platform/gui/cdraw_context.h"
#include "platform/gui/cknob.h"
#include "platform/gui/cswitches.h"
#include "platform/gui/platform_surface.h"
#include "platform/gui/timer_service.h"
#include "tests/platform_gui/gui_fixture.h"

namespace {

using namespace guitest;

// Members are built in declaration order. The test bitmaps and the manual clock therefore exist
// before the frame and strip are made, and they outlive the destructor body.
struct StockControlTest : ::testing::Test {
    TestBitmaps bitmaps;
    // Starts the manual clock at 1000, and tests move it by hand. The rocker test below relies on
    // this to reach its tick exactly.
    ScopedManualClock time{1000};
    EventLog log;
    LoggingListener listener{log};
    LoggingEditor editor{log};
    CFrame* frame = makeHeadlessFrame(&editor, 100, 100);
    CBitmap* strip = new CBitmap(kStripId);  // two 4 x 4 pictures: red, blue

    // Closes the frame first, then drops the fixture's own reference to strip.
    ~StockControlTest() override {
        frame->close();
        strip->forget();
    }
    template <typename Control>
    Control* add(Control* control) {
        // Paints once and empties the log, so that adding and the first draw leave nothing behind
        // for a test's expectations or for shown().
        frame->addView(control);
        frame->redrawInvalid();
        log.clear();
        return control;
    }
    CMouseEventResult down(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        return frame->platformOnMouseDown(p, buttons);
    }
    void move(CCoord x, CCoord y, int32_t buttons = kLButton) {
        CPoint p(x, y);
        frame->platformOnMouseMoved(p, buttons);
    }
    void up(CCoord x, CCoord y) {
        CPoint p(x, y);
        frame->platformOnMouseUp(p, kLButton);
    }
    // Pending invalid areas are painted first, so a value set just before shows in the pixel read.
    CColor shown(int x, int y) {
        frame->redrawInvalid();
        return frame->getPicture()->pixel(x, y);
    }
    // A gesture of the control with the given tag that reports these values, as the log shows it.
    static EventLog gesture(int tag, std::initializer_list<const char*> values) {
        // Builds the nested order the log must show for one edit: listener begin, editor begin,
        // one changed line per value, then editor end and listener end. For example, gesture(4,
        // {"0.5"}) gives five lines.
        const std::string t = std::to_string(tag);
        EventLog expected{"listener begin " + t, "editor begin " + t};
        for (const char* v : values) expected.push_back("listener changed " + t + " " + v);
        expected.push_back("editor end " + t);
        expected.push_back("listener end " + t);
        return expected;
    }
};

// The expected values show the steps: a wheel notch or an arrow key moves by 0.1, and Shift moves
// by 0.01. Traced: 0.5 to 0.6, then 0.59, then 0.69, then 0.68. Four notches from 0.68 would reach
// 1.08, so the value clamps at 1.0.
TEST_F(StockControlTest, KnobWheelAndArrowKeysStepByTheWheelIncrement) {
    auto* knob = add(new CKnob(CRect(0, 0, 20, 20), &listener, 3, nullptr, nullptr));
    knob->setValue(0.5f);
    knob->setDirty(false);
    struct Case {
        const char* what;
        std::function<void()> act;
        float expected;
    };
    const Case cases[] = {
        {"wheel up", [&] { frame->platformOnMouseWheel(CPoint(5, 5), kMouseWheelAxisY, 1.0f, 0); }, 0.6f},
        {"wheel down, fine", [&] { frame->platformOnMouseWheel(CPoint(5, 5), kMouseWheelAxisY, -1.0f, kShift); },
         0.59f},
        {"key up",
         [&] {
             VstKeyCode k{0, VKEY_UP, 0};
             knob->onKeyDown(k);
         },
         0.69f},
        {"key left, fine",
         [&] {
             VstKeyCode k{0, VKEY_LEFT, MODIFIER_SHIFT};
             knob->onKeyDown(k);
         },
         0.68f},
        {"four wheel turns clamp at the top",
         [&] { frame->platformOnMouseWheel(CPoint(5, 5), kMouseWheelAxisY, 4.0f, 0); }, 1.0f},
    };
    for (const Case& c : cases) {
        log.clear();
        c.act();
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-5) << c.what;
        // Each act is one whole edit, so the log holds exactly five lines.
        EXPECT_EQ(log.size(), 5u) << c.what;  // begin, begin, changed, end, end
        knob->setDirty(false);
    }
    // At the top already: no report. Other keys and a disabled mouse are not taken.
    log.clear();
    // The value is already 1.0, so it cannot change and nothing is reported.
    frame->platformOnMouseWheel(CPoint(5, 5), kMouseWheelAxisY, 1.0f, 0);
    EXPECT_TRUE(log.empty());
    VstKeyCode other{'a', 0, 0};
    EXPECT_EQ(knob->onKeyDown(other), kKeyNotHandled);
    knob->setMouseEnabled(false);
    // With the mouse disabled, the wheel is refused and onWheel returns false.
    EXPECT_FALSE(knob->onWheel(CPoint(5, 5), 1.0f, 0));
}

TEST_F(StockControlTest, KnobDragReportsInsideOneEditAndResetsOnLeftControl) {
    auto* knob = add(new CKnob(CRect(0, 0, 20, 20), &listener, 4, nullptr, nullptr));
    knob->setValue(0.5f);
    knob->setDirty(false);
    down(10, 10);
    // Moving 40 pixels up takes the value from 0.5 to 0.7, which is 0.2 per 40 pixels.
    move(10, -30);  // 40 pixels up
    up(10, -30);
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log.front(), "listener begin 4");
    EXPECT_EQ(log.back(), "listener end 4");
    EXPECT_NEAR(knob->getValue(), 0.7f, 1e-5);
    log.clear();
    // Left click with Control sets the default value, 0.5, and closes its edit straight away, so
    // the control asks for no move or up events.
    EXPECT_EQ(down(10, 10, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(knob->getValue(), 0.5f);
    EXPECT_EQ(log, gesture(4, {"0.5"}));
}

TEST_F(StockControlTest, StripPicturesFollowTheValue) {
    struct Case {
        float value;
        CColor colour;
    };
    // Two pictures: the lower from a normalised 0.5 up.
    const Case cases[] = {{0.0f, kStripTop}, {0.49f, kStripTop}, {0.5f, kStripBottom}, {1.0f, kStripBottom}};
    auto* knob = add(new CAnimKnob(CRect(0, 0, 4, 4), &listener, 1, 2, 4, strip));
    auto* movie = add(new CMovieBitmap(CRect(10, 0, 14, 4), &listener, 2, 2, 4, strip));
    auto* vswitch = add(new CVerticalSwitch(CRect(20, 0, 24, 4), &listener, 5, 2, 4, 2, strip, CPoint(0, 0)));
    for (const Case& c : cases) {
        // The three strip-based kinds share one value-to-picture rule, so each is checked with the
        // same cases.
        for (CControl* control : std::initializer_list<CControl*>{knob, movie, vswitch}) {
            control->setValue(c.value);
            // One pixel in from the control's left edge, on row 1, inside its 4 x 4 picture.
            EXPECT_EQ(shown(static_cast<int>(control->getViewSize().left) + 1, 1), c.colour)
                << control->getTag() << " at " << c.value;
        }
    }
    // The picture index rule itself, with the digit strips' 100 pictures.
    EXPECT_EQ(IMultiBitmapControl::pictureFor(0.3f, 0, 1, 100), 30);
    EXPECT_EQ(IMultiBitmapControl::pictureFor(0.07f, 0, 1, 100), 7);
    // A value above the maximum clamps to the last picture, 99.
    EXPECT_EQ(IMultiBitmapControl::pictureFor(2.0f, 0, 1, 100), 99);
    EXPECT_EQ(IMultiBitmapControl::pictureFor(0.5f, 1, 1, 100), 0);  // empty range
    // The movie bitmap takes no clicks.
    EXPECT_NE(down(11, 1), kMouseEventHandled);
    EXPECT_TRUE(log.empty());
}

TEST_F(StockControlTest, OnOffButtonTogglesAndTellsBeforeOrAfterItsIdleWork) {
    // Both buttons share one strip. With kPostListenerUpdate, the editor's idle comes after the
    // listener's edit; with kPreListenerUpdate, it comes before.
    auto* before = add(new COnOffButton(CRect(0, 0, 4, 4), &listener, 10, strip, kPostListenerUpdate));
    auto* after = add(new COnOffButton(CRect(10, 0, 14, 4), &listener, 11, strip, kPreListenerUpdate));
    // One press toggles the button, so no move or up events are wanted.
    EXPECT_EQ(down(1, 1), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(before->getValue(), 1.0f);
    EventLog expected = gesture(10, {"1"});
    expected.push_back("editor idle");
    EXPECT_EQ(log, expected);
    log.clear();
    down(11, 1);
    expected = {"editor idle"};
    for (const std::string& line : gesture(11, {"1"})) expected.push_back(line);
    EXPECT_EQ(log, expected);
    // Off shows the top half of the bitmap, on the bottom half.
    EXPECT_EQ(shown(1, 1), kStripBottom);
    down(1, 1);
    EXPECT_EQ(before->getValue(), 0.0f);
    EXPECT_EQ(shown(1, 1), kStripTop);
    log.clear();
    // A right click is not taken and reports nothing.
    EXPECT_EQ(down(1, 1, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(after->getStyle(), kPreListenerUpdate);
}

TEST_F(StockControlTest, KickButtonReportsPressAndReleaseByWhereTheReleaseHappens) {
    auto* kick = add(new CKickButton(CRect(10, 10, 14, 14), &listener, 20, 4, strip));
    struct Case {
        const char* what;
        CPoint release;
        EventLog reported;
    };
    const Case cases[] = {
        {"released inside", {12, 12}, gesture(20, {"1", "0"})},
        {"released on the right edge", {14, 12}, gesture(20, {"1", "0"})},
        {"released outside", {30, 30}, gesture(20, {"0"})},
    };
    for (const Case& c : cases) {
        log.clear();
        down(12, 12);
        EXPECT_EQ(kick->getValue(), 1.0f) << c.what;
        // While pressed, the button shows the picture 4 pixels lower in the strip.
        EXPECT_EQ(shown(11, 11), kStripBottom) << c.what;  // pressed: one picture lower
        move(c.release.x, c.release.y);
        up(c.release.x, c.release.y);
        EXPECT_EQ(log, c.reported) << c.what;
        EXPECT_EQ(kick->getValue(), 0.0f) << c.what;
        EXPECT_EQ(shown(11, 11), kStripTop) << c.what;
    }
    log.clear();
    EXPECT_EQ(down(12, 12, kRButton), kMouseEventNotHandled);
    // Return presses and releases it from the keyboard.
    VstKeyCode enter{0, VKEY_RETURN, 0};
    EXPECT_EQ(kick->onKeyDown(enter), kKeyHandled);
    // A second key down without a key up is not a new press, so the log still holds one edit.
    EXPECT_EQ(kick->onKeyDown(enter), kKeyHandled);  // auto-repeat: no second press
    EXPECT_EQ(kick->onKeyUp(enter), kKeyHandled);
    EXPECT_EQ(log, gesture(20, {"1", "0"}));
}

// The vertical switch is 30 tall with three 10-pixel slices. y = 15 is slice 1, giving 1 / 2 =
// 0.5. The horizontal switch is 40 wide from x = 20, in four slices. x = 35 is offset 15, slice 1,
// giving 1/3; x = 59 is offset 39, the last slice, giving 1.0.
TEST_F(StockControlTest, SwitchPositionFollowsTheSliceUnderTheMouse) {
    auto* vertical = add(new CVerticalSwitch(CRect(0, 0, 10, 30), &listener, 30, 3, 10, 3, strip, CPoint()));
    auto* horizontal = add(new CHorizontalSwitch(CRect(20, 0, 60, 10), &listener, 31, 4, 10, 4, strip, CPoint()));
    struct Case {
        CControl* control;
        CPoint at;
        float value;
    };
    const Case cases[] = {
        {vertical, {5, 2}, 0.0f},    {vertical, {5, 15}, 0.5f},       {vertical, {5, 29}, 1.0f},
        {horizontal, {21, 5}, 0.0f}, {horizontal, {35, 5}, 1.0f / 3}, {horizontal, {59, 5}, 1.0f},
    };
    for (const Case& c : cases) {
        // Each case starts from another value, so the click has to change it.
        c.control->setValue(c.value == 0.0f ? 1.0f : 0.0f);
        c.control->setDirty(false);
        down(c.at.x, c.at.y);
        up(c.at.x, c.at.y);
        EXPECT_NEAR(c.control->getValue(), c.value, 1e-6) << c.control->getTag() << " at " << c.at.x << "," << c.at.y;
    }
    // A drag past the end stays on the last position; each change is told once.
    vertical->setValue(0.0f);
    vertical->setDirty(false);
    log.clear();
    down(5, 2);
    // y = 15 and y = 16 are in the same slice, so 0.5 is reported once. y = 80 is past the end, so
    // the value holds at 1. The press at y = 2 leaves the value at 0, so nothing is reported for
    // it.
    move(5, 15);
    move(5, 16);
    move(5, 80);
    up(5, 80);
    EXPECT_EQ(log, gesture(30, {"0.5", "1"}));
    // Left + control: the default, and the edit ends at once.
    vertical->setDefaultValue(0.5f);
    log.clear();
    // Control-click gives the default, 0.5, and closes the edit at once.
    EXPECT_EQ(down(5, 2, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(log, gesture(30, {"0.5"}));
    EXPECT_EQ(down(5, 2, kRButton), kMouseEventNotHandled);
}

TEST_F(StockControlTest, RockerSpringsBackToTheMiddle) {
    // The rocker's range is -1 to 1. Pressing the left half gives -1 and the right half gives 1,
    // and the release sets 0.
    auto* rocker = add(new CRockerSwitch(CRect(0, 0, 20, 10), &listener, 40, 4, strip));
    EXPECT_EQ(rocker->getMin(), -1.0f);
    down(2, 5);
    EXPECT_EQ(rocker->getValue(), -1.0f);
    up(2, 5);
    EXPECT_EQ(log, gesture(40, {"-1", "0"}));
    log.clear();
    down(15, 5);
    up(15, 5);
    EXPECT_EQ(log, gesture(40, {"1", "0"}));

    // A wheel push holds the edit open until the timer's tick.
    log.clear();
    // A wheel push sets -1 and leaves the edit open until a timer tick. After 99 clock units
    // nothing has happened; at 100 the value returns to 0 and the edit closes.
    frame->platformOnMouseWheel(CPoint(5, 5), kMouseWheelAxisY, -1.0f, 0);
    EXPECT_EQ(rocker->getValue(), -1.0f);
    EXPECT_EQ(log.size(), 3u);  // begin, begin, changed: no end yet
    time.clock.advance(99);
    frame->idle();
    EXPECT_EQ(rocker->getValue(), -1.0f);
    time.clock.advance(1);
    frame->idle();
    EXPECT_EQ(rocker->getValue(), 0.0f);
    EXPECT_EQ(log, gesture(40, {"-1", "0"}));
    // The timer stops once it has fired.
    EXPECT_EQ(tapestrine::gui::TimerService::instance().runningCount(), 0u);

    // Destroyed with a tick pending: the tick never comes.
    frame->platformOnMouseWheel(CPoint(5, 5), kMouseWheelAxisY, 1.0f, 0);
    EXPECT_EQ(tapestrine::gui::TimerService::instance().runningCount(), 1u);
    // Removing the rocker stops its pending timer, so the later 500-unit advance reports nothing.
    frame->removeView(rocker);
    EXPECT_EQ(tapestrine::gui::TimerService::instance().runningCount(), 0u);
    log.clear();
    time.clock.advance(500);
    frame->idle();
    EXPECT_TRUE(log.empty());
}

TEST_F(StockControlTest, CopiesAreIndependentObjectsOfTheSameClass) {
    // The knob takes a reference for each of its two bitmap arguments, so the count goes from the
    // fixture's 1 to 3. The copy adds two more.
    CKnob knob(CRect(0, 0, 10, 10), &listener, 3, strip, strip);
    EXPECT_EQ(strip->getNbReference(), 3);
    CView* copy = knob.newCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isTypeOf("CKnob"));
    EXPECT_EQ(strip->getNbReference(), 5);
    copy->forget();
    EXPECT_EQ(strip->getNbReference(), 3);
    // A rocker with no bitmap can be copied as well. isTypeOf reports its own class and CControl
    // but not a sibling class.
    CRockerSwitch rocker(CRect(0, 0, 10, 10), &listener, 4, 4, nullptr);
    CView* rockerCopy = rocker.newCopy();
    EXPECT_TRUE(rockerCopy->isTypeOf("CRockerSwitch"));
    EXPECT_TRUE(rockerCopy->isTypeOf("CControl"));
    EXPECT_FALSE(rockerCopy->isTypeOf("CKnob"));
    rockerCopy->forget();
}

}  // namespace
