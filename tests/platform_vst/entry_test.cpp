// The exported entry glue, loaded the way a host loads it: dlopen, then VSTPluginMain or main.
#include "tests/support/recording_host.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// The exported entry takes the host callback and returns the new AEffect, or null.
typedef AEffect* (*EntryProc)(audioMasterCallback);

// Each test opens the entry library with RTLD_NOW, so every symbol must resolve at load; the
// exported factory mode and call counter let tests steer and observe creation.
class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        library = dlopen(TAPESTRINE_ENTRY_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, library) << dlerror();
        entry = reinterpret_cast<EntryProc>(dlsym(library, "VSTPluginMain"));
        setMode = reinterpret_cast<void (*)(int)>(dlsym(library, "setFactoryMode"));
        factoryCalls = reinterpret_cast<int (*)()>(dlsym(library, "getFactoryCalls"));
        ASSERT_NE(nullptr, entry);
        ASSERT_NE(nullptr, setMode);
        ASSERT_NE(nullptr, factoryCalls);
        // Mode 0 makes the factory create an effect, whatever mode an earlier test left behind.
        setMode(0);
    }
    void TearDown() override {
        if (library) dlclose(library);
    }

    RecordingHost host;
    void* library = nullptr;
    EntryProc entry = nullptr;
    void (*setMode)(int) = nullptr;
    int (*factoryCalls)() = nullptr;
};

// A host looking up "main" must get the same function as VSTPluginMain.
TEST_F(EntryTest, MainIsExportedAsTheSameEntry) {
    EXPECT_EQ(reinterpret_cast<void*>(entry), dlsym(library, "main"));
}

// The entry first asks the host's version, with no effect yet, then returns an AEffect carrying
// the magic; effClose frees it.
TEST_F(EntryTest, CreatesAnEffectForAHostThatGivesItsVersion) {
    AEffect* effect = entry(host.callback());
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ(0x56737450, effect->magic);
    auto calls = host.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(audioMasterVersion, calls[0].opcode);
    EXPECT_EQ(nullptr, calls[0].effect);
    EXPECT_EQ(1, effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f));
}

// A version answer of 0, or a null callback, gives null without the factory ever being called.
TEST_F(EntryTest, RefusesAHostThatAnswersVersionZeroWithoutCreatingAnything) {
    host.setAnswer(audioMasterVersion, 0);
    EXPECT_EQ(nullptr, entry(host.callback()));
    EXPECT_EQ(0, factoryCalls());
    EXPECT_EQ(nullptr, entry(nullptr));
}

// A null from the factory and an exception from it both end as a null AEffect; starting from a
// non-null value proves the assignment happened, and both attempts reached the factory.
TEST_F(EntryTest, AFailedCreationGivesNullAndNoException) {
    setMode(1);
    EXPECT_EQ(nullptr, entry(host.callback()));
    setMode(2);
    AEffect* effect = reinterpret_cast<AEffect*>(1);
    EXPECT_NO_THROW(effect = entry(host.callback()));
    EXPECT_EQ(nullptr, effect);
    EXPECT_EQ(2, factoryCalls());
}

}  // namespace
