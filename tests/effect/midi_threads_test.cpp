// MIDI hand-overs with the audio thread and the GUI thread running at once: processEvents and
// processReplacing on one thread; learning, the map's accessors, the edit state and the editor's
// idle on the other. Run it under ThreadSanitizer (label "threads"): every value that crosses
// between the two must be an atomic, and nothing the audio thread calls may lock or touch a view.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/effect/midi_fixture.h"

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
        // Run on until some controller has driven a parameter (the GUI thread learns only now and
        // then, and may be kept off the processor for a while), within a bound in time.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int block = 0;; ++block) {
            if (block >= kBlocks &&
                (editor()->getLastMidiChangeTick() != 0 || std::chrono::steady_clock::now() > giveUp))
                break;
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
                // What the learn button's setParameter stores; its parameter tail is the host
                // boundary's, not this hand-over's.
                effect->getEngine().midiLearnFlag.store(1.0f);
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
                    EXPECT_EQ(item.value, 0.0f);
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
        }
        ed->noteEditState(false, 0);
    }

    std::atomic<bool> audioDone{false};
    size_t shown = 0;
};

TEST_F(MidiThreads, AudioAndGuiThreadsShareTheMapTheLearnStateAndTheEditor) {
    clock.now = 5000;
    std::thread audio([this] { audioThread(); });
    guiThread();
    audio.join();

    EXPECT_GT(shown, 0u);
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

}  // namespace
