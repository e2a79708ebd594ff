// Test fixture for the effect object: a recording host, an in-memory registry and a manual clock
// (so selectPreset's pause does not wait), and an effect created the way the entry glue creates it.
// Test code only; it allocates freely.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/vek417_editor.h"
#include "effect/display_probe.h"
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

// An effect whose waiting changes a test can fill, as a host thread fills them while another
// thread holds the engine.
class WaitingEffect : public VEK417 {
public:
    explicit WaitingEffect(audioMasterCallback audioMaster) : VEK417(audioMaster, makeVEK417Editor) {}
    void leaveForOwner(VstInt32 index, float value) { pendingChanges.leave(index, value); }
};

// What the host reads back, the effect's working values (what plays and what the editor shows) and
// the stored program (what a save writes), for every host parameter.
struct EffectState {
    std::vector<float> hostValues;
    std::vector<float> working;
    std::vector<float> program;
    bool operator==(const EffectState& o) const {
        return hostValues == o.hostValues && working == o.working && program == o.program;
    }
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
    // A parameter set and read back through the AEffect, as a host does (ZoomDel as 0..1).
    void set(VstInt32 index, float value) {
        AEffect* e = effect->getAeffect();
        e->setParameter(e, index, value);
    }
    float hostValue(VstInt32 index) {
        AEffect* e = effect->getAeffect();
        return e->getParameter(e, index);
    }
    // The host's display text of a parameter.
    std::string display(VstInt32 index) {
        char text[kVstMaxParamStrLen * 4] = {};
        dispatch(effGetParamDisplay, index, 0, text);
        return text;
    }
    // The text a value of the parameter would show, whatever is in effect.
    std::string textOf(VstInt32 index, float value) {
        char text[kVstMaxParamStrLen * 4] = {};
        tapestrine::effect::writeDisplayProbe(text, value);
        dispatch(effGetParamDisplay, index, 0, text);
        return text;
    }
    EffectState state() {
        EffectState seen;
        for (VstInt32 k = 0; k < kNumParams; ++k) {
            seen.hostValues.push_back(hostValue(k));
            seen.working.push_back(effect->getParameterInternal(k));
        }
        seen.program = savedProgram();
        return seen;
    }
    // The current program as a save writes it (before the next block, changes made while no block
    // takes them are in what a save writes, not yet in the bank).
    std::vector<float> savedProgram() {
        const tapestrine::CPresetSystemEffect::SaveLock lock(*effect);
        const tapestrine::PresetBank& bank = *lock.bank();
        const tapestrine::Preset& program = bank.presets[bank.currentPresetIndex];
        std::vector<float> values;
        for (VstInt32 k = 0; k < kNumParams; ++k) values.push_back(program.sharedValue(k));
        return values;
    }
    // Blocks of a quiet constant signal, as the host's audio thread sends them.
    void processBlocks(int blocks, VstInt32 frames = 64) {
        std::vector<float> l(size_t(frames), 0.1f), r(size_t(frames), -0.1f);
        float* io[2] = {l.data(), r.data()};
        AEffect* e = effect->getAeffect();
        for (int b = 0; b < blocks; ++b) e->processReplacing(e, io, io, frames);
    }
    // The host's transport: audioMasterGetTime answers this tempo, with the tempo flag.
    void setHostTempo(double bpm, double sampleRate = 44100.0) {
        VstTimeInfo info{};
        info.sampleRate = sampleRate;
        info.tempo = bpm;
        info.flags = kVstTempoValid;
        host.setTimeInfo(info);
    }

    tapestrine::os::MemoryRegistryStore registry;
    HookedClock clock;
    RecordingHost host;
    VEK417* effect = nullptr;
};
