// Loading the effect library beside the bridge's module, starting the effect, and every way the
// load can fail: the processor then lives on without an effect, and says why in a message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "tests/aax/bridge_fixture.h"

namespace tapestrine::bridge::testing {
namespace {

using fake_effect::Defect;

using LoaderTest = FakeEffectTest;

// initialDelay is set to 77 so the latency check below shows the processor takes its latency from
// the loaded effect.
TEST_F(LoaderTest, LoadsByAbsolutePathAndStartsTheEffectWithoutEffOpen) {
    control.initialDelay = 77;
    auto p = makeProcessor();
    ASSERT_NE(p->effect, nullptr);
    // Exactly one path is tried: the main fake folder joined with the library's file name. The
    // first attempt succeeds, so no other name or folder is tried.
    EXPECT_EQ(module.loadedPaths, std::vector<std::string>{kFakeMainFolder + "/VEK 417 Tapestrine.so"});
    EXPECT_TRUE(boxes.messages.empty());
    // resvd1 is compared with the processor converted to its EffectHostSide base, so the stored
    // pointer must be the base pointer, not the raw processor address.
    EXPECT_EQ(reinterpret_cast<EffectHostSide*>(p->effect->resvd1), static_cast<EffectHostSide*>(p.get()));

    const auto calls = control.dispatchesOf(p->effect);
    // The four calls are suspend, sample rate, block size and resume, in that order. effOpen is
    // not among them.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].opcode, effMainsChanged);
    EXPECT_EQ(calls[0].value, 0);
    EXPECT_EQ(calls[1].opcode, effSetSampleRate);
    EXPECT_EQ(calls[1].opt, 44100.0f);  // the framework's rate is still 0
    EXPECT_EQ(calls[2].opcode, effSetBlockSize);
    // The block size is passed on as 0 because the framework has none yet, unlike the rate, which
    // falls back to 44100.
    EXPECT_EQ(calls[2].value, 0);
    EXPECT_EQ(calls[3].opcode, effMainsChanged);
    EXPECT_EQ(calls[3].value, 1);

    EXPECT_EQ(p->getLatencySamples(), 77);
    EXPECT_TRUE(p->effectReady);
    EXPECT_TRUE(p->isTimerRunning());
    // 216 is the fake effect's parameter count, reported unchanged.
    EXPECT_EQ(p->getNumParameters(), 216);
}

TEST_F(LoaderTest, DestructionSuspendsClosesAndUnloads) {
    auto p = makeProcessor();
    AEffect* e = p->effect;
    // The log is cleared so that only the dispatches made by destruction are compared.
    control.dispatches.clear();
    p.reset();
    // The effect is suspended before it is closed. The library is unloaded exactly once.
    EXPECT_EQ(control.opcodesOf(e), (std::vector<VstInt32>{effMainsChanged, effClose}));
    EXPECT_EQ(control.liveEffects, liveAtStart);
    EXPECT_EQ(module.unloads, 1);
}

TEST_F(LoaderTest, EffectCallingBackDuringItsEntryGetsDefaultAnswers) {
    // The fake calls the host callback with each opcode while its entry function runs, before the
    // processor is linked to the effect.
    control.callsDuringEntry = {audioMasterVersion,      audioMasterGetTime,  audioMasterGetSampleRate,
                                audioMasterGetBlockSize, audioMasterAutomate, audioMasterUpdateDisplay,
                                audioMasterCanDo};
    auto p = makeProcessor();
    ASSERT_NE(p->effect, nullptr);
    // The answers line up with callsDuringEntry: version 2, no time info, rate 44100, block 1024,
    // automate 0, display update 0, canDo 1.
    EXPECT_EQ(control.entryAnswers, (std::vector<VstIntPtr>{2, 0, 44100, 1024, 0, 0, 1}));
    EXPECT_EQ(p->refreshCountdown, -1);  // the display update found no processor to arm
}

TEST_F(LoaderTest, EachInstanceFindsItsOwnProcessor) {
    auto a = makeProcessor();
    auto b = makeProcessor();
    ASSERT_NE(a->effect, b->effect);
    // The two processors get different rates and block sizes, so a callback answered from the
    // wrong processor would show up.
    a->setRateAndBufferSizeDetails(48000.0, 64);
    b->setRateAndBufferSizeDetails(96000.0, 256);
    EXPECT_EQ(hostCallback(a->effect, audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 64);
    EXPECT_EQ(hostCallback(b->effect, audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 256);
    EXPECT_EQ(hostCallback(b->effect, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f), 96000);
    // Both effects stay open, two more than at the fixture's start.
    EXPECT_EQ(control.liveEffects, liveAtStart + 2);
}

// A processor that could not load its effect: no parameters, no timer, the audio as it comes.
void expectLivesWithoutEffect(WraperAudioProcessor& p) {
    EXPECT_EQ(p.effect, nullptr);
    EXPECT_EQ(p.getNumParameters(), 0);
    EXPECT_EQ(p.getNumPrograms(), 1);
    EXPECT_FALSE(p.isTimerRunning());
    EXPECT_TRUE(p.hostWritesMuted);
    EXPECT_FALSE(p.effectReady);
    // One input and two outputs at 4 samples, so output channel 1 has no input behind it.
    p.setPlayConfigDetails(1, 2, 48000.0, 4);
    p.prepareToPlay(48000.0, 4);
    juce::AudioBuffer<float> buffer(2, 4);
    for (int i = 0; i < 4; ++i) {
        buffer.setSample(0, i, 0.5f);
        buffer.setSample(1, i, 0.7f);
    }
    juce::MidiBuffer midi;
    p.processBlock(buffer, midi);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buffer.getSample(0, i), 0.5f);
        EXPECT_EQ(buffer.getSample(1, i), 0.0f);  // the output beyond the input is cleared
    }
    juce::MemoryBlock state;
    p.getStateInformation(state);
    // Even without an effect the saved state is 8 bytes long.
    EXPECT_EQ(state.getSize(), 8u);
    p.setStateInformation(state.getData(), int(state.getSize()));
    // The same state is applied twice with no effect loaded. Only the absence of a failure is
    // checked.
    p.setStateInformation(state.getData(), int(state.getSize()));
}

// One load failure: the folder the module appears to live in, the module error injected, whether
// the fake entry returns null, the expected message boxes, and the expected unload count.
struct FailedLoad {
    const char* what;
    std::string folder;
    int moduleError;
    bool entryNull;
    std::vector<std::string> messages;  // a "*" ends a message with any error code
    // 1 when the library was loaded and then dropped, 0 when it never loaded.
    int unloads;
};

TEST_F(LoaderTest, FailuresLeaveAProcessorWithoutEffect) {
    const FailedLoad cases[] = {
        {"no entry", kFakeNoEntryFolder, 0, false, {"Plug-in core lib failed to load."}, 1},
        {"entry answers null", kFakeMainFolder, 0, true, {"Plug-in core lib failed to load."}, 1},
        {"no library in the folder", "/nonexistent-folder", 0, false, {"Cant Load VEK 417 Tapestrine.so code=*"}, 0},
        {"module not found",
         kFakeMainFolder,
         126,
         false,
         {"Get module failed err=126", "Cant Load VEK 417 Tapestrine.so code=0"},
         0},
        {"folder too long for the path buffers",
         "/" + std::string(1100, 'f'),
         0,
         false,
         {"Cant Load VEK 417 Tapestrine.so code=0"},
         0},
    };
    for (const FailedLoad& c : cases) {
        SCOPED_TRACE(c.what);
        // The module is placed in c.folder and given c.moduleError, per the case, for as long as
        // the case runs.
        RelocatedModule relocated(c.folder, c.moduleError);
        MessageRecorder recorder;
        control.entryReturnsNull = c.entryNull;
        {
            // The processor lives in its own scope, so its destructor has run before the messages
            // and unloads are checked.
            WraperAudioProcessor p;
            expectLivesWithoutEffect(p);
        }
        ASSERT_EQ(recorder.messages.size(), c.messages.size());
        for (size_t m = 0; m < c.messages.size(); ++m) {
            const std::string& want = c.messages[m];
            // A trailing "*" becomes a regex: "code=*" turns into "code=[1-9][0-9]*", which
            // matches code=2 or code=13 but not code=0.
            if (want.back() == '*')
                EXPECT_TRUE(
                    std::regex_match(recorder.messages[m], std::regex(want.substr(0, want.size() - 1) + "[1-9][0-9]*")))
                    << recorder.messages[m];
            else
                EXPECT_EQ(recorder.messages[m], want);
        }
        EXPECT_EQ(relocated.unloads, c.unloads);
        // The shared control is reset so that the next case starts with no defect, no null entry
        // and an empty log.
        control.reset();
    }
    // No failed case left an effect open.
    EXPECT_EQ(control.liveEffects, liveAtStart);
}

TEST_F(LoaderTest, DefectiveEffectIsNeverCalled) {
    // Each defect makes the fake hand back a malformed effect. The processor must reject it before
    // dispatching anything.
    for (Defect d : {Defect::Magic, Defect::NoDispatcher, Defect::NoProcessReplacing, Defect::NoGetParameter,
                     Defect::NoSetParameter, Defect::NegativeParameterCount, Defect::HugeParameterCount,
                     Defect::NegativeProgramCount}) {
        SCOPED_TRACE(int(d));
        MessageRecorder recorder;
        control.defect = d;
        {
            WraperAudioProcessor p;
            expectLivesWithoutEffect(p);
            // lastEffect is the effect the fake handed out. An empty dispatch list means the
            // processor never called it.
            EXPECT_TRUE(control.dispatchesOf(control.lastEffect).empty());
        }
        // Every defect ends in the same single message as an entry that returns null.
        EXPECT_EQ(recorder.messages, std::vector<std::string>{"Plug-in core lib failed to load."});
        control.reset();
    }
}

TEST_F(LoaderTest, CapitalMainIsTheSecondChoice) {
    // The capital-main folder has its own fake with its own control. Resetting that control makes
    // lastEffect refer to this test's effect only.
    fake_effect::Control& capital = fakeControl(kFakeCapitalMainFolder);
    capital.reset();
    RelocatedModule relocated(kFakeCapitalMainFolder);
    WraperAudioProcessor p;
    EXPECT_NE(p.effect, nullptr);
    // The processor's effect is the one the capital-main fake made, and no message box was shown.
    EXPECT_EQ(p.effect, capital.lastEffect);
    EXPECT_TRUE(boxes.messages.empty());
}

}  // namespace
}  // namespace tapestrine::bridge::testing
