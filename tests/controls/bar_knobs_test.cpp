// The bar knobs: the value of a position over the bar, paint-across strokes over a group (edits
// moving from bar to bar, the hover tag following, the listener told at every move), the fine
// mode, resets and list steps, the wheel, and the strip frame drawn for a value (a test strip of
// 41 pictures, picture i coloured (i, 110, 120)).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/bar_knobs.h"
#include "platform/gui/cbitmap.h"
#include "tests/controls/controls_fixture.h"

namespace {

using namespace controlstest;

// The id the test PNG is installed under and the bars' bitmap is loaded from.
constexpr int32_t kBarStrip = 501;
constexpr int kFrames = 41;
constexpr int kFrameHeight = 20;
constexpr int kTagA = 219;
constexpr int kTagB = 220;
constexpr int kTagC = 221;
// Three vertical bars side by side, 10 x 20 each, and their group.
const CRect kBarA{10, 20, 20, 40};
const CRect kBarB{20, 20, 30, 40};
const CRect kBarC{30, 20, 40, 40};
const CRect kRowGroup{10, 20, 40, 40};

struct BarKnobTest : FrameTest {
    BarKnobTest() {
        // The strip is 100 px wide and 41 × 20 px tall; row y gets red y / 20, so picture i fills
        // rows 20i to 20i+19 in red i.
        guitest::installTestPngs({{kBarStrip, guitest::makePng(100, kFrames * kFrameHeight, [](int, int y) {
                                       return CColor{uint8_t(y / kFrameHeight), 110, 120, 255};
                                   })}});
        strip = new CBitmap(kBarStrip);
    }
    ~BarKnobTest() override { strip->forget(); }

    template <typename Bar = CBarAnimKnob>
    Bar* bar(const CRect& r, int tag, const CRect& group = kRowGroup) {
        return add(new Bar(r, &listener, tag, kFrames, kFrameHeight, strip, CPoint(0, 0), group));
    }
    // A row of three bars; the middle one keeps a value list.
    void row() {
        a = bar(kBarA, kTagA);
        // Only the middle bar keeps a value list; A and C are plain bars.
        b = bar<CBarAnimKnobValue>(kBarB, kTagB);
        c = bar(kBarC, kTagC);
    }
    // The delay-time bar: 100 x 10 with a border of 5, in a group that reaches past it.
    CFocusHorizintalKnob* delayBar(int tag = 48, CCoord top = 60) {
        // The span that sets the value is 100 - 2 × 5 = 90 px, from x 54 to 144; the group reaches
        // 10 px past the bar at each end.
        return add(new CFocusHorizintalKnob(CRect(50, top, 150, top + 10), &listener, tag, kFrames, kFrameHeight, strip,
                                            CPoint(0, 0), 5, CRect(40, 60, 160, 80)));
    }
    CBarHorizintalKnob* singleBar() {
        auto* k =
            new CBarHorizintalKnob(CRect(50, 80, 150, 90), &listener, 9, kFrames, kFrameHeight, strip, CPoint(0, 0));
        // With factor 10, the shift moves in ShiftSlowsTheSingleBarFromWhereItWas change a tenth
        // as much per pixel as plain moves.
        k->setZoomFactor(10.0f);
        return add(k);
    }
    int pictureAt(int x, int y) {
        const CColor colour = shown(x, y);
        // Any colour not from the strip gives -1.
        return colour.green == 110 && colour.blue == 120 ? colour.red : -1;
    }
    void clean() {
        // Flushes the pending redraw and empties the log, so the log holds only what comes next.
        frame->redrawInvalid();
        log.clear();
    }

