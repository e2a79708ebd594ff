// The built plug-in library, loaded as a host loads it: both entry names, the version handshake,
// identity, and the start and stop traces.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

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

}  // namespace
