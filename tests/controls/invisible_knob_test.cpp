// The invisible drag area: the accelerated drag (whole units of |d|^1.4, vertical movement counted
// twice), its scales of 1000, 4000 and 5000 units, the default reset, the per-knob wheel step, and
// that it never paints over the readout beneath it.
#include <gtest/gtest.h>

#include <vector>

#include "controls/invisible_knob.h"
#include "tests/controls/controls_fixture.h"

namespace {

using namespace controlstest;

constexpr int kTag = 260;
constexpr CCoord kX = 50;
constexpr CCoord kY = 50;

struct InvisibleKnobTest : FrameTest {
    CInvisableKnob* knob(float value = 0.5f) {
        auto* k = new CInvisableKnob(CRect(40, 40, 80, 60), &listener, kTag);
        k->setValue(value);
        return add(k);
    }
};

// One mouse move, as a change from the previous position.
struct Step {
    double dx;
    double dy;
    int32_t buttons = kLButton;
};

std::vector<Step> repeated(int times, Step step) {
    return std::vector<Step>(size_t(times), step);
}

TEST_F(InvisibleKnobTest, FastStrokesCoverMoreOfTheRangeThanSlowOnes) {
    const int32_t shift = kLButton | kShift;
    struct Case {
        const char* what;
        int32_t pressButtons;
        std::vector<Step> steps;
        float expected;
    };
    std::vector<Step> upThenDown = repeated(10, {0, -1});
    for (const Step& s : repeated(10, {0, 1})) upThenDown.push_back(s);
    std::vector<Step> shiftInAndOut = repeated(10, {0, -1});
    for (const Step& s : {Step{0, -1, shift}, Step{0, -1, shift}, Step{0, -1}, Step{0, -1}}) shiftInAndOut.push_back(s);
    const Case cases[] = {
        {"1 px right", kLButton, {{1, 0}}, 0.5005f},
        {"1 px up counts twice", kLButton, {{0, -1}}, 0.501f},
        {"one 10 px move up", kLButton, {{0, -10}}, 0.533f},
        {"ten 1 px moves up", kLButton, repeated(10, {0, -1}), 0.51f},
        // Each 1 px move down takes 3 whole units off, each move up adds 2.
        {"ten up, ten down", kLButton, upThenDown, 0.495f},
        {"2 right and 1 down cancel", kLButton, {{2, 1}}, 0.5f},
        // The running count is truncated toward zero, also once it has gone below zero.
        {"count below zero", kLButton, {{0, 10}, {0, 1}}, 0.466f},
        {"shift from the press: 4000 units", shift, {{0, -1, shift}}, 0.50025f},
        // The move on which the buttons change still counts at the old scale.
        {"shift in and out mid-drag: 5000 units, then 1000", kLButton, shiftInAndOut, 0.5124f},
        {"moves without the left button do nothing", kLButton, {{0, -10, 0}}, 0.5f},
    };
    for (const Case& c : cases) {
        CInvisableKnob* k = knob();
        EXPECT_EQ(down(kX, kY, c.pressButtons), kMouseEventHandled) << c.what;
        CCoord x = kX;
        CCoord y = kY;
        for (const Step& s : c.steps) move(x += s.dx, y += s.dy, s.buttons);
        EXPECT_NEAR(k->getValue(), c.expected, 2e-6) << c.what;
        EXPECT_EQ(up(x, y), kMouseEventHandled);
        frame->removeView(k);
    }
}

TEST_F(InvisibleKnobTest, PastTheTopTheStrokeKeepsCountingUntilItComesBack) {
    CInvisableKnob* k = knob(0.9f);
    down(kX, kY);
    CCoord y = kY;
    for (int i = 0; i < 10; ++i) move(kX, y -= 10, kLButton);  // 66 units each: D = 330
    EXPECT_EQ(k->getValue(), 1.0f);
    for (int i = 0; i < 6; ++i) move(kX, y += 10, kLButton);  // 67 units back each: D = 129
    EXPECT_EQ(k->getValue(), 1.0f);
    move(kX, y += 10, kLButton);  // D = 95.5
    EXPECT_NEAR(k->getValue(), 0.9955f, 2e-6);
}

TEST_F(InvisibleKnobTest, ReportsChangesInsideTheEditOfThePress) {
    CInvisableKnob* k = knob();
    k->setValue(0.7f);           // pushed by the editor, not drawn yet
    down(kX, kY);                // d = 0, but the value differs from the one last drawn
    move(kX, kY, kLButton);      // drawn since (invalidated): nothing to tell
    move(kX + 2, kY, kLButton);  // +0.001
    up(kX + 2, kY);
    EXPECT_EQ(log, gesture(kTag, {"0.7", "0.701"}));
    EXPECT_NEAR(k->getValue(), 0.701f, 1e-6);
}

TEST_F(InvisibleKnobTest, LeftAndControlExactlyResetsTheDefault) {
    CInvisableKnob* k = knob();
    k->setDefaultValue(0.28125f);
    EXPECT_EQ(down(kX, kY, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(k->getValue(), 0.28125f);
    // The press's own edit around the toolkit's reset edit.
    EventLog expected{"listener begin 260", "editor begin 260"};
    for (const std::string& line : gesture(kTag, {"0.28125"})) expected.push_back(line);
    expected.insert(expected.end(), {"editor end 260", "listener end 260"});
    EXPECT_EQ(log, expected);

    k->setValue(0.5f);
    EXPECT_EQ(down(kX, kY, kLButton | kControl | kShift), kMouseEventHandled);  // a fine drag instead
    up(kX, kY);
    EXPECT_FLOAT_EQ(k->getValue(), 0.5f);
    EXPECT_EQ(down(kX, kY, kRButton), kMouseEventNotHandled);
}

TEST_F(InvisibleKnobTest, WheelStepsByTheKnobsFactorTimesTheWheelIncrement) {
    struct Case {
        float factor;
        float distance;
        int32_t buttons;
        float change;
    };
    const Case cases[] = {
        {0.01f, 1, 0, 0.001f},    {0.0025f, 1, 0, 0.00025f}, {0.6f, 1, 0, 0.06f},
        {0.6f, 1, kShift, 0.06f}, {0.025f, -2, 0, -0.005f},  {0.6f, 0.5f, 0, 0.03f},
    };
    CInvisableKnob* k = knob();
    for (const Case& c : cases) {
        k->setWheelFactor(c.factor);
        k->setValue(0.5f);
        frame->redrawInvalid();
        log.clear();
        EXPECT_TRUE(wheel(kX, kY, c.distance, c.buttons));
        EXPECT_NEAR(k->getValue(), 0.5f + c.change, 1e-6) << c.factor;
        EXPECT_EQ(log.size(), 5u);  // begin, told, end
    }
    k->setValue(1.0f);
    frame->redrawInvalid();
    log.clear();
    EXPECT_TRUE(wheel(kX, kY, 1));
    EXPECT_TRUE(log.empty());
    k->setMouseEnabled(false);
    EXPECT_FALSE(k->onWheel(CPoint(kX, kY), 1.0f, 0));
}

TEST_F(InvisibleKnobTest, EnteringAndLeavingWriteTheHoverTag) {
    knob();
    move(50, 50);
    EXPECT_EQ(listener.hoveredTag, kTag);
    move(90, 90);
    EXPECT_EQ(listener.hoveredTag, -1);
}

TEST_F(InvisibleKnobTest, NeverPaintsOverTheReadoutBeneath) {
    auto* readout = add(new guitest::LoggingView(CRect(30, 30, 90, 70), "readout", log));
    readout->fill = CColor{10, 200, 30, 255};
    CInvisableKnob* k = knob();
    k->invalid();
    EXPECT_EQ(shown(50, 50), readout->fill);
    EXPECT_FALSE(k->isDirty());
}

TEST_F(InvisibleKnobTest, CopiesKeepTheirWheelFactor) {
    CInvisableKnob* k = knob();
    k->setWheelFactor(0.6f);
    auto* copy = static_cast<CInvisableKnob*>(k->newCopy());
    EXPECT_TRUE(copy->isTypeOf("CInvisableKnob"));
    EXPECT_TRUE(copy->isTypeOf("CControl"));
    copy->setValue(0.5f);
    copy->onWheel(CPoint(), 1.0f, 0);
    EXPECT_NEAR(copy->getValue(), 0.56f, 1e-6);
    copy->forget();
}

}  // namespace
