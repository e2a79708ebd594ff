// The tap pad: a sequence of presses sets the delays of the taps (TAP mode) or the master tempo
// (TEMPO mode) from the times between the taps, on a manual clock; presses from a MIDI controller
// on another thread keep their order and their times. And the idle-free edges: a press that
// follows a press, a closed window.
#include <gtest/gtest.h>

#include <thread>

#include "editor/gui_thread.h"
#include "tests/editor/editor_edit_fixture.h"
#include "tests/effect/host_lock_watch.h"

namespace {

using edittest::EditTest;

constexpr float kTapMode = 0.0f;
constexpr float kTempoMode = 1.0f;

class TapPadTest : public EditTest {
protected:
    TapPadTest() {
        resumeAt44100();
        hostSets(kTimeTempoSync, 0.0f);
        idle();
    }

    void padMode(float mode) {
        hostSets(kTapTempoPad, mode);
        idle();
        clearHost();
    }
    // The pad's press or release, as the pad button or a MIDI controller gives it to the editor.
    void pad(float value) {
        tapestrine::editor::GuiThreadScope gui;
        ed().setParameter(kTapPad, value);
    }
    // A click on the pad: the press, then the release.
    void tap() {
        pad(1.0f);
        pad(0.0f);
    }
    void tapAfter(uint32_t ms) {
        clock.advance(ms);
        tap();
    }
};

TEST_F(TapPadTest, TapModeSetsEachTapsDelayToItsTimeSinceTheFirstTap) {
    padMode(kTapMode);
    ASSERT_EQ(fx(kBufferSize), 352800.0f);
    ASSERT_EQ(fx(kSampleRate), 44100.0f);
    tap();
    EXPECT_TRUE(automations().empty());
    EXPECT_TRUE(ed().pad.delayTapActive);
    tapAfter(500);
    tapAfter(750);
    const std::vector<std::pair<int32_t, float>> expected = {{kDelayTimeTap0, 0.0625f}, {kDelayTimeTap1, 0.15625f}};
    EXPECT_EQ(automations(), expected);
    EXPECT_EQ(fx(kDelayTimeTap0), 0.0625f);
    EXPECT_EQ(fx(kDelayTimeTap1), 0.15625f);
    EXPECT_EQ(ed().pad.tapCount, 3);
}

TEST_F(TapPadTest, TapModeSendsNothingAfterTheNinthTap) {
    padMode(kTapMode);
    tap();
    for (int i = 0; i < 8; ++i) tapAfter(100);
    ASSERT_EQ(automations().size(), 8u);
    EXPECT_EQ(automations().back().first, kDelayTimeTap7);
    clearHost();
    tapAfter(100);  // the tenth: counted, nothing sent
    EXPECT_TRUE(automations().empty());
    EXPECT_EQ(ed().pad.tapCount, 10);
}

TEST_F(TapPadTest, TapModeTapNineSecondsLaterIsClampedToTheWholeBuffer) {
    padMode(kTapMode);
    tap();
    tapAfter(9000);
    ASSERT_EQ(automations().size(), 1u);
    EXPECT_EQ(automations()[0], std::make_pair(int32_t(kDelayTimeTap0), 1.0f));
}

TEST_F(TapPadTest, TempoModeTakesTheAverageTempoOfEveryTapSinceTheFirst) {
    padMode(kTempoMode);
    tap();
    EXPECT_TRUE(ed().pad.tempoTapActive);
    tapAfter(500);
    tapAfter(500);
    tapAfter(400);  // 3 intervals in 1400 ms: 128.57 BPM
    const auto sent = automations();
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& change : sent) EXPECT_EQ(change.first, kCurrentTempo);
    EXPECT_FLOAT_EQ(sent[0].second, 0.28125f);  // 120 BPM
    EXPECT_FLOAT_EQ(sent[1].second, 0.28125f);
    EXPECT_FLOAT_EQ(sent[2].second, (3.0f * 60000.0f / 1400.0f - 30.0f) / 320.0f);
    EXPECT_FLOAT_EQ(fx(kCurrentTempo), sent[2].second);
}

