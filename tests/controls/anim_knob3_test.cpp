// The rotary knobs: the drag scale and its fine mode, the value carried across a change of scale,
// reset and list steps on control or double-click, the fixed wheel step, and the frame drawn for
// a value (a test strip of 101 pictures, picture i coloured (i, 50, 60)).
#include <gtest/gtest.h>

#include <vector>

#include "controls/anim_knob3.h"
#include "platform/gui/cbitmap.h"
#include "tests/controls/controls_fixture.h"

namespace {

using namespace controlstest;

// The id the test PNG is installed under and the knob's bitmap is loaded from.
constexpr int32_t kKnobStrip = 301;
constexpr int kFrames = 101;
constexpr int kFrameHeight = 4;
constexpr int kTag = 42;

struct AnimKnobTest : FrameTest {
    AnimKnobTest() {
        // The strip is 6 px wide and 101 × 4 = 404 px tall; row y gets red y / 4, so picture i
        // fills rows 4i to 4i+3 in red i (row 201 is red 50).
        guitest::installTestPngs({{kKnobStrip, guitest::makePng(6, kFrames * kFrameHeight, [](int, int y) {
                                       return CColor{uint8_t(y / kFrameHeight), 50, 60, 255};
                                   })}});
        // Made after the PNG is installed, under the same id.
        strip = new CBitmap(kKnobStrip);
    }
    ~AnimKnobTest() override { strip->forget(); }

    template <typename Knob = CAnimKnob3>
    Knob* knob(CControlListener* to = nullptr) {
        // 6 × 4 px at (10, 10), one picture high, so a press at (12, 12) lands on it; the
        // fixture's listener stands in when none is given.
        auto* k = new Knob(CRect(10, 10, 16, 10 + kFrameHeight), to ? to : &listener, kTag, kFrames, kFrameHeight,
                           strip, CPoint(0, 0));
        return add(k);
    }
    // The picture the frame shows for the knob.
    int pictureShown() {
        // A pixel inside the knob; any colour not from the strip gives -1, so a blank or foreign
        // frame never matches a picture.
        const CColor c = shown(12, 11);
        return c.green == 50 && c.blue == 60 ? c.red : -1;
    }

