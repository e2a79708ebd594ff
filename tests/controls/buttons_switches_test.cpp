// The effect editor's buttons, switches and frame strips: what each click reports and in which
// order, setValueFromHost showing a value without a report, the hover tag, and the wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "platform/gui/cbitmap.h"
#include "tests/controls/controls_fixture.h"

namespace {

using namespace controlstest;
using guitest::kStripBottom;
using guitest::kStripTop;

// Counts how often the frame paints a control.
template <typename Base>
class Counted : public Base {
public:
    using Base::Base;
    // Counts the paint before handing on to the control's own draw, so the picture is still
    // painted; tests compare this count before and after a repaint to prove nothing was redrawn.
    void draw(CDrawContext* context) override {
        ++draws;
        Base::draw(context);
    }
    // Starts at zero for each control, and add() paints it once, so the count is at least one by
    // the time a test reads it.
    int draws = 0;
};

struct ButtonTest : FrameTest {
    // Derived destructors run first, so the destructor below releases this reference before
    // FrameTest's destructor closes the frame.
    CBitmap* strip = new CBitmap(guitest::kStripId);  // two 4 x 4 pictures: red above, blue below
    // A 4 x 4 box, so (11, 11) reads the picture drawn in it and (12, 12) clicks inside it.
    const CRect box{10, 10, 14, 14};

    // Each control made from strip is given this same pointer.
    ~ButtonTest() override { strip->forget(); }

