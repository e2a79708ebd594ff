// The built plug-in library, loaded as a host loads it: both entry names, the version handshake,
// identity, the start and stop traces, and the first echoes of an instance started as a host starts
// one.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "parameters/parameter_index.h"
#include "platform/vst/aeffect.h"
#include "tests/support/recording_host.h"

namespace {

using Entry = AEffect* (*)(audioMasterCallback);

class PluginLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The library has its own registry: keep it away from the user's configuration.
        char pattern[] = "/tmp/tapestrine-effect-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        configDir = pattern;
        setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
        library = dlopen(TAPESTRINE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    void TearDown() override {
        if (library) dlclose(library);
        std::system(("rm -rf '" + configDir + "'").c_str());
    }
    Entry entry(const char* name) { return reinterpret_cast<Entry>(dlsym(library, name)); }

    void* library = nullptr;
    std::string configDir;
};

TEST_F(PluginLibraryTest, BothEntryNamesCreateTheEffectAndCloseItCleanly) {
    for (const char* name : {"VSTPluginMain", "main"}) {
        Entry create = entry(name);
        ASSERT_NE(create, nullptr) << name;
        RecordingHost host;
        testing::internal::CaptureStderr();
        AEffect* e = create(host.callback());
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->magic, kEffectMagic);
        EXPECT_EQ(e->numParams, 216);
        EXPECT_EQ(e->numInputs, 2);
        EXPECT_EQ(e->numOutputs, 2);
        EXPECT_EQ(e->uniqueID, 0x56343137);
        char text[80] = {};
        e->dispatcher(e, effGetEffectName, 0, 0, text, 0.0f);
        EXPECT_STREQ(text, "VEK 417 Tapestrine");
        e->dispatcher(e, effOpen, 0, 0, nullptr, 0.0f);
        e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "VEK 417 Tapestrine::start effect\r\nVEK 417 Tapestrine::stop effect\r\n");
        EXPECT_EQ(host.count(audioMasterVersion), 2u) << "the entry asks, then the factory asks again";
    }
    EXPECT_EQ(entry("VSTPluginMain"), entry("main"));
}

TEST_F(PluginLibraryTest, HostAnsweringNoVersionGetsNothing) {
    RecordingHost host;
    host.setAnswer(audioMasterVersion, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(entry("VSTPluginMain")(host.callback()), nullptr);
    EXPECT_EQ(entry("main")(host.callback()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(host.count(audioMasterVersion), 2u);
}

// A host starting an instance: entry, open, rate and block size, its settings, resume, then blocks.
// An impulse at frame 100 must come back from tap 1 at full level: nothing the instance did while
// it was built or before resume (program 0's delays, the host's settings, level glides from
// silence) may still fade or glide once the host resumes it. A delay the host sets after resume
// is a jump while running, and that tap fades in again.
TEST_F(PluginLibraryTest, AFreshInstanceEchoesFromTheFirstBlockAfterResume) {
    constexpr float kRate = 48000.0f;
    constexpr VstInt32 kBlock = 512;
    constexpr size_t kImpulseAt = 100;
    using Settings = std::vector<std::pair<int32_t, float>>;
    const Settings wetOnly = {{kOutputMix, 1.0f}};
    const Settings tapAt250ms = {{kTimeTempoSync, 0.0f}, {kDelayTimeTap0, 0.03125f}, {kOutputMix, 1.0f}};
    const struct {
        const char* what;
        Settings beforeResume;
        Settings afterResume;
        size_t delay;
        float level;
    } cases[] = {
        {"program 0 as built (tap 1 at 0 ms)", wetOnly, {}, 0, 1.0f},
        {"tap 1 at 250 ms, set before resume", tapAt250ms, {}, 12000, 1.0f},
        {"tap 1 at 250 ms, set after resume", wetOnly, tapAt250ms, 12000, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingHost host;
        testing::internal::CaptureStderr();  // the start and stop traces
        AEffect* e = entry("VSTPluginMain")(host.callback());
        ASSERT_NE(e, nullptr);
        e->dispatcher(e, effOpen, 0, 0, nullptr, 0.0f);
        e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, kRate);
        e->dispatcher(e, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
        for (const auto& [index, value] : c.beforeResume) e->setParameter(e, index, value);
        e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
        for (const auto& [index, value] : c.afterResume) e->setParameter(e, index, value);

        const size_t frames = kImpulseAt + c.delay + kBlock;
        std::vector<float> inL(frames, 0.0f), inR(frames, 0.0f), outL(frames), outR(frames);
        inL[kImpulseAt] = inR[kImpulseAt] = 1.0f;
        for (size_t at = 0; at < frames; at += kBlock) {
            const auto n = static_cast<VstInt32>(std::min<size_t>(kBlock, frames - at));
            float* inputs[2] = {&inL[at], &inR[at]};
            float* outputs[2] = {&outL[at], &outR[at]};
            e->processReplacing(e, inputs, outputs, n);
        }
        e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
        e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
        testing::internal::GetCapturedStderr();

        const size_t echo = kImpulseAt + c.delay;
        EXPECT_NEAR(outL[echo], c.level, 1e-6f);
        EXPECT_NEAR(outR[echo], c.level, 1e-6f);
        for (size_t i = 0; i < frames; ++i) {
            if (i == echo) continue;
            if (std::fabs(outL[i]) > 1e-6f || std::fabs(outR[i]) > 1e-6f) {
                ADD_FAILURE() << "sound at frame " << i << ": " << outL[i] << ", " << outR[i];
                break;
            }
        }
    }
}

}  // namespace
