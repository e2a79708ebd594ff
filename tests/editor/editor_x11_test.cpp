// The editor in a real X11 window (under Xvfb): effEditOpen makes the window a child of the host's
// window at the editor's size, effEditIdle brings the picture to the screen, effEditClose takes the
// child away. Once for the editor in this process, once through the built plug-in library loaded as
// a host loads it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "controls/cnew_buttons.h"
#include "platform/gui/platform_surface.h"
#include "preset/cpreset_system_effect.h"
#include "preset/preset_row_layout.h"
#include "tests/editor/editor_window_fixture.h"
#include "tests/platform_gui/x11_fixture.h"
#include "tests/support/recording_host.h"

namespace editortest {
namespace {

using guitest::HostWindow;

// The size of the host window's first child; (0, 0) when it has none.
std::pair<int, int> childSize(HostWindow& host) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(host.display(), host.window(), &root, &parent, &children, &count);
    std::pair<int, int> size{0, 0};
    if (count > 0) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(host.display(), children[0], &attributes))
            size = {attributes.width, attributes.height};
    }
    if (children) XFree(children);
    return size;
}

void pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

using EditorX11Test = EditorTest;

TEST_F(EditorX11Test, TheWindowIsAChildOfTheHostsWindowWhileOpen) {
    HostWindow host(870, 583);
    ASSERT_NE(host.display(), nullptr);
    AEffect* e = effect->getAeffect();
    ASSERT_EQ(e->dispatcher(e, effEditOpen, 0, 0, host.handle(), 0.0f), 1);
    EXPECT_EQ(host.childCount(), 1);
    EXPECT_EQ(childSize(host), (std::pair<int, int>{870, 583}));
    EXPECT_FALSE(frame()->isHeadless());

    // The idle brings the frame's picture to the screen: the power button, a knob, the background.
    const CPoint points[] = {CPoint(74, 49), CPoint(70, 142), CPoint(5, 300), CPoint(860, 575)};
    auto onScreen = [&] {
        for (const CPoint& p : points) {
            const CColor drawn = frame()->getPicture()->pixel(int(p.x), int(p.y));
            const CColor shown = host.screenPixel(int(p.x), int(p.y));
            if (drawn.red != shown.red || drawn.green != shown.green || drawn.blue != shown.blue) return false;
        }
        return true;
    };
    bool shown = false;
    for (int i = 0; i < 200 && !shown; ++i) {
        idle();
        shown = onScreen();
        if (!shown) pause();
    }
    EXPECT_TRUE(shown);

    e->dispatcher(e, effEditClose, 0, 0, nullptr, 0.0f);
    XSync(host.display(), False);
    EXPECT_EQ(host.childCount(), 0);
    EXPECT_EQ(frame(), nullptr);
}

// A mapped override-redirect window at the root (a pop-up list), or 0 when there is none.
Window findPopup(Display* display) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// A user's click on the program menu: the press reaches the editor in one idle and opens the list,
// the release comes later, while the list is up; a click on an entry loads that program.
TEST_F(EditorX11Test, ANormalClickOpensTheProgramMenuAndAPickLoadsTheProgram) {
    HostWindow host(870, 583);
    ASSERT_NE(host.display(), nullptr);
    AEffect* e = effect->getAeffect();
    ASSERT_EQ(e->dispatcher(e, effEditOpen, 0, 0, host.handle(), 0.0f), 1);
    const CRect place = [] {
        for (const auto& entry : tapestrine::presetrow::kPresetRow)
            if (entry.kind == tapestrine::presetrow::RowControl::kMenu) return entry.place.rect();
        return CRect();
    }();
    host.moveTo(int(place.left + place.right) / 2, int(place.top + place.bottom) / 2);
    for (int i = 0; i < 20; ++i, pause()) idle();

    constexpr int kPicked = 5;  // the sixth entry of the first column
    std::atomic<bool> listSeen{false};
    host.press(1);
    std::thread user([&listSeen] {
        Display* display = XOpenDisplay(nullptr);
        Window list = 0;
        for (int i = 0; i < 400 && !list; ++i) {
            list = findPopup(display);
            if (!list) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        XTestFakeButtonEvent(display, 1, False, CurrentTime);  // the release of the opening click
        XSync(display, False);
        if (list) {
            listSeen = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            XWindowAttributes attributes;
            XGetWindowAttributes(display, list, &attributes);
            XTestFakeMotionEvent(display, DefaultScreen(display), attributes.x + 30, attributes.y + 16 * kPicked + 8,
                                 CurrentTime);
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XSync(display, False);
            // Should the pick have missed, the list must not stay up.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (findPopup(display)) {
                const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
                XTestFakeKeyEvent(display, escape, True, CurrentTime);
                XTestFakeKeyEvent(display, escape, False, CurrentTime);
                XSync(display, False);
            }
        }
        XCloseDisplay(display);
    });
    // The idle that reads the press runs the list until it closes.
    for (int i = 0; i < 50 && effect->getCurrentPresetIndex() != kPicked; ++i, pause()) idle();
    user.join();
    EXPECT_TRUE(listSeen);
    EXPECT_EQ(effect->getCurrentPresetIndex(), kPicked);
    e->dispatcher(e, effEditClose, 0, 0, nullptr, 0.0f);
}

