// MIDI hand-overs with the audio thread and the GUI thread running at once: processEvents and
// processReplacing on one thread; learning, the map's accessors, the edit state and the editor's
// idle on the other. And processEvents against a host thread inside the engine gate: it never
// waits there, and it changes nothing while the engine is held. Run it under ThreadSanitizer
// (label "threads"): every value that crosses between the two must be an atomic, and nothing the
// audio thread calls may lock or touch a view.
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "effect/engine_gate.h"
#include "tests/effect/gate_takes.h"
#include "tests/effect/midi_fixture.h"

using tapestrine::Preset;

namespace {

constexpr int kBlocks = 3000;
constexpr VstInt32 kFrames = 64;
// The GUI thread learns these controllers for the gain bars of taps 1..8.
constexpr uint8_t kFirstLearnedCc = 30;

class MidiThreads : public MidiTest {
protected:
    void SetUp() override {
        MidiTest::SetUp();
        dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        dispatch(effMainsChanged, 0, 1);
        map().setEntry(64, kAmtTap3);
    }

    // One audio block's worth of MIDI: a fixed controller, one of the learnable ones, a note.
    void audioThread() {
        std::vector<float> left(kFrames, 0.0f), right(kFrames, 0.0f);
        float* channels[2] = {left.data(), right.data()};
        AEffect* e = effect->getAeffect();
        // Run on until some controller has driven a parameter and the editor has shown something:
        // the GUI thread learns only now and then, and may be kept off the processor for a while.
        for (int block = 0; block < kBlocks || editor()->getLastMidiChangeTick() == 0 || shown.load() == 0; ++block) {
            const uint8_t value = uint8_t(block % 128);
            const uint8_t learnable = uint8_t(kFirstLearnedCc + block % 8);
            EventList events({{0xB0, 64, value}, {0xB1, learnable, value}, {0x90, 60, 100}}, {0, 17, 40});
            e->dispatcher(e, effProcessEvents, 0, 0, events.list(), 0.0f);
            e->processReplacing(e, channels, channels, kFrames);
        }
        audioDone.store(true);
    }

    // The user at the editor: learn, look up, drag, and the idle showing what was posted.
    void guiThread() {
        VEK417Editor* ed = editor();
        uint32_t round = 0;
        while (!audioDone.load()) {
            const VstInt32 tap = VstInt32(round % 8);
            if (round % 4 == 0) {
                // The learn button's click.
                effect->setParameter(kMIDILearnVEK417, 1.0f);
                std::this_thread::yield();
                effect->learnMidiForTag(kGainTap0Display + tap);
            }
            EXPECT_LE(effect->findMidiCC(kGainTap0 + tap), 128);
            ed->noteEditState(round % 3 == 0, kAmtTap3Display);
            EXPECT_EQ(ed->getEditedParameter(), round % 3 == 0 ? VstInt32{kAmtTap3} : VstInt32{kNumParams});
            dispatch(effEditIdle);
            ed->refreshMailbox().drain([&](const tapestrine::editor::EditorMailbox::Item& item) {
                if (item.index == kMIDIEvents) {
                    EXPECT_EQ(item.value, 1.0f);
                } else if (item.index == kMIDILearnVEK417) {
                    EXPECT_TRUE(item.value == 0.0f || item.value == 1.0f) << item.value;
                }
                ++shown;
            });
            (void)effect->getParameterInternal(kMIDIEvents);
            (void)ed->getLastMidiChangeTick();
            if (round % 50 == 49) {
                // The reset button, then a settings file that brings controller 64 back.
                effect->resetMidiMap();
                map().setEntry(64, kAmtTap3);
            }
            ++round;
            // Hand the processor over with learning off too: on a single core the audio thread
            // would otherwise only ever run inside the yield above, while learning, and no
            // controller would drive anything.
            std::this_thread::yield();
        }
        ed->noteEditState(false, 0);
    }

