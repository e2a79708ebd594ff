// The frame as a real X11 child window (under Xvfb): it shows its picture in the host's window,
// answers synthetic clicks, key presses and wheel turns with what its views promise, tells their
// handlers what each event held however late its idle reads it, survives a host window id that does
// not exist, and leaves no window behind when closed.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <vector>

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdraw_context.h"
#include "tests/platform_gui/gui_fixture.h"
#include "tests/platform_gui/x11_fixture.h"

namespace {

using namespace guitest;

// A control that reports a click inside an edit gesture, as the toolkit's buttons do.
class ClickControl : public CControl {
public:
    using CControl::CControl;
    CMouseEventResult onMouseDown(CPoint&, const CButtonState& buttons) override {
        if (!(buttons & kLButton)) return kMouseEventNotHandled;
        beginEdit();
        value = 1.0f;
        valueChanged();
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    void draw(CDrawContext* context) override {
        context->setFillColor(kRedCColor);
        context->drawRect(size, kDrawFilled);
        setDirty(false);
    }
};

struct X11WindowTest : ::testing::Test {
    HostWindow host{200, 150};
    EventLog log;
    LoggingListener listener{log};
    LoggingEditor editor{log};
    CFrame* frame = new CFrame(CRect(0, 0, 200, 150), host.handle(), &editor);

