// The stock-control frame as a child of a plain X11 window under Xvfb, worked with XTest: each
// control answers clicks, drags, wheel turns and typing with the listener calls it promises; the
// option menu's real pop-up window is picked from with a click.
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <thread>

#include "platform/gui/ccontrol.h"
#include "platform/gui/ctext_edit.h"
#include "platform/gui/text_box.h"
#include "tests/platform_gui/showcase.h"
#include "tests/platform_gui/x11_fixture.h"

namespace {

using namespace guitest;

struct X11ControlsTest : ::testing::Test {
    ShowcaseBitmaps bitmaps;
    HostWindow host{Showcase::kWidth, Showcase::kHeight};
    EventLog log;
    LoggingListener listener{log};
    LoggingEditor editor{log};
    Showcase showcase{host.handle(), listener, &editor};

    void SetUp() override {
        ASSERT_NE(host.display(), nullptr);
        ASSERT_FALSE(showcase.frame()->isHeadless());
        settle(showcase.frame());
        log.clear();
    }
    CPoint centre(int32_t tag) const {
        const CRect r = showcase.cell(tag);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    bool logged(const std::string& line) {
        return idleUntil(showcase.frame(), [&] { return std::find(log.begin(), log.end(), line) != log.end(); });
    }
    // The listener's value reports, in order, for one tag.
    std::vector<std::string> changes(int32_t tag) const {
        std::vector<std::string> found;
        const std::string prefix = "listener changed " + std::to_string(tag) + " ";
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
        return found;
    }
};

TEST_F(X11ControlsTest, ButtonsAndSwitchesAnswerClicksAndDrags) {
    const CPoint onOff = centre(kOnOffTag);
    host.click(static_cast<int>(onOff.x), static_cast<int>(onOff.y));
    ASSERT_TRUE(logged("listener end " + std::to_string(kOnOffTag)));
    EXPECT_EQ(changes(kOnOffTag), (std::vector<std::string>{"1"}));

    const CPoint kick = centre(kKickTag);
    host.click(static_cast<int>(kick.x), static_cast<int>(kick.y));
    ASSERT_TRUE(logged("listener end " + std::to_string(kKickTag)));
    EXPECT_EQ(changes(kKickTag), (std::vector<std::string>{"1", "0"}));

    // Drag down the vertical switch through its three slices.
    const CRect vertical = showcase.cell(kVerticalTag);
    const int x = static_cast<int>(vertical.left) + 20;
    host.moveTo(x, static_cast<int>(vertical.top) + 2);
    host.press(1);
    ASSERT_TRUE(logged("listener begin " + std::to_string(kVerticalTag)));
    host.moveTo(x, static_cast<int>(vertical.top) + 20);
    ASSERT_TRUE(logged("listener changed " + std::to_string(kVerticalTag) + " 0.5"));
    host.moveTo(x, static_cast<int>(vertical.bottom) + 30);
    ASSERT_TRUE(logged("listener changed " + std::to_string(kVerticalTag) + " 1"));
    host.release(1);
    ASSERT_TRUE(logged("listener end " + std::to_string(kVerticalTag)));

    const CRect rocker = showcase.cell(kRockerTag);
    host.click(static_cast<int>(rocker.left) + 5, static_cast<int>(rocker.top) + 20);
    ASSERT_TRUE(logged("listener end " + std::to_string(kRockerTag)));
    EXPECT_EQ(changes(kRockerTag), (std::vector<std::string>{"-1", "0"}));
}

TEST_F(X11ControlsTest, KnobsTurnWithTheWheelAndTheDrag) {
    const CPoint knob = centre(kKnobTag);
    host.moveTo(static_cast<int>(knob.x), static_cast<int>(knob.y));
    host.press(4);
    host.release(4);
    ASSERT_TRUE(logged("listener changed " + std::to_string(kKnobTag) + " 0.1"));
    host.press(1);
    // 40 pixels to the right (the screen ends above the frame): a fifth of the range.
    host.moveTo(static_cast<int>(knob.x) + 40, static_cast<int>(knob.y));
    host.release(1);
    ASSERT_TRUE(logged("listener end " + std::to_string(kKnobTag)));
    EXPECT_NEAR(showcase.control(kKnobTag)->getValue(), 0.3f, 1e-5);
}

// Escape leaves the box open with what was typed; Return commits it.
TEST_F(X11ControlsTest, TypingIntoTheTextEditKeepsItOnEscapeAndCommitsOnReturn) {
    const CPoint field = centre(kTextEditTag);
    host.click(static_cast<int>(field.x), static_cast<int>(field.y));
    CFrame* frame = showcase.frame();
    ASSERT_TRUE(idleUntil(frame, [&] { return frame->getActiveTextBox() != nullptr; }));
    for (unsigned long key : {XK_d, XK_u, XK_b, XK_Escape}) host.key(key);
    settle(frame);
    ASSERT_NE(frame->getActiveTextBox(), nullptr);
    EXPECT_EQ(frame->getActiveTextBox()->text(), "dub");
    EXPECT_TRUE(changes(kTextEditTag).empty());
    host.key(XK_Return);
    ASSERT_TRUE(logged("listener end " + std::to_string(kTextEditTag)));
    EXPECT_STREQ(static_cast<CTextEdit*>(showcase.control(kTextEditTag))->getText(), "dub");
}

TEST_F(X11ControlsTest, TheOptionMenuPopsUpAWindowToPickFrom) {
    const CRect menu = showcase.cell(kMenuTag);
    // The pop-up holds the GUI thread while it is open; the user's second click comes from
    // another thread, on the third entry (16-pixel rows under the menu).
    std::atomic<bool> picked{false};
    std::thread user([&] {
        Display* display = XOpenDisplay(nullptr);
        const Window root = DefaultRootWindow(display);
        auto windows = [&] {
            Window r, p, *children = nullptr;
            unsigned int count = 0;
            XQueryTree(display, root, &r, &p, &children, &count);
            if (children) XFree(children);
            return count;
        };
        const unsigned int before = windows();
        for (int i = 0; i < 400 && windows() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int rootX = 0, rootY = 0;
        Window child;
        XTranslateCoordinates(display, host.window(), root, static_cast<int>(menu.left) + 30,
                              static_cast<int>(menu.bottom) + 2 * 16 + 8, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        XCloseDisplay(display);
        picked = true;
    });
    host.click(static_cast<int>(menu.left) + 10, static_cast<int>(menu.top) + 10);
    const bool reported = logged("listener changed " + std::to_string(kMenuTag) + " 2");
    user.join();
    EXPECT_TRUE(picked);
    EXPECT_TRUE(reported);
}

}  // namespace
