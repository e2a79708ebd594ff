// The held steppers' auto-repeat from the idle pass, driven by the manual clock: the note walking
// and wrapping, the tempo speeding up and stopping at its ends, the tap delay's 1 ms and 10 ms
// repeats (one note unit under tempo sync), the fade restart while held, and the linked taps.
// A stepper is held as its press leaves it: the button at 1, the held and first flags set, the
// step time stamped now.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/bar_knobs.h"
#include "controls/cnew_buttons.h"
#include "tests/editor/display_fixture.h"

namespace {

constexpr float kMsPerBuffer = 8000.0f;  // the tap delays are fractions of an 8-second buffer

class StepperRepeat : public editortest::DisplayTest {
protected:
    void SetUp() override { openForIdlePasses(); }
    uint32_t now() { return clock.tickCountMs(); }
    float value(int32_t index) { return effect->getParameterInternal(index); }

    void holdNote(bool up) {
        (up ? ed().time.noteUpButton : ed().time.noteDownButton)->setValue(1.0f);
        ed().steppers.noteRepeatHeld = true;
        ed().steppers.noteRepeatFirst = true;
        ed().steppers.noteRepeatTime = now();
    }
    void holdTempo(bool up) {
        (up ? ed().time.tempoUpButton : ed().time.tempoDownButton)->setValue(1.0f);
        ed().steppers.tempoRepeatHeld = true;
        ed().steppers.tempoRepeatFirst = true;
        ed().steppers.tempoRepeatTime = now();
        ed().steppers.tempoPressTime = now();
    }
    void holdTap(int tap, bool up) {
        ed().steppers.tapRepeatHeld = true;
        ed().steppers.tapRepeatFirst = true;
        ed().steppers.tapRepeatTime = now();
        ed().steppers.tapRepeatIndex = static_cast<uint16_t>(tap);
        ed().steppers.tapRepeatUp = up;
    }
    float delayMs(int tap) { return value(kDelayTimeTap0 + tap) * kMsPerBuffer; }
    void setDelayMs(int tap, float ms) { effect->setParameter(kDelayTimeTap0 + tap, ms / kMsPerBuffer); }
};

TEST_F(StepperRepeat, TheNoteRepeatsAfterItsFirstWaitAndWrapsAtBothEnds) {
    struct Case {
        bool up;
        float held;    // the note after the press's own step
        float first;   // after the first repeat, more than 1500 ms later
        float second;  // after the next, more than 200 ms after that
    } cases[] = {
        {true, 15.0f / 16, 1.0f, 1.0f / 16},
        {true, 1.0f, 1.0f / 16, 2.0f / 16},
        {false, 2.0f / 16, 1.0f / 16, 1.0f},
        {false, 1.0f / 16, 1.0f, 15.0f / 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.up ? "up from " : "down from ") << c.held * 16 << "/16");
        effect->setParameter(kCurrentNote, c.held);
        holdNote(c.up);
        host.clear();
        idleAfter(1500);
        EXPECT_FLOAT_EQ(value(kCurrentNote), c.held);
        idleAfter(1);
        EXPECT_FLOAT_EQ(value(kCurrentNote), c.first);
        EXPECT_EQ(hintLine(), "Delay Time Quantize Type           ");
        idleAfter(200);
        EXPECT_FLOAT_EQ(value(kCurrentNote), c.first);
        idleAfter(1);
        EXPECT_FLOAT_EQ(value(kCurrentNote), c.second);

        // Each repeat reaches the host as automation.
        const auto automation = host.callsOf(audioMasterAutomate);
        ASSERT_EQ(automation.size(), 2u);
        EXPECT_EQ(automation[1].index, kCurrentNote);
        EXPECT_FLOAT_EQ(automation[1].opt, c.second);

        // The button's release stops the repeat even before the held flag is cleared.
        (c.up ? ed().time.noteUpButton : ed().time.noteDownButton)->setValue(0.0f);
        idleAfter(1000);
        EXPECT_FLOAT_EQ(value(kCurrentNote), c.second);
        ed().steppers.noteRepeatHeld = false;
    }
}

