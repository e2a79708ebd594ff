// The host wrapper against third-party plug-ins: LSP's slapback delay (echo position, chunks) and a
// DPF plug-in that exports only `main`.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/test_paths.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/render_loop.h"

namespace tapestrine::host {
namespace {

// Delay 0 of the slapback: mode "Time" (normalised 0.4) and its time (0..1 = 0..1000 ms).
constexpr const char* kDelayMode = "dm0";
// Parameters of the slapback are found through findParam, which accepts names as well as indices.
constexpr const char* kDelayTime = "dt0";
constexpr float kModeTime = 0.4f;

// On failure this reports the load error as a non-fatal expectation and returns null, so every
// caller still needs its own null check before using the result.
std::unique_ptr<PluginInstance> loadOrFail(const char* path, HostContext& host) {
    std::string error;
    auto plugin = PluginInstance::load(path, host, error);
    EXPECT_NE(plugin, nullptr) << error;
    return plugin;
}

// An ASSERT inside a void helper only returns from the helper; the calling test carries on after a
// missing parameter.
void setByName(PluginInstance& plugin, const char* name, float value) {
    const int32_t index = plugin.findParam(name);
    ASSERT_GE(index, 0) << name;
    plugin.setParam(index, value);
}

// Frames whose magnitude exceeds threshold, on one channel.
std::vector<size_t> peaks(const std::vector<float>& channel, float threshold) {
    // Unlike the fixture's peaks, this one takes the threshold from the caller.
    std::vector<size_t> found;
    for (size_t i = 0; i < channel.size(); ++i)
        if (std::fabs(channel[i]) > threshold) found.push_back(i);
    return found;
}

TEST(PeerPlugins, SlapbackEchoLandsOnTheRightSample) {
    SKIP_WITHOUT_PEER(test::kSlapbackStereo);
    const struct {
        double rate;
        float time;  // normalised
        int32_t block;
        size_t echoAfter;
    } cases[] = {
        {48000, 0.1f, 512, 4800},
        {48000, 0.25f, 64, 12000},
        {48000, 0.1f, 1000, 4800},  // blocks that do not divide the delay
        {44100, 0.1f, 256, 4410},
    };
    // The impulse sits 100 frames in, and the render runs 2000 frames past the echo, so both peaks
    // lie well inside the buffer.
    constexpr size_t kImpulseAt = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " time " << c.time << " block " << c.block);
        HostContext host;
        host.transport.sampleRate = c.rate;
        host.transport.blockSize = c.block;
        auto plugin = loadOrFail(test::kSlapbackStereo, host);
        ASSERT_NE(plugin, nullptr);
        setByName(*plugin, kDelayMode, kModeTime);
        setByName(*plugin, kDelayTime, c.time);
        Renderer renderer(*plugin, host, c.block);
        StereoBuffer out;
        renderer.render(makeImpulse(kImpulseAt + c.echoAfter + 2000, kImpulseAt, 1.0f, c.rate), out);
        const std::vector<size_t> expected = {kImpulseAt, kImpulseAt + c.echoAfter};
        // Exactly two frames may pass 0.01: the dry impulse and one echo. Smearing, an early echo
        // or a second repeat inside the length would add or shift entries.
        EXPECT_EQ(peaks(out.left, 0.01f), expected);
        EXPECT_EQ(peaks(out.right, 0.01f), expected);
        // The echo keeps unit gain to within 0.01.
        EXPECT_NEAR(out.left[kImpulseAt + c.echoAfter], 1.0f, 0.01f);
    }
}