    CBitmap* strip = nullptr;
    CBarAnimKnob* a = nullptr;
    CBarAnimKnobValue* b = nullptr;
    CBarAnimKnob* c = nullptr;
};

TEST_F(BarKnobTest, ThePressPointIsTheValue) {
    struct Case {
        const char* what;
        CPoint press;
        float value;
    };
    row();
    CFocusHorizintalKnob* delay = delayBar();
    CBarHorizintalKnob* single = singleBar();
    // A vertical bar reads (39 - y) / 20, so y 20 gives 0.95, y 30 gives 0.45 and y 39 gives 0.
    // The delay bar reads (x - 54) / 90, clamped, so 76.5 gives 22.5 / 90 = 0.25. The single bar
    // reads (x - 49) / 100, so 99 gives 0.5 and 149 gives 1.
    const std::pair<CControl*, Case> cases[] = {
        {a, {"vertical, top row", {15, 20}, 1 - 1 / 20.0f}},
        {a, {"vertical, bottom row", {15, 39}, 0.0f}},
        {b, {"vertical, middle", {25, 30}, 1 - 11 / 20.0f}},
        {delay, {"delay bar, start of the span", {50 - 1 + 5, 65}, 0.0f}},
        {delay, {"delay bar, end of the span", {50 - 1 + 5 + 90, 65}, 1.0f}},
        {delay, {"delay bar, in the border: clamped", {51, 65}, 0.0f}},
        {delay, {"delay bar, a quarter", {76.5, 65}, 0.25f}},
        {single, {"single bar, right end", {149, 85}, 1.0f}},
        {single, {"single bar, middle", {99, 85}, 0.5f}},
    };
    for (const auto& [control, c] : cases) {
        // Each case starts at 0.3, so every expected value is a change.
        control->setValue(0.3f);
        clean();
        EXPECT_EQ(down(c.press.x, c.press.y), kMouseEventHandled) << c.what;
        up(c.press.x, c.press.y);
        EXPECT_NEAR(control->getValue(), c.value, 1e-6) << c.what;
    }
    // The single bar clamps when dragged beyond either end.
    down(99, 85);
    move(10, 85, kLButton);
    EXPECT_EQ(single->getValue(), 0.0f);
    move(190, 85, kLButton);
    EXPECT_EQ(single->getValue(), 1.0f);
    up(190, 85);
}

TEST_F(BarKnobTest, AStrokePaintsEachBarItCrossesInsideItsOwnEdit) {
    row();
    // (39 - 30) / 20 gives 0.45, as for B at the same height; C at y 35 gives 4 / 20 = 0.2.
    down(15, 30);  // A: 0.45
    EXPECT_EQ(listener.hoveredTag, kTagA);
    move(25, 30, kLButton);  // over B: A's edit ends, B's begins
    EXPECT_EQ(listener.hoveredTag, kTagB);
    move(26, 30, kLButton);  // B again, same value: still told
    move(35, 35, kLButton);  // over C
    EXPECT_EQ(listener.hoveredTag, kTagC);
    up(35, 35);
    // Each bar's edit is its own begin and end pair, the idle work follows every report and every
    // end, and B is told twice at the same value.
    const EventLog expected{
        "listener begin 219",
        "editor begin 219",
        "listener changed 219 0.45",
        "editor idle",
        "editor end 219",
        "listener end 219",
        "editor idle",
        "listener begin 220",
        "editor begin 220",
        "listener changed 220 0.45",
        "editor idle",
        "listener changed 220 0.45",
        "editor idle",
        "editor end 220",
        "listener end 220",
        "editor idle",
        "listener begin 221",
        "editor begin 221",
        "listener changed 221 0.2",
        "editor idle",
        "editor end 221",
        "listener end 221",
        "editor idle",
    };
    EXPECT_EQ(log, expected);
    EXPECT_FLOAT_EQ(a->getValue(), 0.45f);
    EXPECT_FLOAT_EQ(b->getValue(), 0.45f);
    EXPECT_FLOAT_EQ(c->getValue(), 0.2f);
}

TEST_F(BarKnobTest, MovesOutsideTheGroupOrToTheSamePointChangeNoBar) {
    row();
    down(15, 30);
    clean();
    move(15, 30, kLButton);  // the point last handled: nothing at all
    EXPECT_TRUE(log.empty());
    // Outside the group no bar changes and no edit ends; only the idle work runs.
    move(15, 60, kLButton);  // below the group: only the idle work
    move(25, 60, kLButton);
    EXPECT_EQ(log, (EventLog{"editor idle", "editor idle"}));
    EXPECT_FLOAT_EQ(b->getValue(), 0.0f);
    // y 39 reads 0 on a vertical bar, so B is told 0 again.
    move(25, 39, kLButton);  // back in, over B
    EXPECT_FLOAT_EQ(b->getValue(), 0.0f);
    EXPECT_EQ(log.back(), "editor idle");
    EXPECT_EQ(log[log.size() - 2], "listener changed 220 0");
    log.clear();
    move(40, 30, kLButton);  // the group's right edge: inside the group, no view there
    EXPECT_EQ(move(40, 31, kLButton), kMouseEventNotHandled);
    EXPECT_TRUE(log.empty());
    move(40, 32, 0);  // no left button: nothing
    EXPECT_TRUE(log.empty());
    up(40, 32);
    // The release closes the edit of B, the last bar painted; it stayed open while the pointer was
    // outside the group or over no bar.
    EXPECT_EQ(log, (EventLog{"editor end 220", "listener end 220", "editor idle"}));
}

TEST_F(BarKnobTest, ShiftSlowsTheSingleBarFromWhereItWas) {
    CBarHorizintalKnob* k = singleBar();
    const int32_t shift = kLButton | kShift;
    // At 0.01 per pixel plain and 0.001 with shift. Two shifted moves of 10 px give 0.51 and 0.52;
    // without shift the value jumps back to the point under the pointer, (120 - 49) / 100 = 0.71.
    down(99, 85);  // 0.5
    struct Step {
        CCoord x;
        int32_t buttons;
        float value;
    };
    for (const Step& s :
         {Step{109, shift, 0.51f}, Step{119, shift, 0.52f}, Step{120, kLButton, 0.71f}, Step{130, kLButton, 0.81f}}) {
        move(s.x, 85, s.buttons);
        EXPECT_NEAR(k->getValue(), s.value, 1e-6) << s.x;
    }
    up(130, 85);
    EXPECT_EQ(log.back(), "editor idle");
}

TEST_F(BarKnobTest, LeftAndControlResetsTheDefault) {
    row();
    CFocusHorizintalKnob* delay = delayBar();
    CBarHorizintalKnob* single = singleBar();
    struct Case {
        CControl* control;
        CPoint at;
        int32_t buttons;
        bool resets;
    };
    const int32_t leftControl = kLButton | kControl;
    // Vertical and single bars reset only on left and control alone; the delay bar also resets
    // with alt but not with shift; a right press on the list bar never resets.
    const Case cases[] = {
        {a, {15, 30}, leftControl, true},
        {a, {15, 30}, leftControl | kShift, false},
        {a, {15, 30}, leftControl | kAlt, false},
        {single, {99, 85}, leftControl, true},
        {single, {99, 85}, leftControl | kAlt, false},
        {delay, {99, 65}, leftControl, true},
        {delay, {99, 65}, leftControl | kAlt, true},
        {delay, {99, 65}, leftControl | kShift, false},
        {b, {25, 30}, kRButton, false},
    };
    for (const Case& c : cases) {
        c.control->setDefaultValue(0.125f);
        c.control->setValue(0.9f);
        clean();
        const CMouseEventResult result = down(c.at.x, c.at.y, c.buttons);
        up(c.at.x, c.at.y);
        if (c.resets) {
            EXPECT_EQ(result, kMouseDownEventHandledButDontNeedMovedOrUpEvents) << c.buttons;
            EXPECT_FLOAT_EQ(c.control->getValue(), 0.125f);
            const std::string t = std::to_string(c.control->getTag());
            // A reset reports one change inside two nested begin and end pairs.
            EXPECT_EQ(log, (EventLog{"listener begin " + t, "editor begin " + t, "listener begin " + t,
                                     "editor begin " + t, "listener changed " + t + " 0.125", "editor end " + t,
                                     "listener end " + t, "editor end " + t, "listener end " + t}));
        } else {
            EXPECT_NE(result, kMouseDownEventHandledButDontNeedMovedOrUpEvents) << c.buttons;
            EXPECT_NE(c.control->getValue(), 0.125f) << c.buttons;
        }
    }
}

TEST_F(BarKnobTest, TheListBarStepsThroughItsValuesAndNeverResets) {
    row();
    // The default 0.9 never shows: control steps through the list, as the knob's list does, from
    // 0.5 to 0.875, wraps to 0.125, then back to 0.5.
    b->setDefaultValue(0.9f);
    b->setListValue(0.125f, 0);
    b->setListValue(0.5f, 1);
    b->setListValue(0.875f, 2);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(down(25, 30, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        seen.push_back(b->getValue());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.875f, 0.125f, 0.5f}));
    EventLog expected;
    for (const char* v : {"0.5", "0.875", "0.125", "0.5"}) {
        for (const std::string& line : gesture(kTagB, {v})) expected.push_back(line);
    }
    EXPECT_EQ(log, expected);
    // One entry in use: every step gives it.
    b->setListValue(0.25f, 0);
    for (int i = 0; i < 2; ++i) {
        down(25, 30, kLButton | kControl);
        EXPECT_FLOAT_EQ(b->getValue(), 0.25f);
    }
    // With alt too it is a plain stroke.
    down(25, 30, kLButton | kControl | kAlt);
    up(25, 30);
    EXPECT_NEAR(b->getValue(), 0.45f, 1e-6);
}