    CBitmap* strip = nullptr;
};

// Pixels of rightward plus upward movement from the press point, and the buttons held.
struct Move {
    double dx;
    // Added to the press point as given, so a negative dy moves up the screen.
    double dy;
    int32_t buttons;
};

TEST_F(AnimKnobTest, DragCrossesTheRangeInSensitivityTimesAThousandPixels) {
    struct Case {
        const char* what;
        int32_t pressButtons;
        std::vector<Move> moves;
        float expected;
    };
    const int32_t shift = kLButton | kShift;
    // At 0.004 per pixel (250 px for the range) and 0.0004 with shift. Shift down mid-drag: 100 px
    // plain gives 0.4, the next 100 px still plain 0.8, then 100 px fine 0.84. Shift up: the move
    // at release counts fine, 0.88, then 25 px plain adds 0.1, 0.98.
    const Case cases[] = {
        {"250 px right cross the range", kLButton, {{250, 0, kLButton}}, 1.0f},
        {"125 px up cover half", kLButton, {{0, -125, kLButton}}, 0.5f},
        {"right and down cancel", kLButton, {{10, 10, kLButton}}, 0.0f},
        {"left past the start clamps", kLButton, {{-40, 0, kLButton}}, 0.0f},
        {"shift from the press: 2500 px", shift, {{250, 0, shift}}, 0.1f},
        // The move on which shift changes still counts at the old scale; from there on a tenth as fast.
        {"shift down mid-drag", kLButton, {{100, 0, kLButton}, {200, 0, shift}, {300, 0, shift}}, 0.84f},
        {"shift up mid-drag",
         kLButton,
         {{100, 0, kLButton}, {200, 0, shift}, {300, 0, shift}, {400, 0, kLButton}, {425, 0, kLButton}},
         0.98f},
        {"moves without the left button are ignored", kLButton, {{100, 0, 0}}, 0.0f},
    };
    for (const Case& c : cases) {
        CAnimKnob3* k = knob();
        EXPECT_EQ(down(12, 12, c.pressButtons), kMouseEventHandled) << c.what;
        EXPECT_TRUE(k->isDragging());
        for (const Move& m : c.moves) move(12 + m.dx, 12 + m.dy, m.buttons);
        EXPECT_NEAR(k->getValue(), c.expected, 1e-5) << c.what;
        // Fine mode follows the last move's shift, or a shift held from the press.
        EXPECT_EQ(k->isFineMode(), (c.moves.back().buttons & kShift) != 0 || c.pressButtons == shift) << c.what;
        up(12, 12);
        EXPECT_FALSE(k->isDragging());
        // Each case gets a fresh knob at the same place; removing it leaves only the next one
        // under (12, 12).
        frame->removeView(k);
    }
}

TEST_F(AnimKnobTest, ADragReportsEachChangeInsideOneEditToListenerAndSubListeners) {
    CAnimKnob3* k = knob();
    EventLog subLog;
    guitest::LoggingListener sub(subLog);
    k->addSubListener(&sub);
    down(12, 12);
    move(12, 12, kLButton);       // no change: nothing told
    // 25 px at 0.004 per pixel is 0.1, whether rightward here or upward on the next move.
    move(37, 12, kLButton);       // +0.1
    move(37, 12 - 25, kLButton);  // +0.1 more
    up(12, 12);
    EXPECT_EQ(log, gesture(kTag, {"0.1", "0.2"}));
    EXPECT_EQ(subLog.size(), 2u);
}

TEST_F(AnimKnobTest, ControlOrDoubleClickResetsToTheDefault) {
    const int32_t presses[] = {kLButton | kControl, kLButton | kControl | kShift, kLButton | kDoubleClick};
    for (int32_t buttons : presses) {
        CAnimKnob3* k = knob();
        k->setDefaultValue(0.125f);
        k->setValue(0.7f);
        // Flushes the pending redraw and empties the log, so the log holds only what the press
        // causes.
        frame->redrawInvalid();
        log.clear();
        EXPECT_EQ(down(12, 12, buttons), kMouseDownEventHandledButDontNeedMovedOrUpEvents) << buttons;
        EXPECT_FLOAT_EQ(k->getValue(), 0.125f);
        EXPECT_EQ(log, gesture(kTag, {"0.125"})) << buttons;
        EXPECT_FALSE(k->isDragging());
        // Already at the default: the edit is still bracketed, nothing is told.
        log.clear();
        frame->redrawInvalid();
        // A second press, with the value already at the default.
        down(12, 12, buttons);
        EXPECT_EQ(log, gesture(kTag, {})) << buttons;
        frame->removeView(k);
    }
}

TEST_F(AnimKnobTest, ListKnobStepsThroughItsValuesInsteadOfResetting) {
    auto* k = knob<CAnimKnob3_5>();
    // Indices 0 to 2 are the list in use; the control and double-click presses below step through
    // it and wrap after 0.875.
    k->setListValue(0.125f, 0);
    k->setListValue(0.5f, 1);
    k->setListValue(0.875f, 2);
    k->setListValue(0.3f, 5);  // outside the list: changes nothing
    std::vector<float> seen;
    for (int32_t buttons : {kLButton | kControl, kLButton | kDoubleClick, kLButton | kControl, kLButton | kControl}) {
        EXPECT_EQ(down(12, 12, buttons), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        seen.push_back(k->getValue());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.875f, 0.125f, 0.5f}));
    // A later call with a lower index moves the wrap point there.
    k->setListValue(0.25f, 0);
    EXPECT_FLOAT_EQ(k->nextListValue(), 0.25f);
    EXPECT_FLOAT_EQ(k->nextListValue(), 0.25f);
    // A plain press still drags.
    down(12, 12);
    move(12 + 25, 12, kLButton);
    up(12, 12);
    // The drag starts from 0.5, the last list step.
    EXPECT_NEAR(k->getValue(), 0.6f, 1e-5);  // 0.5 and 25 px
}

