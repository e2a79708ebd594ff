// Bridge parameters and programs: names and flags under the VST indices, the host's writes muted
// until the first refresh, the effect's own automation reaching the host, and the refresh
// countdown after the effect changed many values at once.
#include <gtest/gtest.h>

#include "tests/aax/bridge_fixture.h"

namespace tapestrine::bridge::testing {
namespace {

class RecordingListener final : public juce::AudioProcessorListener {
public:
    // Records each (index, value) the processor reports, in the order they arrive.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override {
        changes.emplace_back(index, value);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    std::vector<std::pair<int, float>> changes;
};

class ParametersTest : public FakeEffectTest {
protected:
    void SetUp() override {
        // 216 names, one for each parameter. The empty ones and those at 8 and 9 drive the
        // automatable rule.
        control.names = std::vector<std::string>(216, "");
        control.names[0] = "POWER";
        control.names[1] = "Input";
        control.names[8] = "-----";
        control.names[9] = "~hidden";
        control.names[12] = "PhaseMod";
        control.names[215] = "VarRev";
        // Labels are given only for indices 0 to 3. Any other index has none.
        control.labels = {"", "dB", "dB", "%"};
        p = makeProcessor();
        // The listener is attached after makeProcessor, so nothing reported during loading is
        // recorded.
        p->addListener(&listener);
    }
    // The listener member is destroyed before p, so it must be removed here, or p would keep
    // pointing at it.
    void TearDown() override { p->removeListener(&listener); }

    void tick(int n = 1) {
        // The timer is driven by hand: one timerCallback is one tick.
        for (int i = 0; i < n; ++i) p->timerCallback();
    }
    // Calls the host callback as the effect would, which arms the refresh countdown.
    void updateDisplay() { hostCallback(p->effect, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f); }
    void automate(VstInt32 index, float value) {
        // The automated value travels in the opt argument, and the index in index.
        hostCallback(p->effect, audioMasterAutomate, index, 0, nullptr, value);
    }
    // Runs a first refresh, which ends the start-up mute.
    void goLive() {
        updateDisplay();
        // The refresh runs on the third tick after the display update, and that refresh lifts the
        // mute.
        tick(3);
        ASSERT_FALSE(p->hostWritesMuted);
        // Cleared so that a test sees only what happens after going live.
        listener.changes.clear();
        control.parameterWrites.clear();
    }