TEST_F(BarKnobTest, WheelStepsByTheIncrement) {
    row();
    CFocusHorizintalKnob* delay = delayBar();
    struct Case {
        CControl* control;
        CPoint at;
        float start;
        float distance;
        int32_t buttons;
        float expected;
    };
    // The vertical bar steps 0.05 and the delay bar 0.01, both a tenth of that with shift; the
    // delay bar stops at 1.0 rather than going past it from 0.995.
    const Case cases[] = {
        {a, {15, 30}, 0.5f, 1, 0, 0.55f},      {a, {15, 30}, 0.5f, 1, kShift, 0.505f},
        {delay, {99, 65}, 0.5f, 1, 0, 0.51f},  {delay, {99, 65}, 0.5f, 1, kShift, 0.501f},
        {delay, {99, 65}, 0.995f, 1, 0, 1.0f},
    };
    for (const Case& c : cases) {
        c.control->setValue(c.start);
        clean();
        EXPECT_TRUE(wheel(c.at.x, c.at.y, c.distance, c.buttons));
        EXPECT_NEAR(c.control->getValue(), c.expected, 1e-6);
        EXPECT_FALSE(c.control->isDirty());  // invalidated at once
    }
    // At the top nothing is told; the delay bar still runs the idle work.
    clean();
    // The delay bar is still at 1.0 from the last case, so the wheel changes nothing.
    wheel(99, 65, 1);
    EXPECT_EQ(log, EventLog{"editor idle"});
    // A bar that takes no mouse input leaves the wheel unhandled.
    a->setMouseEnabled(false);
    EXPECT_FALSE(a->onWheel(CPoint(15, 30), 1.0f, 0));
}