TEST_F(AnimKnobTest, EachWheelEventMovesOneFixedStep) {
    struct Case {
        float distance;
        int32_t buttons;
        float change;
    };
    // Whole distances of 1 and 3 both move one step of 1/24, and -2 one step down; a fraction
    // moves that fraction of a step (0.05 gives 0.05/24), and shift quarters it, so -0.05 with
    // shift gives -0.0125/24.
    const Case cases[] = {
        {1.0f, 0, 1.0f / 24},      {3.0f, 0, 1.0f / 24},   {-2.0f, 0, -1.0f / 24},
        {1.0f, kShift, 1.0f / 96}, {0.05f, 0, 0.05f / 24}, {-0.05f, kShift, -0.0125f / 24},
    };
    CAnimKnob3* k = knob();
    for (const Case& c : cases) {
        k->setValue(0.5f);
        frame->redrawInvalid();
        log.clear();
        EXPECT_TRUE(wheel(12, 12, c.distance, c.buttons));
        EXPECT_NEAR(k->getValue(), 0.5f + c.change, 1e-6) << c.distance;
        ASSERT_EQ(log.size(), 5u) << c.distance;  // begin, told, end
        EXPECT_FALSE(k->isDragging());
    }
    // At the top nothing changes and nobody is told.
    k->setValue(1.0f);
    frame->redrawInvalid();
    log.clear();
    EXPECT_TRUE(wheel(12, 12, 1.0f));
    EXPECT_EQ(k->getValue(), 1.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(AnimKnobTest, ShowsTheNearestFrame) {
    CAnimKnob3* k = knob();
    k->setMin(-1.0f);
    // The picture is value × 100 rounded, and negatives show picture 0 even with the minimum at
    // -1: 0.994 gives 99.4, picture 99; 0.996 gives 100; 0.006 gives 1.
    const std::pair<float, int> cases[] = {{0.5f, 50}, {0.994f, 99}, {0.996f, 100}, {1.0f, 100},
                                           {0.0f, 0},  {0.004f, 0},  {0.006f, 1},   {-0.5f, 0}};
    for (const auto& [value, picture] : cases) {
        k->setValue(value);
        EXPECT_EQ(pictureShown(), picture) << value;
    }
}

TEST_F(AnimKnobTest, QuantizedValueFollowsTheFrameGridOrTheFineGrid) {
    CAnimKnob3* k = knob();
    k->setValue(0.333f);
    // Without fine mode the value snaps to the frame grid of 1/100. In fine mode the grid is
    // 1/(100 × fine factor): factor 2 gives 0.005 steps, 0.3333 / 0.005 = 66.7 rounds to 67,
    // 0.335.
    EXPECT_FLOAT_EQ(k->getQuantizedValue(), 0.33f);
    k->setValue(0.3333f);
    k->setFineMode(true);
    EXPECT_FLOAT_EQ(k->getQuantizedValue(), 0.333f);
    k->setFineFactor(2.0f);
    EXPECT_FLOAT_EQ(k->getQuantizedValue(), 0.335f);
}

TEST_F(AnimKnobTest, WithoutAListenerPressesAreNotHandledButTheWheelStillTurns) {
    // Made with no listener; only the wheel changes its value, and the log stays empty.
    CAnimKnob3* k = add(new CAnimKnob3(CRect(10, 10, 16, 14), nullptr, kTag, kFrames, kFrameHeight, strip));
    EXPECT_EQ(down(12, 12), kMouseEventNotHandled);
    EXPECT_EQ(down(12, 12, kLButton | kControl), kMouseEventNotHandled);
    EXPECT_FALSE(k->isDragging());
    EXPECT_TRUE(wheel(12, 12, 1.0f));
    EXPECT_NEAR(k->getValue(), 1.0f / 24, 1e-6);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(down(12, 12, kRButton), kMouseEventNotHandled);
}

TEST_F(AnimKnobTest, EnteringAndLeavingWriteTheHoverTag) {
    knob();
    // A second knob, to the right at x 30 to 36, with its own tag 43.
    auto* list = add(new CAnimKnob3_5(CRect(30, 10, 36, 14), &listener, 43, kFrames, kFrameHeight, strip));
    move(12, 12);
    EXPECT_EQ(listener.hoveredTag, kTag);
    move(32, 12);
    EXPECT_EQ(listener.hoveredTag, list->getTag());
    // Outside both knobs, the hover tag is cleared to -1.
    move(90, 90);
    EXPECT_EQ(listener.hoveredTag, -1);
}

}  // namespace
