// Test fixture for the effect object: a recording host, an in-memory registry and a manual clock
// (so selectPreset's pause does not wait), and an effect created the way the entry glue creates it.
// Test code only; it allocates freely.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editor/vek417_editor.h"
#include "effect/vek417.h"
#include "platform/os/clock.h"
#include "platform/os/registry_memory_store.h"
#include "tests/effect/host_lock_watch.h"
#include "tests/support/recording_host.h"

// A clock whose sleeps also run a hook, so a test can see where in a sequence a pause falls. The
// time is atomic: the audio thread reads it (MIDI marks) while a host thread's pause moves it.
class HookedClock final : public tapestrine::os::ClockSource {
public:
    uint32_t tickCountMs() noexcept override { return now.load(); }
    void sleepMs(uint32_t ms) override {
        sleeps.push_back(ms);
        if (onSleep) onSleep(ms);
        now += ms;
    }
    std::atomic<uint32_t> now{0};
    std::vector<uint32_t> sleeps;
    std::function<void(uint32_t)> onSleep;
};

class EffectTest : public ::testing::Test {
protected:
    EffectTest() {
        tapestrine::os::setRegistryForTesting(&registry);
        tapestrine::os::setClockForTesting(&clock);
        failHostCallsUnderLock(host, effect);
    }
    ~EffectTest() override {
        closeEffect();
        tapestrine::os::setClockForTesting(nullptr);
        tapestrine::os::setRegistryForTesting(nullptr);
    }

    // Creates the effect through createEffectInstance; fails the test when none is created.
    VEK417* createEffect() {
        effect = static_cast<VEK417*>(createEffectInstance(host.callback()));
        EXPECT_NE(effect, nullptr);
        return effect;
    }
    // The effect's editor object as the editor room made it.
    VEK417Editor* editorObject() { return static_cast<VEK417Editor*>(effect->getEffectEditor()); }
    // Closes it the way a host does (effClose deletes the object).
    void closeEffect() {
        if (!effect) return;
        AEffect* e = effect->getAeffect();
        effect = nullptr;
        e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
    }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) {
        AEffect* e = effect->getAeffect();
        return e->dispatcher(e, opcode, index, value, ptr, opt);
    }

    tapestrine::os::MemoryRegistryStore registry;
    HookedClock clock;
    RecordingHost host;
    VEK417* effect = nullptr;
};