TEST_F(BarKnobTest, ShowsFrameFloorOfTheValue) {
    CBarHorizintalKnob* k = singleBar();
    k->setMin(-1.0f);
    // The picture is value × 40 rounded down, so 0.999 gives 39.96, picture 39, where the knob
    // would round to 40; negatives show picture 0.
    for (const auto& [value, picture] : {std::pair{1.0f, 40}, {0.999f, 39}, {0.5f, 20}, {0.0f, 0}, {-0.5f, 0}}) {
        k->setValue(value);
        // A pixel inside the single bar, which spans x 50 to 150 and y 80 to 90.
        EXPECT_EQ(pictureAt(60, 82), picture) << value;
    }
}

TEST_F(BarKnobTest, HostValuesAreShownWithoutAReport) {
    row();
    // A host value is clamped to the range (1.5 gives 1.0) and marks the bar for redraw, but no
    // one is told.
    a->setValueFromHost(1.5f);
    EXPECT_EQ(a->getValue(), 1.0f);
    EXPECT_TRUE(a->isDirty());
    EXPECT_TRUE(log.empty());
    // A move with no button pressed still sets the hover tag, and clears it outside the bars.
    move(25, 30);
    EXPECT_EQ(listener.hoveredTag, kTagB);
    move(25, 90);
    EXPECT_EQ(listener.hoveredTag, -1);
}

}  // namespace
