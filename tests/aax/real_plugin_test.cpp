// The bridge processor over the real plug-in library, found beside the "module" in the
// plug-in's build folder: its parameters, its echo (the same as the plug-in hosted directly),
// and its whole bank saved and restored through a second processor.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

#include "aax/aax_display_delegates.h"
#include "tests/aax/bridge_fixture.h"
#include "tests/support/recording_host.h"

namespace tapestrine::bridge::testing {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 96000;
constexpr int kImpulseAt = 60000;  // after the taps' fade-in
// TimeMode 0 (Time) and tap 1 at 250 ms: one echo 12,000 frames after the impulse.
const std::pair<int, float> kSettings[] = {{4, 0.0f}, {24, 0.03125f}};

std::vector<std::vector<float>> impulse() {
    std::vector<std::vector<float>> in(2, std::vector<float>(kFrames, 0.0f));
    in[0][kImpulseAt] = 1.0f;
    in[1][kImpulseAt] = 0.5f;
    return in;
}

class RealPluginTest : public ::testing::Test {
protected:
    RelocatedModule module{kRealPluginFolder};
    MessageRecorder boxes;
};

TEST_F(RealPluginTest, Shows216ParametersNamedByIndex) {
    WraperAudioProcessor p;
    ASSERT_NE(p.effect, nullptr);
    EXPECT_TRUE(boxes.messages.empty());
    ASSERT_EQ(p.getNumParameters(), 216);
    EXPECT_EQ(p.getParameterName(0), "0: POWER");
    EXPECT_EQ(p.getParameterName(8), "8: -----");
    EXPECT_EQ(p.getParameterName(215), "215: VarRev");
    EXPECT_FALSE(p.isParameterAutomatable(8));
    for (int i = 0; i < 216; ++i) EXPECT_TRUE(p.getParameterName(i).startsWith(juce::String(i) + ": ")) << i;
}

TEST_F(RealPluginTest, EchoEqualsThePluginHostedDirectly) {
    // Through the bridge.
    std::vector<std::vector<float>> viaBridge = impulse();
    {
        WraperAudioProcessor p;
        ASSERT_NE(p.effect, nullptr);
        p.setPlayConfigDetails(2, 2, kRate, kBlock);
        p.prepareToPlay(kRate, kBlock);
        for (const auto& [index, value] : kSettings) p.setEffectParameter(index, value);
        juce::MidiBuffer midi;
        for (int at = 0; at < kFrames; at += kBlock) {
            float* channels[2] = {viaBridge[0].data() + at, viaBridge[1].data() + at};
            juce::AudioBuffer<float> block(channels, 2, std::min(kBlock, kFrames - at));
            p.processBlock(block, midi);
        }
    }

    // Hosted directly, with the time information the bridge gives.
    std::vector<std::vector<float>> direct = impulse();
    {
        void* library = dlopen((kRealPluginFolder + "/VEK 417 Tapestrine.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr);
        auto entry = reinterpret_cast<AEffect* (*)(audioMasterCallback)>(dlsym(library, "VSTPluginMain"));
        RecordingHost host;
        VstTimeInfo time{};
        time.sampleRate = 44100.0;
        time.tempo = 120.0;
        time.timeSigNumerator = time.timeSigDenominator = 4;
        time.flags = kVstTempoValid;
        host.setTimeInfo(time);
        AEffect* e = entry(host.callback());
        ASSERT_NE(e, nullptr);
        e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
        e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, float(kRate));
        e->dispatcher(e, effSetBlockSize, kBlock, kBlock, nullptr, 0.0f);
        e->dispatcher(e, effMainsChanged, 1, 1, nullptr, 0.0f);
        for (const auto& [index, value] : kSettings) e->setParameter(e, index, value);
        for (int at = 0; at < kFrames; at += kBlock) {
            float* channels[2] = {direct[0].data() + at, direct[1].data() + at};
            e->processReplacing(e, channels, channels, std::min(kBlock, kFrames - at));
        }
        e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
        e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
        dlclose(library);
    }

    EXPECT_EQ(viaBridge, direct);
    float echo = 0.0f;
    for (int i = kImpulseAt + 11900; i < kImpulseAt + 12100; ++i)
        echo = std::max(echo, std::abs(viaBridge[0][size_t(i)]));
    EXPECT_GT(echo, 0.01f) << "no echo 250 ms after the impulse";
}

// The AAX value texts: the effect formats the value a probe names exactly as it formats that value
// once it is the parameter's own. The delay comes first, at the program's 120 BPM, where 250 ms is
// two whole note units and so is kept as set (a Tempo of 0.5 would fit it to the units of 190 BPM).
TEST_F(RealPluginTest, ProbedTextIsTheEffectsTextOfThatValue) {
    WraperAudioProcessor p;
    ASSERT_NE(p.effect, nullptr);
    const std::pair<int, float> cases[] = {{24, 0.03125f}, {1, 0.2f}, {3, 0.75f}, {5, 0.5f}, {7, 0.5f}, {215, 1.0f}};
    for (const auto& [index, value] : cases) {
        const AAX_CVST_Bound_DisplayDelegate<float> delegate(p.effect, index);
        AAX_CString probed;
        ASSERT_TRUE(delegate.ValueToString(value, &probed));
        p.setEffectParameter(index, value);
        EXPECT_EQ(probed.StdString(), p.getParameterText(index).toStdString()) << index << " at " << value;
        EXPECT_FALSE(probed.Empty()) << index;
    }
}

TEST_F(RealPluginTest, WholeBankRoundTripsThroughANewProcessor) {
    juce::MemoryBlock saved;
    {
        WraperAudioProcessor a;
        ASSERT_NE(a.effect, nullptr);
        a.setEffectParameter(3, 0.8f);
        a.setEffectParameter(24, 0.25f);
        a.getStateInformation(saved);
    }
    ASSERT_EQ(saved.getSize(), 1833777u);

    WraperAudioProcessor b;
    ASSERT_NE(b.effect, nullptr);
    EXPECT_NE(b.getEffectParameter(3), 0.8f);
    b.setStateInformation(saved.getData(), int(saved.getSize()));  // swallowed
    b.setStateInformation(saved.getData(), int(saved.getSize()));
    EXPECT_EQ(b.getEffectParameter(3), 0.8f);
    EXPECT_EQ(b.getEffectParameter(24), 0.25f);
    juce::MemoryBlock again;
    b.getStateInformation(again);
    EXPECT_EQ(again, saved);
}

}  // namespace
}  // namespace tapestrine::bridge::testing