    std::unique_ptr<WraperAudioProcessor> p;
    RecordingListener listener;
};

TEST_F(ParametersTest, NamesAreIndexColonEffectName) {
    const std::pair<int, const char*> cases[] = {{0, "0: POWER"},      {1, "1: Input"},      {8, "8: -----"},
                                                 {12, "12: PhaseMod"}, {215, "215: VarRev"}, {216, "216: "},
                                                 {-1, "-1: "}};
    for (const auto& [index, name] : cases) EXPECT_EQ(p->getParameterName(index), name) << index;
    // The second argument caps the length: "215: VarRev" cut to 5 characters is "215: ". With 100
    // the whole name fits.
    EXPECT_EQ(p->getParameterName(215, 5), "215: ");
    EXPECT_EQ(p->getParameterName(12, 100), "12: PhaseMod");
}

TEST_F(ParametersTest, AutomatableUnlessTheNameIsEmptyOrMarked) {
    // Index 100 has an empty name, 8 and 9 carry the marked names, and 216 and -1 are out of
    // range. All of them are not automatable.
    const std::pair<int, bool> cases[] = {{0, true},  {12, true},   {215, true},  {8, false},
                                          {9, false}, {100, false}, {216, false}, {-1, false}};
    for (const auto& [index, automatable] : cases) EXPECT_EQ(p->isParameterAutomatable(index), automatable) << index;
}

TEST_F(ParametersTest, TextsLabelsStepsAndProgramNames) {
    control.parameterWrites.clear();
    p->setEffectParameter(3, 0.25f);
    EXPECT_EQ(p->getParameterText(3), "0.250");  // the current value, never a probe
    EXPECT_EQ(p->getEffectParameterLabel(1), "dB");
    EXPECT_EQ(p->getEffectParameterLabel(3), "%");
    EXPECT_EQ(p->getEffectParameterLabel(216), "");
    // The step count is 100 for any index, even one out of range.
    for (int index : {-5, 0, 215, 999}) EXPECT_EQ(p->getParameterNumSteps(index), 100);

    control.numPrograms = 3;
    control.programNames = {"Zero", "One", "Two"};
    // A new processor is made after numPrograms is set, and it must report the three programs.
    auto three = makeProcessor();
    three->setCurrentProgram(2);
    // Any index, even 77, gives the current program's name.
    for (int index : {0, 1, 2, 77}) EXPECT_EQ(three->getProgramName(index), "Two");
    EXPECT_EQ(three->getNumPrograms(), 3);
    EXPECT_EQ(three->getCurrentProgram(), 2);
}

TEST_F(ParametersTest, ValueTextIsReadNoFurtherThanItsBuffer) {
    // The fake fills the text buffer with no terminator. The result is exactly 1024 characters, so
    // reading stops at the buffer's end.
    control.displayWithoutTerminator = true;
    EXPECT_EQ(p->getParameterText(0), juce::String::repeatedString("x", 1024));
}

TEST_F(ParametersTest, OutOfRangeIndicesNeverReachTheEffect) {
    // Going live first keeps the mute from hiding writes that would otherwise get through.
    goLive();
    const size_t before = control.dispatches.size();
    for (int index : {-1, 216, 100000}) {
        p->setParameter(index, 0.5f);
        p->setEffectParameter(index, 0.5f);
        EXPECT_EQ(p->getParameter(index), 0.0f);
        EXPECT_EQ(p->getEffectParameter(index), 0.0f);
        EXPECT_EQ(p->getParameterText(index), "");
        automate(index, 0.5f);
    }
    // No write, dispatch or host notification came from any of the three bad indices.
    EXPECT_TRUE(control.parameterWrites.empty());
    EXPECT_EQ(control.dispatches.size(), before);
    EXPECT_TRUE(listener.changes.empty());
}

TEST_F(ParametersTest, HostWritesAreMutedUntilTheFirstRefresh) {
    p->setParameter(3, 0.7f);
    // While muted, a host write is dropped, so the parameter still reads 0.
    EXPECT_EQ(p->getParameter(3), 0.0f);
    EXPECT_TRUE(control.parameterWrites.empty());
    goLive();
    p->setParameter(3, 0.7f);
    EXPECT_EQ(p->getParameter(3), 0.7f);
    // The bridge's own writes ignore the mute.
    auto fresh = makeProcessor();
    fresh->setEffectParameter(4, 0.6f);
    EXPECT_EQ(fresh->getEffectParameter(4), 0.6f);
}

TEST_F(ParametersTest, RefreshRunsThreeTicksAfterTheLastDisplayUpdate) {
    updateDisplay();  // at tick t
    tick();
    updateDisplay();  // at t + 1: replaces the pending one
    tick(2);          // t + 2, t + 3
    EXPECT_TRUE(listener.changes.empty());
    EXPECT_TRUE(p->hostWritesMuted);
    tick();  // t + 4
    // One change for each of the 216 parameters, on the third tick after the second update.
    EXPECT_EQ(listener.changes.size(), 216u);
    EXPECT_EQ(p->refreshCountdown, 0);
    tick();
    // The countdown is 0 just after the refresh and -1 on the next tick, when it is idle.
    EXPECT_EQ(p->refreshCountdown, -1);
    tick(10);
    // Ten more ticks bring no second refresh without a new display update.
    EXPECT_EQ(listener.changes.size(), 216u);
}

TEST_F(ParametersTest, RefreshTellsTheHostEveryValueWithoutEchoingIntoTheEffect) {
    control.numPrograms = 3;
    auto q = makeProcessor();
    RecordingListener heard;
    q->addListener(&heard);
    // Each value i/1000 is distinct, so a change reported under the wrong index would fail below.
    for (int i = 0; i < 216; ++i) q->setEffectParameter(i, float(i) / 1000.0f);
    q->setCurrentProgram(2);
    // cachedProgram is made stale on purpose, so the refresh must read the current program, 2,
    // from the effect.
    q->cachedProgram = 0;
    control.parameterWrites.clear();
    q->refreshFromEffect();
    ASSERT_EQ(heard.changes.size(), 216u);
    for (int i = 0; i < 216; ++i) {
        EXPECT_EQ(heard.changes[size_t(i)].first, i);
        EXPECT_EQ(heard.changes[size_t(i)].second, float(i) / 1000.0f);
    }
    // Reporting the values to the host wrote nothing back into the effect.
    EXPECT_TRUE(control.parameterWrites.empty());
    EXPECT_EQ(q->cachedProgram, 2);
    EXPECT_FALSE(q->hostWritesMuted);
    EXPECT_FALSE(q->refreshing);
    q->removeListener(&heard);
}

TEST_F(ParametersTest, RefreshFallingDuringAStateLoadIsSkipped) {
    updateDisplay();
    // Two ticks pass, so the next tick is the third, the one that would refresh.
    tick(2);
    p->applyingState = true;
    tick();
    p->applyingState = false;
    EXPECT_TRUE(listener.changes.empty());
    EXPECT_TRUE(p->hostWritesMuted);
    tick(5);
    EXPECT_TRUE(listener.changes.empty());  // skipped, not postponed
}

TEST_F(ParametersTest, DisplayUpdateBeforeTheEffectIsReadyArmsNothing) {
    p->effectReady = false;
    updateDisplay();
    // With effectReady false, the update leaves the countdown at -1.
    EXPECT_EQ(p->refreshCountdown, -1);
}

// The effect's automation goes to the host, and the framework also writes it back into the
// effect once: the echo is kept, and counted here.
TEST_F(ParametersTest, EffectAutomationReachesTheHostAndEchoesOnce) {
    automate(5, 0.3f);  // still muted: the host hears it, the echo is dropped
    EXPECT_EQ(listener.changes, (std::vector<std::pair<int, float>>{{5, 0.3f}}));
    EXPECT_TRUE(control.parameterWrites.empty());
    goLive();
    automate(5, 0.4f);
    EXPECT_EQ(listener.changes, (std::vector<std::pair<int, float>>{{5, 0.4f}}));
    // Once live, the framework's echo of the automated value reaches the effect exactly once.
    EXPECT_EQ(control.parameterWrites, (std::vector<std::pair<VstInt32, float>>{{5, 0.4f}}));
}

}  // namespace
}  // namespace tapestrine::bridge::testing