    void SetUp() override { ASSERT_NE(host.display(), nullptr) << "the display went away"; }
    ~X11WindowTest() override {
        if (frame) frame->close();
    }
    bool logged(const std::string& line) {
        return idleUntil(frame, [&] { return std::find(log.begin(), log.end(), line) != log.end(); });
    }
};

TEST_F(X11WindowTest, OpensAsAChildOfTheHostWindowAndShowsItsPicture) {
    ASSERT_FALSE(frame->isHeadless());
    EXPECT_NE(frame->getSystemWindow(), nullptr);
    EXPECT_EQ(host.childCount(), 1);
    TestBitmaps bitmaps;
    auto* background = new CBitmap(kBackgroundId);
    frame->setBackgroundColor(kWhiteCColor);
    frame->setBackground(background);
    background->forget();
    frame->addView(new ClickControl(CRect(100, 100, 120, 120), &listener, 5));
    EXPECT_TRUE(idleUntil(frame, [&] { return host.screenPixel(110, 110) == kRedCColor; }));
    EXPECT_EQ(host.screenPixel(10, 10), kBackgroundGrey);
    EXPECT_EQ(host.screenPixel(150, 20), kWhiteCColor);
}

TEST_F(X11WindowTest, SyntheticClickReachesTheControlUnderTheMouse) {
    frame->addView(new ClickControl(CRect(20, 20, 60, 60), &listener, 12));
    settle(frame);  // let the window map
    log.clear();
    host.click(30, 40);
    ASSERT_TRUE(logged("listener end 12"));
    EXPECT_EQ(log, (EventLog{"listener begin 12", "editor begin 12", "listener changed 12 1", "editor end 12",
                             "listener end 12"}));
    // Outside every control: nothing answers.
    log.clear();
    host.click(150, 120);
    settle(frame);
    EXPECT_TRUE(log.empty());
}

TEST_F(X11WindowTest, DragsHoverWheelAndKeysArriveAsFrameEvents) {
    auto* view = new LoggingView(CRect(10, 10, 90, 90), "view", log);
    view->setWantsFocus(true);
    frame->addView(view);
    settle(frame);
    host.moveTo(20, 20);
    ASSERT_TRUE(logged("view entered"));
    host.press(1);
    ASSERT_TRUE(logged("view down 2"));
    host.moveTo(150, 120);  // dragged outside: the press stays captured
    ASSERT_TRUE(logged("view moved 150,120"));
    host.release(1);
    ASSERT_TRUE(logged("view up"));
    ASSERT_TRUE(logged("view exited"));

    host.moveTo(30, 30);
    host.press(4);  // wheel up
    host.release(4);
    ASSERT_TRUE(logged("view wheel 1"));
    frame->focusPlatformWindow();
    host.key(XK_Up);
    ASSERT_TRUE(logged("view key 12"));

    // A double click reports the double-click bit on its second press.
    log.clear();
    host.click(30, 30);
    host.click(30, 30);
    ASSERT_TRUE(logged("view down 1026"));
}

TEST_F(X11WindowTest, MouseLocationComesFromTheServer) {
    settle(frame);
    host.moveTo(77, 66);
    CPoint where;
    ASSERT_TRUE(frame->getCurrentMouseLocation(where));
    EXPECT_EQ(where, CPoint(77, 66));
    host.press(1);
    EXPECT_EQ(static_cast<int32_t>(frame->getCurrentMouseButtons()) & kLButton, kLButton);
    host.release(1);
}

// Reports its press, its release and wheel turns to its listener, which asks the frame what is held.
class ReportingControl : public CControl {
public:
    using CControl::CControl;
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override {
        valueChanged();
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override {
        valueChanged();
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint&, const float&, const CButtonState&) override {
        valueChanged();
        return true;
    }
    void draw(CDrawContext*) override { setDirty(false); }
};

class HeldButtonsListener : public CControlListener {
public:
    void valueChanged(CControl* control) override {
        // A quick second press of one button carries the double-click mark, which is not held.
        seen.push_back(int32_t(control->getFrame()->getCurrentMouseButtons()) & ~kDoubleClick);
    }
    std::vector<int32_t> seen;
};

// The window's events are read at the frame's idle, by which time a short click (a touchpad's tap)
// may be over and its modifiers let go: the pointer then holds nothing. A handler still sees what the
// event held; between events the frame asks the pointer.
TEST_F(X11WindowTest, HandlersSeeTheButtonsAndModifiersOfTheirEventNotThePointersNow) {
    HeldButtonsListener held;
    frame->addView(new ReportingControl(CRect(20, 20, 60, 60), &held, 7));
    settle(frame);
    host.moveTo(40, 40);
    settle(frame);
    struct Case {
        const char* name;
        std::vector<unsigned long> keys;  // held across the click
        unsigned int button;
        std::vector<int32_t> seen;  // by the press's handler, then the release's
    };
    const Case cases[] = {
        {"a right click", {}, 3, {kRButton, 0}},
        {"a left click with shift", {XK_Shift_L}, 1, {kLButton | kShift, kShift}},
        {"a right click with control and alt", {XK_Control_L, XK_Alt_L}, 3,
         {kRButton | kControl | kAlt, kControl | kAlt}},
        {"a wheel turn with shift", {XK_Shift_L}, 4, {kShift}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        held.seen.clear();
        // Pressed and let go, keys too, before the frame's idle reads any of it.
        for (unsigned long key : c.keys) host.pressKey(key);
        host.press(c.button);
        host.release(c.button);
        for (auto key = c.keys.rbegin(); key != c.keys.rend(); ++key) host.releaseKey(*key);
        ASSERT_TRUE(idleUntil(frame, [&] { return held.seen.size() >= c.seen.size(); }));
        settle(frame);
        EXPECT_EQ(held.seen, c.seen);
        // Between events: the pointer, which holds nothing now, not the last event's modifiers.
        EXPECT_EQ(static_cast<int32_t>(frame->getCurrentMouseButtons()), 0);
    }
}

TEST_F(X11WindowTest, ClosingRemovesTheChildWindow) {
    frame->close();
    frame = nullptr;
    XSync(host.display(), False);
    EXPECT_EQ(host.childCount(), 0);
}

TEST(X11WindowErrors, AWindowIdThatDoesNotExistLeavesTheFrameHeadless) {
    // An id no client created; the X error it causes must not end the process.
    CFrame* frame = new CFrame(CRect(0, 0, 50, 50), reinterpret_cast<void*>(uintptr_t{0x3FFFFFF}), nullptr);
    EXPECT_TRUE(frame->isHeadless());
    EXPECT_EQ(frame->getSystemWindow(), nullptr);
    frame->idle();
    frame->close();
}

}  // namespace
