// PlacingEffect: an effect that lets a test place another thread's call at an exact moment of the
// engine owner's work: as a block's end brings the host's values up to date, or as a program load
// pushes one chosen parameter. So a race that a host meets now and then is met every time.
//
// Test code only; the placed call runs on a thread of its own, joined before the owner goes on.
#pragma once

#include <functional>
#include <thread>
#include <utility>

#include "tests/effect/effect_fixture.h"

class PlacingEffect : public WaitingEffect {
public:
    using WaitingEffect::WaitingEffect;

    // Runs `call` on another thread, once, at the next block end that brings the host's values up
    // to date (the audio thread then owns the engine).
    void atNextMirror(std::function<void()> call) { mirrorCall_ = std::move(call); }
    // Runs `call` on another thread, once, when a program load on this effect pushes `index`
    // (before its rules run; the loading thread then holds the engine).
    void atLoadPush(VstInt32 index, std::function<void()> call) {
        loadIndex_ = index;
        loadCall_ = std::move(call);
    }

    void mirrorParameters() override {
        runOnAnotherThread(mirrorCall_);
        VEK417::mirrorParameters();
    }
    void setParameter(VstInt32 index, float value) override {
        if (index == loadIndex_ && isApplyingPreset() && lockedByThisThread()) runOnAnotherThread(loadCall_);
        VEK417::setParameter(index, value);
    }

private:
    static void runOnAnotherThread(std::function<void()>& slot) {
        if (!slot) return;
        const std::function<void()> call = std::move(slot);
        slot = nullptr;
        std::thread(call).join();
    }

    std::function<void()> mirrorCall_;
    std::function<void()> loadCall_;
    VstInt32 loadIndex_ = -1;
};
