// The preset row's buttons: which presses count and what each tells its listener (without an edit
// gesture, but for the rocker), the row of its strip each draws for normal, hover and pressed, and
// the rocker's return to the middle on its timer.
#include <gtest/gtest.h>

#include "controls/preset_row_buttons.h"
#include "platform/gui/cbitmap.h"
#include "platform/gui/timer_service.h"
#include "tests/controls/controls_fixture.h"

namespace {

using namespace controlstest;

// Resource ids the fixture serves as colour strips, one of three rows for the kick, on-off and
// save-load buttons and one of five rows for the rocker.
constexpr int32_t kThreeRows = 301;
constexpr int32_t kFiveRows = 302;

struct PresetRowTest : FrameTest {
    PresetRowTest() {
        serveColourStrips({{kThreeRows, 3}, {kFiveRows, 5}}, 4, 4);
        // Both bitmaps are made once per test here and released in the destructor, so every
        // control a test adds draws from the same two strips.
        threeRows = new CBitmap(kThreeRows);
        fiveRows = new CBitmap(kFiveRows);
    }
    ~PresetRowTest() override {
        threeRows->forget();
        fiveRows->forget();
    }
    CBitmap* threeRows;
    CBitmap* fiveRows;
    const CRect box{10, 10, 14, 14};