// The pad's index set through the effect on the GUI thread while no block runs: the effect applies
// the change holding its lock, but the pad is told as the change is made, before that, so its tempo
// reaches the host at once and never with the lock held (a host's callback may wait for a thread that
// needs that lock), and nothing is told again as the change is applied.
TEST_F(TapPadTest, APressThroughTheEffectTapsAtOnceOutsideTheEffectsLock) {
    padMode(kTempoMode);
    HostLockWatch watch(host, *effect);
    const auto padThroughEffect = [&](float value) {
        tapestrine::editor::GuiThreadScope gui;
        effect->setParameter(kTapPad, value);
    };
    for (int press = 0; press < 3; ++press) {
        clock.advance(press == 0 ? 0 : 500);
        padThroughEffect(1.0f);
        padThroughEffect(0.0f);
    }
    const edittest::Automations expected = {{kCurrentTempo, 0.28125f}, {kCurrentTempo, 0.28125f}};
    EXPECT_EQ(automations(), expected);  // 120 BPM from the times of the presses
    idle();
    EXPECT_EQ(automations(), expected) << "a tap told again";
    EXPECT_EQ(watch.callsUnderLock(), std::vector<VstInt32>{});
    EXPECT_EQ(watch.readsThatHung(), std::vector<VstInt32>{});
}

TEST_F(TapPadTest, TempoModeSendsNothingOutsideThirtyToThreeHundredTwentyBpm) {
    padMode(kTempoMode);
    tap();
    tapAfter(150);  // 400 BPM
    tapAfter(150);
    EXPECT_TRUE(automations().empty());
    EXPECT_EQ(ed().pad.tapCount, 3);
    EXPECT_TRUE(ed().pad.tempoTapActive);

    // Two taps within one tick make no tempo either.
    tapAfter(0);
    EXPECT_TRUE(automations().empty());
}

TEST_F(TapPadTest, TempoModeDoesNothingWhileTheHostsTempoRules) {
    padMode(kTempoMode);
    hostSets(kTimeTempoSync, 1.0f);
    idle();
    clearHost();
    tap();
    tapAfter(500);
    EXPECT_TRUE(automations().empty());
    EXPECT_EQ(ed().pad.tapCount, 0);
    EXPECT_FALSE(ed().pad.tapPadDown);
}

TEST_F(TapPadTest, APressThatFollowsAPressOnlyClearsTheHold) {
    padMode(kTapMode);
    pad(1.0f);
    clock.advance(200);
    pad(1.0f);  // not counted
    EXPECT_EQ(ed().pad.tapCount, 1);
    EXPECT_FALSE(ed().pad.tapPadDown);
    clock.advance(300);
    pad(1.0f);  // counted: 500 ms after the first
    EXPECT_EQ(ed().pad.tapCount, 2);
    ASSERT_EQ(automations().size(), 1u);
    EXPECT_EQ(automations()[0].second, 0.0625f);
}

// A MIDI controller mapped to the pad taps it on the audio thread: press, release and press arrive
// before any idle, and the idle takes them in order with the times they were posted at.
TEST_F(TapPadTest, PadPressesFromAnotherThreadKeepTheirOrderAndTimes) {
    padMode(kTapMode);
    std::thread audio([&] {
        effect->setParameter(kTapPad, 1.0f);
        clock.advance(30);
        effect->setParameter(kTapPad, 0.0f);
        clock.advance(470);
        effect->setParameter(kTapPad, 1.0f);
    });
    audio.join();
    EXPECT_EQ(ed().pad.tapCount, 0);  // nothing touched the editor yet
    clock.advance(4000);              // the idle comes late; the taps keep their own times
    idle();
    EXPECT_EQ(ed().pad.tapCount, 2);
    ASSERT_EQ(automations().size(), 1u);
    EXPECT_EQ(automations()[0], std::make_pair(int32_t(kDelayTimeTap0), 0.0625f));
}

TEST_F(TapPadTest, NothingHappensWhileTheWindowIsClosed) {
    padMode(kTapMode);
    closeWindow();
    tapestrine::editor::GuiThreadScope gui;
    ed().setParameter(kTapPad, 1.0f);
    EXPECT_EQ(ed().pad.tapCount, 0);
    EXPECT_FALSE(ed().pad.tapPadDown);
}

}  // namespace