// Real pointer input from outside: drags whose press no control took (the background, a column
// header) cross the controls of a column and change nothing, calling the host for nothing.
TEST_F(EditorX11Test, DragsFromTheBackgroundOrAHeaderChangeNothing) {
    HostWindow window(870, 583);
    ASSERT_NE(window.display(), nullptr);
    AEffect* e = effect->getAeffect();
    ASSERT_EQ(e->dispatcher(e, effEditOpen, 0, 0, window.handle(), 0.0f), 1);
    auto centreOf = [this](int32_t tag) {
        for (int32_t i = 0; i < frame()->getNbViews(); ++i) {
            auto* control = dynamic_cast<CControl*>(frame()->getView(i));
            if (control && control->getTag() == tag) {
                const CRect r = control->getViewSize();
                return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            }
        }
        ADD_FAILURE() << "no control " << tag;
        return CPoint(0, 0);
    };
    struct Case {
        const char* name;
        CPoint start;
        int32_t firstTag;
    };
    const Case cases[] = {
        {"background, down the delay times", CPoint(240, 190), kDelayTimeTap0},
        {"background, down the resonances", CPoint(578, 190), kResoBandFilter0},
        {"the gain header, down the gains", CPoint(141, 182), kGainTap0},
    };
    auto settle = [this] {
        for (int i = 0; i < 4; ++i, pause()) idle();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> before;
        for (VstInt32 i = 0; i < e->numParams; ++i) before.push_back(e->getParameter(e, i));
        window.moveTo(int(c.start.x), int(c.start.y));
        settle();
        host.clear();
        window.press(1);
        settle();
        const size_t afterPress = host.calls().size();
        for (int tap = 0; tap < 8; ++tap) {
            const CPoint p = centreOf(c.firstTag + tap);
            window.moveTo(int(p.x), int(p.y));
            settle();
            window.moveTo(int(p.x) + 3, int(p.y) + 2);
            settle();
        }
        window.release(1);
        settle();
        EXPECT_EQ(host.calls().size(), afterPress);
        EXPECT_EQ(host.count(audioMasterAutomate), 0u);
        std::vector<float> after;
        for (VstInt32 i = 0; i < e->numParams; ++i) after.push_back(e->getParameter(e, i));
        EXPECT_EQ(after, before);
    }
    e->dispatcher(e, effEditClose, 0, 0, nullptr, 0.0f);
}

// Clicks as short as a touchpad's taps: pressed and let go, modifiers too, before the editor's next
// idle reads the window's events. What a click does still follows the buttons and keys it was made
// with, not what the pointer holds by the time it is read.
class ShortClickX11Test : public EditorTest {
protected:
    ShortClickX11Test() {
        AEffect* e = effect->getAeffect();
        if (window.display() && e->dispatcher(e, effEditOpen, 0, 0, window.handle(), 0.0f) == 1) opened = true;
    }
    ~ShortClickX11Test() override {
        AEffect* e = effect->getAeffect();
        if (opened) e->dispatcher(e, effEditClose, 0, 0, nullptr, 0.0f);
    }
    void SetUp() override { ASSERT_TRUE(opened) << "no editor window in the host's window"; }