TEST(PeerPlugins, SlapbackBankChunkRestoresEveryParameter) {
    SKIP_WITHOUT_PEER(test::kSlapbackStereo);
    HostContext hostA;
    auto a = loadOrFail(test::kSlapbackStereo, hostA);
    ASSERT_NE(a, nullptr);
    setByName(*a, kDelayMode, kModeTime);
    setByName(*a, kDelayTime, 0.3f);
    std::vector<uint8_t> chunk;
    ASSERT_TRUE(a->getChunk(false, chunk));
    EXPECT_FALSE(chunk.empty());

    HostContext hostB;
    auto b = loadOrFail(test::kSlapbackStereo, hostB);
    ASSERT_NE(b, nullptr);
    // A fresh instance must start with a different time; otherwise restoring the chunk would prove
    // nothing.
    EXPECT_NE(b->getParam(b->findParam(kDelayTime)), a->getParam(a->findParam(kDelayTime)));
    ASSERT_TRUE(b->setChunk(false, chunk));
    ASSERT_EQ(a->numParams(), b->numParams());
    // The plug-in snaps stepped values to their steps when it restores, so compare what it shows.
    for (int32_t i = 0; i < a->numParams(); ++i)
        EXPECT_EQ(b->paramDisplay(i), a->paramDisplay(i)) << i << " " << a->paramName(i);
    // The continuous time value itself comes back as 0.3.
    EXPECT_FLOAT_EQ(b->getParam(b->findParam(kDelayTime)), 0.3f);
}

TEST(PeerPlugins, MonoInputPlugInHearsBothChannels) {
    SKIP_WITHOUT_PEER(test::kSlapbackMono);
    // The single input gets the mean of left and right, so (0.8, 0.2) must sound like (0.5, 0.5)
    // whatever the plug-in's own panning does with it.
    auto renderPair = [](float left, float right) {
        // Each call builds its own host and plug-in, so the two renders share no state.
        HostContext host;
        auto plugin = loadOrFail(test::kSlapbackMono, host);
        StereoBuffer out;
        // A failed load returns an empty buffer; the frame count check below then stops the test
        // before frame 20 is read.
        if (plugin == nullptr) return out;
        EXPECT_EQ(plugin->numInputs(), 1);
        EXPECT_EQ(plugin->numOutputs(), 2);
        Renderer renderer(*plugin, host, 128);
        // Amplitude 0 gives 1000 silent frames at 48000; frame 20 is then set by hand on each
        // channel.
        StereoBuffer in = makeImpulse(1000, 20, 0.0f, 48000);
        in.left[20] = left;
        in.right[20] = right;
        renderer.render(in, out);
        return out;
    };
    const StereoBuffer unbalanced = renderPair(0.8f, 0.2f);
    const StereoBuffer balanced = renderPair(0.5f, 0.5f);
    ASSERT_EQ(unbalanced.frames(), 1000u);
    EXPECT_EQ(peaks(unbalanced.left, 0.01f), std::vector<size_t>{20});
    EXPECT_EQ(peaks(unbalanced.right, 0.01f), std::vector<size_t>{20});
    // Both pairs have the mean 0.5, so each output channel must match exactly.
    EXPECT_FLOAT_EQ(unbalanced.left[20], balanced.left[20]);
    EXPECT_FLOAT_EQ(unbalanced.right[20], balanced.right[20]);
}

TEST(PeerPlugins, MainOnlyPlugInLoadsAndProcesses) {
    SKIP_WITHOUT_PEER(test::kMainOnlyPeer);
    HostContext host;
    auto plugin = loadOrFail(test::kMainOnlyPeer, host);
    ASSERT_NE(plugin, nullptr);
    // This loaded only through the fallback entry name, not VSTPluginMain.
    EXPECT_EQ(plugin->info().entryName, "main");
    EXPECT_EQ(plugin->numInputs(), 2);
    EXPECT_EQ(plugin->numOutputs(), 2);
    EXPECT_GT(plugin->numParams(), 0);
    EXPECT_FALSE(plugin->paramName(0).empty());
    Renderer renderer(*plugin, host, 256);
    StereoBuffer out;
    renderer.render(makeImpulse(48000, 10, 1.0f, 48000), out);
    // The energy is the sum of squares over both channels. The finite check stops at the first NaN
    // or infinity, and an energy above 1e-6 shows that the impulse produced output.
    double energy = 0.0;
    for (size_t i = 0; i < out.frames(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
        energy += out.left[i] * out.left[i] + out.right[i] * out.right[i];
    }
    EXPECT_GT(energy, 1e-6);
}

}  // namespace
}  // namespace tapestrine::host