    // The row of the test strip shown at the control's top-left pixel.
    int shownRow() {
        // Only the box's top-left pixel is read, so a control wider than the box, like the rocker,
        // is judged by its left edge; a colour matching none of the five rows gives -1.
        const CColor c = shown(10, 10);
        for (int row = 0; row < 5; ++row) {
            if (c == kPictureColours[row]) return row;
        }
        return -1;
    }
    // Timers fire only through fireDue, so advancing the clock alone tells nothing; for example,
    // tick(99) then tick(1) reaches a 100 ms timer on the second call only.
    void tick(uint32_t ms) {
        time.clock.advance(ms);
        tapestrine::gui::TimerService::instance().fireDue();
    }
};

TEST_F(PresetRowTest, KickButtonCountsLeftPressesAndDoubleClicksAsItsModeSays) {
    struct Case {
        const char* what;
        bool doubleClickOnly;
        int32_t buttons;
        CMouseEventResult result;
        EventLog told;
    };
    // told(...) expects bare value changes with no begin or end entries. With control held, a
    // double click on a double-click-only button tells 0.5, while control with a single click on a
    // normal button still tells 1.
    const Case cases[] = {
        {"single click", false, kLButton, kMouseEventHandled, told(447, {"1"})},
        {"control+click", false, kLButton | kControl, kMouseEventHandled, told(447, {"1"})},
        {"right click is swallowed", false, kRButton, kMouseDownEventHandledButDontNeedMovedOrUpEvents, {}},
        {"single click on a double-click-only button",
         true,
         kLButton,
         kMouseDownEventHandledButDontNeedMovedOrUpEvents,
         {}},
        {"double click", true, kLButton | kDoubleClick, kMouseEventHandled, told(447, {"1"})},
        {"control+double click", true, kLButton | kDoubleClick | kControl, kMouseEventHandled, told(447, {"0.5"})},
        {"right double click", true, kRButton | kDoubleClick, kMouseDownEventHandledButDontNeedMovedOrUpEvents, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh button per case, removed at the end of the loop, so no pressed or hover state
        // carries into the next case.
        auto* button = add(new CVKKickButton(box, &listener, 447, 4, threeRows, CPoint(0, 0), c.doubleClickOnly));
        EXPECT_EQ(down(12, 12, c.buttons), c.result);
        EXPECT_EQ(button->pressed, c.result == kMouseEventHandled);
        up(12, 12);
        // The log is compared only after the release, which proves the release adds nothing to
        // what the press told.
        EXPECT_EQ(log, c.told) << "the release tells nothing";
        EXPECT_EQ(button->getValue(), 0.0f);
        EXPECT_FALSE(button->pressed);
        frame->removeView(button);
    }
}

TEST_F(PresetRowTest, KickButtonDrawsNormalHoverAndPressedRows) {
    auto* button = add(new CVKKickButton(box, &listener, 451, 4, threeRows, CPoint(0, 0), false));
    EXPECT_EQ(shownRow(), 0);
    move(12, 12);
    EXPECT_EQ(shownRow(), 1);
    down(12, 12);
    EXPECT_EQ(shownRow(), 2);
    move(40, 40, kLButton);
    EXPECT_EQ(shownRow(), 2) << "pressed wherever the mouse is until the release";
    // Clearing pressed while the button still counts as hovered makes it draw row 1; only the
    // release brings it back to row 0.
    button->pressed = false;  // the preset row shows it released before the release comes
    button->setDirty(true);
    EXPECT_EQ(shownRow(), 1);
    up(40, 40);
    EXPECT_EQ(shownRow(), 0);
    EXPECT_EQ(listener.hoveredTag, -1) << "the preset row's buttons leave hoveredTag alone";
}

TEST_F(PresetRowTest, OnOffButtonTogglesWithoutAnEditAndShowsOffHoverOn) {
    auto* hints = add(new CVKOnOffButton(box, &listener, 454, threeRows));
    hints->setValue(0.3f);
    move(12, 12);
    EXPECT_EQ(shownRow(), 0) << "only exactly 0 shows the hover row";
    // A press sets the value to one minus the old value, so 0.3 becomes 0.7 and 1 becomes 0; each
    // toggle is told with no gesture, as the final log check shows.
    EXPECT_EQ(down(12, 12), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(hints->getValue(), 0.7f);
    hints->setValue(1.0f);
    EXPECT_EQ(shownRow(), 2);
    down(12, 12);
    EXPECT_EQ(hints->getValue(), 0.0f);
    EXPECT_EQ(shownRow(), 1);
    move(40, 40);
    EXPECT_EQ(shownRow(), 0);
    // The right button is refused, so the log holds only the two left-press toggles.
    EXPECT_EQ(down(12, 12, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(log, told(454, {"0.7", "0"}));
}

// Records the row the button shows while its listener is told.
class RepaintingListener : public CNewControlListener {
public:
    explicit RepaintingListener(PresetRowTest& test) : test(test) {}
    // Marking the control dirty before sampling makes the frame repaint, so rows records what the
    // button shows while the listener is still running.
    void valueChanged(CControl* control) override {
        values.push_back(control->getValue());
        control->setDirty(true);
        rows.push_back(test.shownRow());
    }
    PresetRowTest& test;
    std::vector<float> values;
    std::vector<int> rows;
};

TEST_F(PresetRowTest, SaveLoadButtonTellsTheRightButtonAloneApart) {
    RepaintingListener dialog(*this);
    auto* load = add(new CSaveLoadButton(box, &dialog, 431, 4, threeRows, CPoint(0, 0)));
    struct Case {
        int32_t buttons;
        CMouseEventResult result;
        float told;
    };
    // A right press alone tells 0.5; adding shift, a double click or the left button makes it tell
    // 1, as a left press does. The middle button is not handled and tells nothing.
    const Case cases[] = {
        {kLButton, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1.0f},
        {kRButton, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 0.5f},
        {kRButton | kShift, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1.0f},
        {kRButton | kDoubleClick, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1.0f},
        {kLButton | kRButton, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1.0f},
        {kMButton, kMouseEventNotHandled, -1.0f},
    };
    // The mouse is moved over the button first, which is why each press is expected to end on the
    // hover row.
    move(12, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        dialog.values.clear();
        dialog.rows.clear();
        EXPECT_EQ(down(12, 12, c.buttons), c.result);
        if (c.told < 0) {
            EXPECT_TRUE(dialog.values.empty());
            continue;
        }
        EXPECT_EQ(dialog.values, std::vector<float>{c.told});
        EXPECT_EQ(dialog.rows, std::vector<int>{2}) << "shown pressed while the listener works";
        EXPECT_EQ(load->getValue(), 0.0f);
        EXPECT_EQ(shownRow(), 1) << "hovered after the press";
    }
    VstKeyCode enter{0, VKEY_RETURN, 0};
    EXPECT_EQ(load->onKeyDown(enter), kKeyNotHandled);
    EXPECT_EQ(load->onKeyUp(enter), kKeyNotHandled);
    // Without a listener, even a left press is refused.
    load->setListener(nullptr);
    EXPECT_EQ(down(12, 12), kMouseEventNotHandled);
}

struct RockerTest : PresetRowTest {
    CVKRockerSwitch* rocker = nullptr;
    // The rocker is 20 pixels wide, from x 10 to 30: presses at x 12 fall in the left half and
    // tell -1, presses at x 25 fall in the right half and tell 1.
    RockerTest() { rocker = add(new CVKRockerSwitch(CRect(10, 10, 30, 14), &listener, 430, 4, fiveRows, {0, 0}, 1)); }
};

TEST_F(RockerTest, APressTellsItsHalfAtOnceAndTheTickReturnsToTheMiddle) {
    // Both orders end the same way: the 100 ms tick tells 0 and closes the gesture whether the
    // release came first or not.
    for (const bool releaseBeforeTick : {true, false}) {
        SCOPED_TRACE(releaseBeforeTick ? "released before the tick" : "released after the tick");
        log.clear();
        EXPECT_EQ(down(12, 12), kMouseEventHandled);
        EXPECT_EQ(log, (EventLog{"listener begin 430", "editor begin 430", "listener changed 430 -1"}));
        if (releaseBeforeTick) up(12, 12);
        tick(99);
        EXPECT_EQ(log.size(), 3u) << "no tick before 100 ms";
        tick(1);
        if (!releaseBeforeTick) up(12, 12);
        EXPECT_EQ(log, gesture(430, {"-1", "0"}));
        EXPECT_EQ(rocker->getValue(), 0.0f);
        EXPECT_FALSE(rocker->isReturnPending());
    }
    log.clear();
    down(25, 12);
    tick(100);
    EXPECT_EQ(log, gesture(430, {"1", "0"}));
    log.clear();
    // A right press on the rocker is refused and starts no gesture.
    EXPECT_EQ(down(25, 12, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(log, EventLog{});
}

TEST_F(RockerTest, WheelNotchesWhileTheRockerIsPushedAreDropped) {
    // The first notch tells 1 and starts a 50 ms wait. The second notch and the opposite notch
    // before the tick are dropped, so one tick yields a single 1 then 0.
    EXPECT_TRUE(wheel(20, 12, 1.0f));
    EXPECT_TRUE(wheel(20, 12, 1.0f));
    tick(49);
    EXPECT_TRUE(wheel(20, 12, -1.0f));
    tick(1);
    EXPECT_EQ(log, gesture(430, {"1", "0"}));
    log.clear();
    EXPECT_TRUE(wheel(20, 12, -1.0f));
    tick(50);
    EXPECT_EQ(log, gesture(430, {"-1", "0"}));
    // With mouse input disabled, the rocker reports the wheel as not handled.
    rocker->setMouseEnabled(false);
    EXPECT_FALSE(rocker->onWheel(CPoint(20, 12), 1.0f, 0));
}

TEST_F(RockerTest, APressDuringTheWaitTellsAgainAndOneTickClosesOneEdit) {
    // The wheel tells 1 and starts its 50 ms wait. The press 30 ms later opens a second begin pair
    // and tells -1. The final tick tells 0 once with one end pair, and the frame then reports no
    // edit in progress.
    wheel(20, 12, 1.0f);
    tick(30);
    down(12, 12);
    up(12, 12);
    tick(49);
    EXPECT_EQ(log.size(), 6u) << "the wait began anew with the press, and kept the wheel's period";
    tick(1);
    EXPECT_EQ(log, (EventLog{"listener begin 430", "editor begin 430", "listener changed 430 1", "listener begin 430",
                             "editor begin 430", "listener changed 430 -1", "listener changed 430 0", "editor end 430",
                             "listener end 430"}));
    bool editing = true;
    frame->getEditState(editing);
    EXPECT_FALSE(editing);
}

TEST_F(RockerTest, DrawsHoverRowsPerHalfAndPressedRowsOverThem) {
    // Rows: 0 normal, 1 hovering the left half, 2 hovering the right half, 3 left half pressed, 4
    // right half pressed.
    EXPECT_EQ(shownRow(), 0);
    move(12, 12);
    EXPECT_EQ(shownRow(), 1);
    move(25, 12);
    EXPECT_EQ(shownRow(), 2);
    down(25, 12);
    EXPECT_EQ(shownRow(), 4);
    move(12, 12, kLButton);
    EXPECT_EQ(shownRow(), 4) << "a drag changes nothing";
    up(12, 12);
    move(12, 12);
    EXPECT_EQ(shownRow(), 1);
    down(12, 12);
    EXPECT_EQ(shownRow(), 3);
    up(12, 12);
    move(60, 60);
    EXPECT_EQ(shownRow(), 0);
    EXPECT_EQ(listener.hoveredTag, -1);
}

TEST_F(RockerTest, ARockerRemovedWhileItWaitsNeverTicks) {
    down(12, 12);
    up(12, 12);
    const size_t running = tapestrine::gui::TimerService::instance().runningCount();
    // Removing the rocker during its wait stops exactly one running timer, so the later tick tells
    // no 0 and the gesture stays open in the log.
    frame->removeView(rocker);
    EXPECT_EQ(tapestrine::gui::TimerService::instance().runningCount(), running - 1);
    tick(200);
    EXPECT_EQ(log, (EventLog{"listener begin 430", "editor begin 430", "listener changed 430 -1"}));
}

}  // namespace