TEST_F(StepperRepeat, AHeldTempoSpeedsUpAndStartsSlowlyAgainAfterANewPress) {
    constexpr float kStep = 1.0f / 3200;
    constexpr float kFastStep = 4.0f / 3200;
    effect->setParameter(kCurrentTempo, 0.5f);
    holdTempo(true);
    float expected = 0.5f;
    auto after = [&](uint32_t ms, float step) {
        idleAfter(ms);
        expected += step;
        EXPECT_NEAR(value(kCurrentTempo), expected, 1e-6f) << "at " << now() - ed().steppers.tempoPressTime << " ms";
    };
    after(500, 0.0f);
    after(1, kStep);  // the first repeat, more than 500 ms after the press
    EXPECT_EQ(hintLine(), "Current Tempo from Host Application");
    after(50, 0.0f);
    after(1, kStep);  // then more than 50 ms apart
    after(40, 0.0f);
    after(1500, kStep);  // 2092 ms held: a step whenever more than 1 ms has passed
    after(1, 0.0f);
    after(2, kStep);
    after(2, kStep);
    after(2000, kFastStep);  // 4096 ms held: the larger step
    after(2, kFastStep);

    // A release and a new press: slow again, and the small step.
    holdTempo(true);
    after(500, 0.0f);
    after(1, kStep);
    after(51, kStep);
}

TEST_F(StepperRepeat, TheTempoStopsAtItsEnds) {
    struct Case {
        bool up;
        float start;
        float end;
    } cases[] = {{true, 0.9999f, 1.0f}, {false, 0.0002f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.up ? "up" : "down");
        effect->setParameter(kCurrentTempo, c.start);
        holdTempo(c.up);
        idleAfter(501);
        EXPECT_EQ(value(kCurrentTempo), c.end);
        idleAfter(51);
        EXPECT_EQ(value(kCurrentTempo), c.end);
        (c.up ? ed().time.tempoUpButton : ed().time.tempoDownButton)->setValue(0.0f);
        ed().steppers.tempoRepeatHeld = false;
    }
}

TEST_F(StepperRepeat, AHeldTapDelayStepperRepeatsByTheModesUnit) {
    struct Case {
        const char* what;
        float mode;         // kTimeTempoSync
        int32_t readBack;   // the tap's delay in the mode's unit
        float laterRepeat;  // units added by each repeat after the first
    } cases[] = {
        {"time: 1 ms, then 10 ms", 0.0f, kDelayTimeTap0Proces_ms, 10.0f},
        {"note: one unit each time", 0.5f, kDelayTimeTap0Proces_note, 1.0f},
    };
    constexpr int kTap = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        effect->setParameter(kTimeTempoSync, c.mode);
        setDelayMs(kTap, 1000.0f);
        const float start = value(c.readBack + kTap);
        holdTap(kTap, true);
        idleAfter(1000);
        EXPECT_EQ(value(c.readBack + kTap), start);
        idleAfter(1);
        EXPECT_EQ(value(c.readBack + kTap), start + 1.0f);
        idleAfter(50);
        EXPECT_EQ(value(c.readBack + kTap), start + 1.0f);
        idleAfter(1);
        EXPECT_EQ(value(c.readBack + kTap), start + 1.0f + c.laterRepeat);
        idleAfter(51);
        EXPECT_EQ(value(c.readBack + kTap), start + 1.0f + 2 * c.laterRepeat);
        EXPECT_EQ(hintLine().substr(0, 17), "Tap 3 Delay Time:");

        // The tap's knob shows the new delay at the zoom's scale.
        const float shown = std::min(1.0f, value(kDelayDisplay0 + kTap) * ed().graph.delayDisplayScale);
        EXPECT_FLOAT_EQ(ed().taps.delayTimeKnobs[kTap]->getValue(), shown);
        ed().steppers.tapRepeatHeld = false;
    }
}

TEST_F(StepperRepeat, WhileATapDelayStepperIsHeldTheTapFadesInAgainInEveryPass) {
    // Suspended, each restart reaches the engine at once (resumed, the next block takes it).
    effect->suspend();
    auto& fades = effect->getEngine().tapFadeGains;
    constexpr int kTap = 5;
    setDelayMs(kTap, 500.0f);
    holdTap(kTap, false);
    for (uint32_t ms : {10u, 991u, 10u}) {  // before, at and after the first repeat
        fades[kTap] = 1.0f;
        fades[kTap - 1] = 1.0f;
        idleAfter(ms);
        EXPECT_EQ(fades[kTap], 0.0f) << "a pass " << ms << " ms later";
    }
    EXPECT_EQ(fades[kTap - 1], 1.0f) << "only the held stepper's tap";

    ed().steppers.tapRepeatHeld = false;
    fades[kTap] = 1.0f;
    idleAfter(10);
    EXPECT_EQ(fades[kTap], 1.0f);
}