    void settle() {
        for (int i = 0; i < 6; ++i, pause()) idle();
    }
    // Every step of the click reaches the server before an idle reads the first of it.
    void shortClick(const CControl* control, unsigned int button, unsigned long modifier = 0) {
        const CRect r = control->getViewSize();
        window.moveTo(int(r.left + r.right) / 2, int(r.top + r.bottom) / 2);
        settle();
        if (modifier) window.pressKey(modifier);
        window.press(button);
        window.release(button);
        if (modifier) window.releaseKey(modifier);
        settle();
    }
    void setAll(int32_t first, const std::function<float(int)>& value) {
        AEffect* e = effect->getAeffect();
        for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) e->setParameter(e, first + tap, value(tap));
        settle();
    }
    std::vector<float> all(int32_t first) const {
        std::vector<float> values;
        for (int tap = 0; tap < VEK417Editor::kTaps; ++tap) values.push_back(effect->getParameterInternal(first + tap));
        return values;
    }

    HostWindow window{870, 583};
    bool opened = false;
};

TEST_F(ShortClickX11Test, AShortRightClickSolosATapAndASecondRestoresEveryTap) {
    setAll(kOnOffTap0, [](int tap) { return tap == 6 ? 0.0f : 1.0f; });
    const std::vector<float> before = all(kOnOffTap0);
    host.clear();
    shortClick(editor()->taps.tapOnButtons[3], 3);
    EXPECT_EQ(all(kOnOffTap0), (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(editor()->taps.tapOnButtons[3]->getValue(), 1.0f);
    shortClick(editor()->taps.tapOnButtons[3], 3);
    EXPECT_EQ(all(kOnOffTap0), before);
    // The solo is the editor's own: the host hears of nothing.
    EXPECT_EQ(host.count(audioMasterAutomate), 0u);
}

TEST_F(ShortClickX11Test, AShortAltClickOnALinkedTapsSwitchLeavesTheOtherLinkedTapsAlone) {
    setAll(kLinkTap0, [](int tap) { return tap == 1 || tap == 4 || tap == 6 ? 1.0f : 0.0f; });
    setAll(kActiveFilter0, [](int) { return 0.0f; });
    // Without alt the link carries the click to the other linked taps; with it the tap goes alone.
    shortClick(editor()->taps.activeFilterButtons[4], 1);
    EXPECT_EQ(all(kActiveFilter0), (std::vector<float>{0, 1, 0, 0, 1, 0, 1, 0}));
    shortClick(editor()->taps.activeFilterButtons[4], 1, XK_Alt_L);
    EXPECT_EQ(all(kActiveFilter0), (std::vector<float>{0, 1, 0, 0, 0, 0, 1, 0}));
}

// The plug-in library as a host uses it: its own editor, on its own images.
TEST(EditorPluginX11Test, ThePluginOpensItsEditorInTheHostsWindow) {
    HostWindow window(870, 583);
    ASSERT_NE(window.display(), nullptr);
    // The library has its own registry: keep it away from the user's configuration.
    char config[] = "/tmp/tapestrine-editor-XXXXXX";
    ASSERT_NE(mkdtemp(config), nullptr);
    setenv("XDG_CONFIG_HOME", config, 1);
    void* library = dlopen(TAPESTRINE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Entry = AEffect* (*)(audioMasterCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    {
        RecordingHost host;
        AEffect* e = entry(host.callback());
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->flags & effFlagsHasEditor);
        ERect* rect = nullptr;
        ASSERT_EQ(e->dispatcher(e, effEditGetRect, 0, 0, &rect, 0.0f), 1);
        EXPECT_EQ(rect->right - rect->left, 870);
        EXPECT_EQ(rect->bottom - rect->top, 583);

        ASSERT_EQ(e->dispatcher(e, effEditOpen, 0, 0, window.handle(), 0.0f), 1);
        EXPECT_EQ(window.childCount(), 1);
        EXPECT_EQ(childSize(window), (std::pair<int, int>{870, 583}));
        // The panic button is the window's red: drawn from the plug-in's own images.
        bool red = false;
        for (int i = 0; i < 200 && !red; ++i) {
            e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.0f);
            const CColor panic = window.screenPixel(803, 500);
            red = panic.red > panic.green + 60 && panic.red > panic.blue + 60;
            if (!red) pause();
        }
        EXPECT_TRUE(red);

        e->dispatcher(e, effEditClose, 0, 0, nullptr, 0.0f);
        XSync(window.display(), False);
        EXPECT_EQ(window.childCount(), 0);
        e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
    }
    dlclose(library);
    std::system((std::string("rm -rf '") + config + "'").c_str());
}

}  // namespace
}  // namespace editortest