    std::atomic<bool> audioDone{false};
    std::atomic<size_t> shown{0};
};

TEST_F(MidiThreads, AudioAndGuiThreadsShareTheMapTheLearnStateAndTheEditor) {
    clock.now = 5000;
    std::thread audio([this] { audioThread(); });
    guiThread();
    audio.join();

    EXPECT_GT(shown.load(), 0u);
    EXPECT_GT(host.count(audioMasterAutomate), 0u);
    EXPECT_EQ(effect->getParameter(kMIDIEvents), 5000.0f);
    // Learning leaves each learned parameter on at most one controller of 1..119, and every
    // entry something a controller may drive, or unassigned.
    for (VstInt32 tap = 0; tap < 8; ++tap) {
        int holders = 0;
        for (int32_t cc = 1; cc <= 119; ++cc) holders += map().entry(cc) == kGainTap0 + tap;
        EXPECT_LE(holders, 1) << tap;
    }
    for (int32_t cc = 0; cc < tapestrine::effect::kMidiCcMapSize; ++cc) {
        const int32_t entry = map().entry(cc);
        EXPECT_TRUE(tapestrine::effect::isMidiTarget(entry) || entry == kEndMIDIparameters) << cc;
    }
}

// A clock that two threads may read and advance at once (program loads pause on the host thread
// while the audio thread stamps its MIDI events).
class SharedClock final : public tapestrine::os::ClockSource {
public:
    uint32_t tickCountMs() noexcept override { return now.load(); }
    void sleepMs(uint32_t ms) override { now.fetch_add(ms); }
    std::atomic<uint32_t> now{1000};
};

constexpr uint8_t kDrivingCc = 64;

class EventsAtTheGate : public EffectTest {
protected:
    void SetUp() override {
        tapestrine::os::setClockForTesting(&sharedClock);
        gated = new GateEffect(host.callback());
        effect = gated;
        dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        // Set before the resume, which applies it to the engine: the holds below find it there.
        effect->setParameter(kAmtTap3, 0.25f);
        dispatch(effMainsChanged, 0, 1);
        effect->getMidiMap()->setEntry(kDrivingCc, kAmtTap3);
    }

    // processEvents with one message of the driving controller, on a thread of its own (the host's
    // audio thread), while this thread keeps what it took of the gate: true when it returned
    // without a take of the gate that waits for this thread. `letGo` gives the gate back either way.
    bool sendReturnsWithoutWaiting(uint8_t value, const std::function<void()>& letGo) {
        EventList events({{0xB0, kDrivingCc, value}});
        AEffect* e = effect->getAeffect();
        return returnsWithoutWaiting(
            gated->engineGate(), [&] { e->dispatcher(e, effProcessEvents, 0, 0, events.list(), 0.0f); }, letGo);
    }