TEST_F(StepperRepeat, LinkedTapsFollowTheRepeatByRatioOrByTheSameChange) {
    // Taps 1, 4 and 6 linked; tap 3 is not. Tap 1's stepper is held; its first repeat is one ms.
    constexpr int kStepped = 1, kLinked = 4, kLinkedAtZero = 6, kUnlinked = 3;
    struct Case {
        const char* what;
        int32_t buttons;
        bool up;
        float stepped;  // tap 1 before the repeat, ms
        float linked;   // tap 4 before, ms (tap 6 starts at linkedAtZero)
        float linkedAtZero;
        float linkedAfter;  // ms
        float linkedAtZeroAfter;
    } cases[] = {
        {"no modifier: in proportion, a tap at 0 takes the new delay", kLButton, true, 1000, 2000, 0, 2002, 1001},
        {"shift: the same change", kLButton | kShift, true, 1000, 2000, 0, 2001, 1},
        {"alt: no linked tap follows", kLButton | kAlt, true, 1000, 2000, 0, 2000, 0},
        {"in proportion beyond the buffer: its end", kLButton, true, 2, 7200, 0, 8000, 3},
        {"the same change below 0: 0", kLButton | kShift, false, 250, 0, 100, 0, 99},
        {"from a stepped tap at 0: the others keep their delays", kLButton, true, 0, 2000, 0, 2000, 1},
    };
    effect->setParameter(kTimeTempoSync, 0.0f);
    for (int tap : {kStepped, kLinked, kLinkedAtZero}) effect->setParameter(kLinkTap0 + tap, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setDelayMs(kStepped, c.stepped);
        setDelayMs(kLinked, c.linked);
        setDelayMs(kLinkedAtZero, c.linkedAtZero);
        setDelayMs(kUnlinked, 500.0f);
        moveMouse(700, 20, c.buttons);
        holdTap(kStepped, c.up);
        idleAfter(1001);
        EXPECT_NEAR(delayMs(kStepped), c.stepped + (c.up ? 1.0f : -1.0f), 0.01f);
        EXPECT_NEAR(delayMs(kLinked), c.linkedAfter, 0.01f);
        EXPECT_NEAR(delayMs(kLinkedAtZero), c.linkedAtZeroAfter, 0.01f);
        EXPECT_NEAR(delayMs(kUnlinked), 500.0f, 0.01f);
        // A linked tap that moves has its knob follow.
        if (c.linkedAfter != c.linked) {
            const float shown = std::min(1.0f, value(kDelayDisplay0 + kLinked) * ed().graph.delayDisplayScale);
            EXPECT_FLOAT_EQ(ed().taps.delayTimeKnobs[kLinked]->getValue(), shown);
        }
        ed().steppers.tapRepeatHeld = false;
        moveMouse(700, 20);
    }
}

}  // namespace

// The window's own buttons: the press (the editor's edit dispatch) steps once and starts the hold
// that the idle repeats after the first wait; the release ends it.
TEST_F(StepperRepeat, APressOnTheWindowsStepperStartsTheRepeatAndItsReleaseEndsIt) {
    effect->setParameter(kTimeTempoSync, 0.0f);
    struct Case {
        const char* what;
        CControl* button;
        int32_t index;  // what the stepper moves
        float start;
        uint32_t firstWaitMs;
    };
    const Case cases[] = {
        {"note up", ed().time.noteUpButton, kCurrentNote, 0.5f, 1500},
        {"tempo up", ed().time.tempoUpButton, kCurrentTempo, 0.5f, 500},
        {"tap 3 delay up", ed().taps.delayTimeTapUpButtons[2], kDelayTimeTap0 + 2, 0.125f, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        effect->setParameter(c.index, c.start);
        moveMouse(-10, -10, kLButton);
        c.button->setValue(1.0f);
        ed().valueChanged(c.button);
        const float pressed = value(c.index);
        EXPECT_GT(pressed, c.start);
        idleAfter(c.firstWaitMs);
        EXPECT_EQ(value(c.index), pressed);
        idleAfter(1);
        EXPECT_NEAR(value(c.index) - pressed, pressed - c.start, 1e-6f);

        const float released = value(c.index);
        c.button->setValue(0.0f);
        ed().valueChanged(c.button);
        moveMouse(-10, -10, 0);
        idleAfter(5000);
        EXPECT_EQ(value(c.index), released);
    }
}
