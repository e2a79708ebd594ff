// Loop buttons: stepping through their states by click in both directions with wrap-around, the
// value each reports, setValueFromHost's state rules, and the picture each state shows.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/loop_buttons.h"
#include "platform/gui/cbitmap.h"
#include "tests/controls/controls_fixture.h"

namespace {

using namespace controlstest;

// These are the ids of the colour strips the fixture serves, with three and four frames; a state's
// picture is then the colour of its frame.
constexpr int32_t kThreeStates = 201;
constexpr int32_t kFourStates = 202;

struct LoopButtonTest : FrameTest {
    LoopButtonTest() {
        serveColourStrips({{kThreeStates, 3}, {kFourStates, 4}}, 4, 4);
        three = new CBitmap(kThreeStates);
        four = new CBitmap(kFourStates);
    }
    ~LoopButtonTest() override {
        three->forget();
        four->forget();
    }
    CBitmap* three;
    CBitmap* four;
    // The box holds the click point (12, 12) and the sampled pixel (11, 11).
    const CRect box{10, 10, 14, 14};

    // Clicks the button at (12, 12) until it shows state.
    void clickTo(CLoopButton& button, int32_t state) {
        while (button.getStateIndex() != state) down(12, 12);
        // Clearing the log here keeps the stepping clicks out of what a case compares.
        log.clear();
    }
};

// A plain, Alt or double left click steps forward and Control steps back, with 2→0 and 0→2
// wrapping. A feedback button's value is the state index itself. Each click is reported as a full
// gesture followed by an editor idle call.
TEST_F(LoopButtonTest, FeedbackModeButtonStepsAndWrapsBothWays) {
    auto* mode = add(new CLoopButtonFB(box, &listener, 176, three));
    struct Case {
        int32_t from;
        int32_t buttons;
        int32_t to;
        const char* told;
    };
    const Case cases[] = {
        {0, kLButton, 1, "1"},
        {1, kLButton, 2, "2"},
        {2, kLButton, 0, "0"},
        {0, kLButton | kControl, 2, "2"},
        {2, kLButton | kControl, 1, "1"},
        {1, kLButton | kControl | kShift, 2, "2"},  // 50 is not exactly 34: forward
        {2, kLButton | kAlt, 0, "0"},
        {0, kLButton | kDoubleClick, 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " with buttons " + std::to_string(c.buttons));
        clickTo(*mode, c.from);
        EXPECT_EQ(down(12, 12, c.buttons), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_EQ(mode->getStateIndex(), c.to);
        EXPECT_EQ(mode->getValue(), static_cast<float>(c.to));
        EventLog expected = gesture(176, {c.told});
        expected.push_back("editor idle");
        EXPECT_EQ(log, expected);
        EXPECT_EQ(shown(11, 11), kPictureColours[c.to]);
    }
}

// A four-state button reports state/(count−1): state 1 gives 1/3 and state 3 gives 1.0. The fourth
// click wraps back to 0.
TEST_F(LoopButtonTest, GeneralButtonReportsTheStatesPosition) {
    auto* button = add(new CLoopButton(box, &listener, 90, four, 4));
    const std::pair<int32_t, float> cases[] = {{1, 1.0f / 3.0f}, {2, 2.0f / 3.0f}, {3, 1.0f}, {0, 0.0f}};
    for (auto [state, value] : cases) {
        down(12, 12);
        EXPECT_EQ(button->getStateIndex(), state);
        EXPECT_FLOAT_EQ(button->getValue(), value);
        EXPECT_EQ(shown(11, 11), kPictureColours[state]);
    }
}

// Refusing right presses and the wheel does not stop hovering: the move still writes the button's
// tag.
TEST_F(LoopButtonTest, OtherButtonsAndTheWheelAreNotTaken) {
    auto* mode = add(new CLoopButtonFB(box, &listener, 176, three));
    EXPECT_EQ(down(12, 12, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(down(12, 12, kRButton | kControl), kMouseEventNotHandled);
    EXPECT_FALSE(wheel(12, 12, 1.0f));
    EXPECT_EQ(mode->getStateIndex(), 0);
    EXPECT_EQ(log, EventLog{});
    move(12, 12);
    EXPECT_EQ(listener.hoveredTag, 176);
}

TEST_F(LoopButtonTest, SetValueFromHostPicksTheStateAndTellsNobody) {
    struct Case {
        float in;
        int32_t state;
        float value;
    };
    const Case feedback[] = {
        {2.0f, 2, 2.0f},  {0.5f, 1, 0.5f}, {1.0f, 1, 1.0f}, {7.0f, 2, 7.0f},
        {-1.0f, 0, 0.0f}, {0.0f, 0, 0.0f}, {NAN, 0, 0.0f},
    };
    const Case general[] = {
        {0.25f, 1, 0.25f}, {0.24f, 0, 0.24f}, {0.75f, 2, 0.75f}, {1.5f, 2, 1.0f}, {-0.5f, 0, 0.0f}, {NAN, 0, 0.0f},
    };
    auto* mode = add(new CLoopButtonFB(box, &listener, 176, three));
    for (const Case& c : feedback) {
        SCOPED_TRACE(c.in);
        mode->setValueFromHost(c.in);
        EXPECT_EQ(mode->getStateIndex(), c.state);
        EXPECT_EQ(mode->getValue(), c.value);
        EXPECT_EQ(shown(11, 11), kPictureColours[c.state]) << "repainted by the dirty test";
    }
    // The feedback button is removed so the general button alone occupies the same box.
    frame->removeView(mode);
    auto* button = add(new CLoopButton(box, &listener, 90, three, 3));
    for (const Case& c : general) {
        SCOPED_TRACE(c.in);
        button->setValueFromHost(c.in);
        EXPECT_EQ(button->getStateIndex(), c.state);
        EXPECT_EQ(button->getValue(), c.value);
    }
    EXPECT_EQ(log, EventLog{});
}

// Without a listener the state still advances, and only the editor's begin, end and idle calls
// appear.
TEST_F(LoopButtonTest, WithoutAListenerAClickOnlyOpensAndClosesItsEdit) {
    auto* mode = add(new CLoopButtonFB(box, nullptr, 176, three));
    EXPECT_EQ(down(12, 12), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(mode->getStateIndex(), 1);
    EXPECT_EQ(log, (EventLog{"editor begin 176", "editor end 176", "editor idle"}));
}

TEST(LoopButton, NeedsTwoStatesAndCopiesItsState) {
    // A count of 1 is raised to two states.
    CLoopButton lone(CRect(0, 0, 4, 4), nullptr, 1, nullptr, 1);
    EXPECT_EQ(lone.getStateCount(), 2);
    CLoopButton button(CRect(0, 0, 4, 4), nullptr, 5, nullptr, 5, 7);
    // With five states, 0.5 lands on the middle state, 2.
    button.setValueFromHost(0.5f);
    EXPECT_TRUE(button.isTypeOf("CLoopButton"));
    EXPECT_TRUE(button.isTypeOf("CControl"));
    // newCopy returns a new view that this test releases with forget.
    CView* copy = button.newCopy();
    auto* same = dynamic_cast<CLoopButton*>(copy);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->getStateCount(), 5);
    EXPECT_EQ(same->getStateIndex(), 2);
    EXPECT_EQ(same->getStyle(), 7);
    EXPECT_EQ(same->getValue(), 0.5f);
    copy->forget();
}

}  // namespace