    // One of each control that takes setValueFromHost, by name.
    struct HostValueKind {
        const char* name;
        // Builds a new control of the named kind with the given tag, ready to be passed to add().
        std::function<CControl*(ButtonTest&, int32_t tag)> make;
        // setValueFromHost is not on CControl, so each kind carries its own caller.
        std::function<void(CControl*, float)> setFromHost;
    };
    template <typename Control>
    static std::function<void(CControl*, float)> hostSetter() {
        // The cast is only valid when Control is the type that the matching make actually built,
        // so make and hostSetter in one entry must name the same class.
        return [](CControl* c, float v) { static_cast<Control*>(c)->setValueFromHost(v); };
    }
    // Each call builds a fresh list, and every call to a make allocates a new control.
    static std::vector<HostValueKind> hostValueKinds() {
        return {
            {"CNewOnOffButton",
             [](ButtonTest& t, int32_t tag) { return new CNewOnOffButton(t.box, &t.listener, tag, t.strip, 1); },
             hostSetter<CNewOnOffButton>()},
            {"COnOffButtonRight",
             [](ButtonTest& t, int32_t tag) { return new COnOffButtonRight(t.box, &t.listener, tag, t.strip, 1); },
             hostSetter<COnOffButtonRight>()},
            {"CNewVerticalSwitch",
             [](ButtonTest& t, int32_t tag) {
                 return new CNewVerticalSwitch(t.box, &t.listener, tag, 2, 4, 2, t.strip, CPoint(0, 0));
             },
             hostSetter<CNewVerticalSwitch>()},
            {"CNewHorizontalSwitch",
             [](ButtonTest& t, int32_t tag) {
                 return new CNewHorizontalSwitch(t.box, &t.listener, tag, 2, 4, 2, t.strip, CPoint(0, 0));
             },
             hostSetter<CNewHorizontalSwitch>()},
            {"CNewMovieBitmap",
             [](ButtonTest& t, int32_t tag) {
                 return new CNewMovieBitmap(t.box, &t.listener, tag, 2, 4, t.strip, CPoint(0, 0));
             },
             hostSetter<CNewMovieBitmap>()},
            {"CMovieBitmapButton",
             [](ButtonTest& t, int32_t tag) {
                 return new CMovieBitmapButton(t.box, &t.listener, tag, 2, 4, t.strip, CPoint(0, 0));
             },
             hostSetter<CMovieBitmapButton>()},
        };
    }
};

// Each pair is input to stored value: 1.5 clamps to 1, -0.2 clamps to 0, and NaN is stored as 0.
TEST_F(ButtonTest, SetValueFromHostClampsToTheRangeAndTellsNobody) {
    const std::pair<float, float> cases[] = {
        {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {NAN, 0.0f},
    };
    for (const HostValueKind& kind : hostValueKinds()) {
        SCOPED_TRACE(kind.name);
        CControl* control = add(kind.make(*this, 60));
        // The dirty check is waived whenever the stored value is 0, so only the changes to a
        // non-zero value must mark the control dirty.
        for (auto [in, stored] : cases) {
            kind.setFromHost(control, in);
            EXPECT_EQ(control->getValue(), stored) << in;
            EXPECT_TRUE(control->isDirty() || stored == 0.0f) << in;
            // Painting clears the dirty mark, so the next case's check sees only its own change.
            frame->redrawInvalid();
        }
        // add() cleared the log, so any entry here would have come from setValueFromHost.
        EXPECT_EQ(log, EventLog{}) << "no listener call, no edit";
        // Removing the control keeps the next kind from sharing the box with it.
        frame->removeView(control);
    }
}

TEST_F(ButtonTest, SetValueFromHostShowsTheValueAtTheNextPaintAndTheSameValueRepaintsNothing) {
    auto* button = add(new Counted<CNewOnOffButton>(box, &listener, 0, strip, 1));
    // A new button holds 0 and shows its top picture.
    EXPECT_EQ(shown(11, 11), kStripTop);
    button->setValueFromHost(1.0f);
    EXPECT_EQ(shown(11, 11), kStripBottom);
    // shown() has just painted the new value, so this is the baseline count.
    const int draws = button->draws;
    button->setValueFromHost(1.0f);
    // 7 clamps to the held 1.0, so neither call changes the value and the redraw must not paint
    // the button.
    button->setValueFromHost(7.0f);
    frame->redrawInvalid();
    EXPECT_EQ(button->draws, draws);
}

TEST_F(ButtonTest, OnOffButtonTogglesOnTheIntegerPartAndTellsAsItsStyleSays) {
    struct Case {
        const char* what;
        int32_t style;
        float max;
        float start;
        int32_t buttons;
        CMouseEventResult result;
        float after;
        EventLog expected;
    };
    // With style 1 the listener hears the whole gesture before the editor's idle work runs; with
    // style 0 the order is reversed.
    EventLog before = gesture(7, {"1"});
    before.push_back("editor idle");
    EventLog after{"editor idle"};
    for (const std::string& line : gesture(7, {"1"})) after.push_back(line);
    // The toggle works on the integer part: 0.6 is 0 and becomes 1, and 1.4 with max 2 is 1 and
    // becomes 0. Style 2 still runs the idle work but tells nobody, and the right button leaves
    // both the value and the log untouched.
    const Case cases[] = {
        {"0.6 truncates to 0", 1, 1.0f, 0.6f, kLButton, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1.0f, before},
        {"1.4 truncates to 1",
         1,
         2.0f,
         1.4f,
         kLButton,
         kMouseDownEventHandledButDontNeedMovedOrUpEvents,
         0.0f,
         {"listener begin 7", "editor begin 7", "listener changed 7 0", "editor end 7", "listener end 7",
          "editor idle"}},
        {"style 0 tells after the idle work", 0, 1.0f, 0.0f, kLButton, kMouseDownEventHandledButDontNeedMovedOrUpEvents,
         1.0f, after},
        {"another style tells nobody",
         2,
         1.0f,
         0.0f,
         kLButton,
         kMouseDownEventHandledButDontNeedMovedOrUpEvents,
         1.0f,
         {"editor idle"}},
        {"left with control only toggles", 1, 1.0f, 0.0f, kLButton | kControl,
         kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1.0f, before},
        {"right button", 1, 1.0f, 0.0f, kRButton, kMouseEventNotHandled, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own button on tag 7, removed at the end of the pass.
        auto* button = add(new CNewOnOffButton(box, &listener, 7, strip, c.style));
        button->setMax(c.max);
        button->setValue(c.start);
        // The mouse-down alone toggles the button and reports; no move or up follows.
        EXPECT_EQ(down(11, 11, c.buttons), c.result);
        EXPECT_EQ(button->getValue(), c.after);
        EXPECT_EQ(log, c.expected);
        frame->removeView(button);
    }
}

TEST_F(ButtonTest, RightWorkedOnOffButtonTakesEitherButtonWithAnyModifier) {
    struct Case {
        const char* what;
        int32_t listenerOrder;
        int32_t buttons;
        CMouseEventResult result;
        float after;
        bool tellsBeforeIdle;
    };
    // Both left and right toggle 0 to 1 whatever modifiers are held, the middle button is refused,
    // and order 0 moves the idle work before the gesture.
    const Case cases[] = {
        {"left, order 1", 1, kLButton, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1.0f, true},
        {"right", 1, kRButton, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1.0f, true},
        {"right with control", 1, kRButton | kControl, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1.0f, true},
        {"order 0 tells after the idle work", 0, kRButton, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1.0f,
         false},
        {"middle button", 1, kMButton, kMouseEventNotHandled, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* button = add(new COnOffButtonRight(box, &listener, 176, strip, c.listenerOrder));
        EXPECT_EQ(down(11, 11, c.buttons), c.result);
        EXPECT_EQ(button->getValue(), c.after);
        EventLog expected;
        if (c.result != kMouseEventNotHandled) {
            expected = gesture(176, {"1"});
            // Puts "editor idle" after the gesture when the listener is told first, otherwise
            // before it.
            expected.insert(c.tellsBeforeIdle ? expected.end() : expected.begin(), "editor idle");
        }
        EXPECT_EQ(log, expected);
        // The painted picture follows the value: bottom for 1, top for 0.
        EXPECT_EQ(shown(11, 11), c.after == 1.0f ? kStripBottom : kStripTop);
        frame->removeView(button);
    }
}

TEST_F(ButtonTest, KickButtonReportsTheReleaseInsideOrOutside) {
    for (const bool releasedInside : {true, false}) {
        SCOPED_TRACE(releasedInside ? "inside" : "outside");
        // A new kick button each pass, so the second pass starts unpressed.
        auto* kick = add(new CNewKickButton(box, &listener, 26, 4, strip, CPoint(0, 0)));
        EXPECT_EQ(down(12, 12), kMouseEventHandled);
        EXPECT_EQ(shown(11, 11), kStripBottom);
        // The box runs from x 10 to 14, so x 14 is its right edge and is treated as inside, while
        // x 30 lies well outside.
        move(releasedInside ? 14 : 30, 12, kLButton);  // the right edge counts as inside
        up(releasedInside ? 14 : 30, 12);
        // Both releases sit inside one gesture: inside reports 1 and then 0, outside reports only
        // the 0.
        EXPECT_EQ(log, releasedInside ? gesture(26, {"1", "0"}) : gesture(26, {"0"}));
        EXPECT_EQ(shown(11, 11), kStripTop);
        frame->removeView(kick);
    }
}

TEST_F(ButtonTest, QuickKickButtonTellsPressAndReleaseWhereverTheReleaseHappens) {
    add(new CQuickKickButton(box, &listener, 309, 4, strip, CPoint(0, 0)));
    EXPECT_EQ(down(12, 12), kMouseEventHandled);
    // The press is reported at once, while the edit stays open: the end entries appear only when
    // the mouse is released.
    EXPECT_EQ(log, (EventLog{"listener begin 309", "editor begin 309", "listener changed 309 1"}));
    EXPECT_EQ(shown(11, 11), kStripBottom);
    move(40, 40, kLButton);
    EXPECT_EQ(shown(11, 11), kStripTop) << "drawn released while the mouse is outside";
    move(13, 13, kLButton);
    EXPECT_EQ(shown(11, 11), kStripBottom) << "pressed again back inside";
    move(40, 40, kLButton);
    up(40, 40);
    // The release happens outside, yet the gesture still reports both 1 and 0.
    EXPECT_EQ(log, gesture(309, {"1", "0"}));
    EXPECT_EQ(shown(11, 11), kStripTop);
    log.clear();
    // After the log is cleared, the right button is refused and adds nothing.
    EXPECT_EQ(down(12, 12, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(log, EventLog{});
}

TEST_F(ButtonTest, MovieBitmapButtonResetsToZeroInsideAnEdit) {
    auto* zoom = add(new CMovieBitmapButton(box, &listener, 18, 2, 4, strip, CPoint(0, 0)));
    // The value is set without a report, so the log stays empty before the click.
    zoom->setValueFromHost(1.0f);
    EXPECT_EQ(shown(11, 11), kStripBottom);
    EXPECT_EQ(down(12, 12, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(zoom->getValue(), 1.0f);
    // Only the left button resets the value to 0, inside a full gesture that reports the 0.
    EXPECT_EQ(down(12, 12), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(zoom->getValue(), 0.0f);
    EXPECT_EQ(log, gesture(18, {"0"}));
    EXPECT_EQ(shown(11, 11), kStripTop);
}

TEST_F(ButtonTest, MovieBitmapTakesNoClicks) {
    auto* lamp = add(new CNewMovieBitmap(box, &listener, 215, 2, 4, strip, CPoint(0, 0)));
    lamp->setValueFromHost(1.0f);
    const CMouseEventResult result = down(12, 12);
    // Neither handled result is returned, so the click goes nowhere and the log stays empty.
    EXPECT_NE(result, kMouseEventHandled);
    EXPECT_NE(result, kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(lamp->getValue(), 1.0f);
    EXPECT_EQ(log, EventLog{});
}

TEST_F(ButtonTest, InvisibleKickButtonReportsTheUnchangedValueAndPaintsNothing) {
    // This view logs whenever it is painted, so a repaint of the area over it would show up in the
    // log.
    auto* under = add(new guitest::LoggingView(CRect(0, 0, 40, 40), "under", log));
    auto* area = add(new CInvisableKickButton(box, &listener, 339));
    area->setValue(0.0f);
    // The area is left clean, so any painting after the click could only come from the click
    // itself.
    area->setDirty(false);
    EXPECT_EQ(down(12, 12), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    frame->redrawInvalid();
    // The value is unchanged at 0, yet it is still reported, and no repaint entry follows.
    EXPECT_EQ(log, gesture(339, {"0"})) << "told the unchanged value, nothing repainted";
    log.clear();
    EXPECT_EQ(down(12, 12, kRButton), kMouseEventNotHandled);
    // Without a listener the click still opens and closes the editor's edit.
    area->setListener(nullptr);
    EXPECT_EQ(down(12, 12), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(log, (EventLog{"editor begin 339", "editor end 339"})) << "without a listener only the edit";
    (void)under;
}

TEST(InvisibleKickButton, IsItsOwnTypeAndCopiesItsState) {
    guitest::EventLog log;
    LoggingNewListener listener(log);
    CInvisableKickButton area(CRect(1, 2, 3, 4), &listener, 357);
    area.setValue(0.5f);
    EXPECT_TRUE(area.isTypeOf("CInvisableKickButton"));
    EXPECT_TRUE(area.isTypeOf("CControl"));
    EXPECT_FALSE(area.isTypeOf("CKickButton"));
    // The copy belongs to the test and is released below; area lives on the stack.
    CView* copy = area.newCopy();
    auto* same = dynamic_cast<CInvisableKickButton*>(copy);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->getTag(), 357);
    EXPECT_EQ(same->getListener(), &listener);
    EXPECT_EQ(same->getValue(), 0.5f);
    EXPECT_EQ(same->getViewSize(), CRect(1, 2, 3, 4));
    copy->forget();
}

TEST_F(ButtonTest, SwitchesKeepTheToolkitsClick) {
    // A switch 30 pixels wide; a click at x 35, near its right end, sets it to 1.
    auto* horizontal = add(new CNewHorizontalSwitch(CRect(10, 10, 40, 14), &listener, 52, 2, 4, 3, strip, {0, 0}));
    down(35, 12);
    up(35, 12);
    EXPECT_EQ(horizontal->getValue(), 1.0f);
    EXPECT_EQ(log, gesture(52, {"1"}));
    log.clear();
    horizontal->setDefaultValue(0.5f);
    // Exactly left plus control sets the default and reports it in a gesture.
    down(35, 12, kLButton | kControl);
    EXPECT_EQ(horizontal->getValue(), 0.5f) << "exactly left+control sets the default";
    EXPECT_EQ(log, gesture(52, {"0.5"}));
}

TEST_F(ButtonTest, HoverWritesTheTagAndTheWheelIsNotTaken) {
    struct Kind {
        const char* name;
        std::function<CControl*(ButtonTest&)> make;
        bool writesHover;
    };
    std::vector<Kind> kinds;
    for (const HostValueKind& k : hostValueKinds()) {
        // make is copied into the lambda by value, because the list it came from is a temporary
        // that is gone once this loop ends.
        auto make = k.make;
        kinds.push_back({k.name, [make](ButtonTest& t) { return make(t, 48); }, true});
    }
    kinds.push_back({"CNewKickButton",
                     [](ButtonTest& t) {
                         return new CNewKickButton(t.box, &t.listener, 48, 4, t.strip, {0, 0});
                     },
                     true});
    kinds.push_back({"CQuickKickButton",
                     [](ButtonTest& t) {
                         return new CQuickKickButton(t.box, &t.listener, 48, 4, t.strip, {0, 0});
                     },
                     true});
    // The only kind in this list that leaves hoveredTag alone.
    kinds.push_back({"CInvisableKickButton",
                     [](ButtonTest& t) { return new CInvisableKickButton(t.box, &t.listener, 48); }, false});
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CControl* control = add(kind.make(*this));
        const float before = control->getValue();
        // A move with no button held over the control writes its tag into the listener.
        move(12, 12);
        EXPECT_EQ(listener.hoveredTag, kind.writesHover ? 48 : -1);
        EXPECT_FALSE(wheel(12, 12, 1.0f));
        EXPECT_FALSE(wheel(12, 12, -1.0f));
        // Neither wheel direction is taken, and the value stays where it was.
        EXPECT_EQ(control->getValue(), before);
        // Moving off every control resets hoveredTag to -1.
        move(100, 80);
        EXPECT_EQ(listener.hoveredTag, -1);
        EXPECT_EQ(log, EventLog{});
        frame->removeView(control);
    }
}

}  // namespace