    SharedClock sharedClock;
    GateEffect* gated = nullptr;
};

TEST_F(EventsAtTheGate, ALearnedControllerNeverWaitsForAnotherThreadAtTheGate) {
    // Another thread holds the gate without holding the engine: the events own the engine's state,
    // so the controller takes effect at its event, without the audio thread waiting for that
    // thread, and the host hears the change.
    AEffect* e = effect->getAeffect();
    std::vector<float> left(64, 0.0f), right(64, 0.0f);
    float* channels[2] = {left.data(), right.data()};
    for (const bool blocksRan : {false, true}) {
        SCOPED_TRACE(blocksRan ? "blocks running" : "no block yet");
        effect->setParameter(kAmtTap3, 0.25f);
        if (blocksRan) e->processReplacing(e, channels, channels, 64);
        host.clear();
        std::optional<tapestrine::effect::GateLock> lock(std::in_place, gated->engineGate());
        EXPECT_TRUE(sendReturnsWithoutWaiting(127, [&] { lock.reset(); }));
        EXPECT_EQ(host.callsOf(audioMasterAutomate).size(), 1u);
        EXPECT_EQ(effect->getParameterInternal(kAmtTap3), 1.0f);
    }
}

TEST_F(EventsAtTheGate, AHeldEngineKeepsTheEventsChangesWithoutWaiting) {
    // A rate change or a program load holds the engine: the events change nothing meanwhile; the
    // controller's change waits and the holder applies it as it lets go. The host hears it at once.
    std::optional<tapestrine::effect::GateHold> hold(std::in_place, gated->engineGate());
    ASSERT_TRUE(hold->quiet());
    EXPECT_TRUE(sendReturnsWithoutWaiting(127, [&] {
        EXPECT_EQ(effect->getParameterInternal(kAmtTap3), 0.25f);
        hold.reset();
    }));
    EXPECT_EQ(effect->getParameterInternal(kAmtTap3), 1.0f);
    EXPECT_EQ(host.callsOf(audioMasterAutomate).size(), 1u);

    EXPECT_TRUE(sendReturnsWithoutWaiting(0, [] {}));
    EXPECT_EQ(effect->getParameterInternal(kAmtTap3), 0.0f);
}

TEST_F(EventsAtTheGate, LearnedControllersAgainstProgramLoadsAndRateChanges) {
    // The audio thread sends the driving controller before every block while the host thread
    // loads two banks in turn and changes the rate in the host's order. Each load takes whole:
    // afterwards the program is the loaded one but for what the controller drove since.
    AEffect* e = effect->getAeffect();
    std::vector<uint8_t> banks[2];
    for (int b = 0; b < 2; ++b) {
        e->setParameter(e, kGainTap0 + 2, b ? 0.7f : 0.2f);
        e->setParameter(e, kLinkTap0 + 3, float(b));
        void* data = nullptr;
        const VstIntPtr size = e->dispatcher(e, effGetChunk, 0, 0, &data, 0.0f);
        banks[b].assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    }
    std::vector<float> expected[2];
    for (int b = 0; b < 2; ++b) {
        ASSERT_EQ(e->dispatcher(e, effSetChunk, 0, VstIntPtr(banks[b].size()), banks[b].data(), 0.0f), 0);
        const Preset& program = *effect->getCurrentPreset();
        expected[b].assign(program.values, program.values + kNumParams);
    }

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> left(64, 0.1f), right(64, -0.1f);
        float* channels[2] = {left.data(), right.data()};
        for (int block = 0; !stop.load(); ++block) {
            EventList events({{0xB0, kDrivingCc, uint8_t(block % 128)}});
            e->dispatcher(e, effProcessEvents, 0, 0, events.list(), 0.0f);
            e->processReplacing(e, channels, channels, 64);
            blocks.fetch_add(1);
        }
    });
    int last = 0;
    for (int round = 0; round < 20; ++round) {
        const int reached = blocks.load();
        while (blocks.load() < reached + 2) std::this_thread::yield();
        last = round % 2;
        ASSERT_EQ(e->dispatcher(e, effSetChunk, 0, VstIntPtr(banks[last].size()), banks[last].data(), 0.0f), 0);
        if (round % 5 == 4) {
            dispatch(effMainsChanged, 0, 0);
            dispatch(effSetSampleRate, 0, 0, nullptr, round % 2 ? 44100.0f : 48000.0f);
            dispatch(effMainsChanged, 0, 1);
        }
    }
    stop.store(true);
    audio.join();

    const Preset& program = *effect->getCurrentPreset();
    for (VstInt32 k = 0; k < kNumParams; ++k) {
        if (k == kAmtTap3) continue;
        EXPECT_EQ(program.values[k], expected[last][k]) << parameterIndexName(k);
    }
    // What the last load brought, or what a controller message sent after it: a step of 1/127.
    const float driven = program.values[kAmtTap3];
    const float steps = driven * 127.0f;
    EXPECT_TRUE(driven == expected[last][kAmtTap3] || std::fabs(steps - std::round(steps)) < 1e-3f) << driven;
}

}  // namespace
