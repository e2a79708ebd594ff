// Runs factory programs in the real effect the way a host does: a fresh effect, 48 kHz, blocks of
// 512, resumed, the program selected from the bank, then audio through processReplacing. The
// registry and the clock are test seams (nothing touches the user's settings, and the pause of
// program selection does not wait). Test code only; it allocates freely. One thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "effect/vek417.h"
#include "platform/os/clock.h"
#include "platform/os/registry_memory_store.h"
#include "tests/support/recording_host.h"

namespace tapestrine::factory::testing {

constexpr float kRate = 48000.0f;
constexpr int32_t kBlock = 512;
// Levels, gains and pans glide to a new program's values within a few tens of milliseconds; an
// impulse this late meets them settled.
constexpr size_t kSettledFrame = 12000;

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
    explicit Stereo(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t frames() const { return left.size(); }
};

inline Stereo impulse(size_t frames, size_t at) {
    Stereo s(frames);
    s.left[at] = 1.0f;
    s.right[at] = 1.0f;
    return s;
}

// White noise with peak 0.5, the same every time (a small linear congruential generator).
inline Stereo noise(size_t frames) {
    Stereo s(frames);
    uint32_t state = 0x2545F491u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return (static_cast<float>(state >> 8) / 16777216.0f - 0.5f);
    };
    for (size_t i = 0; i < frames; ++i) {
        s.left[i] = next();
        s.right[i] = next();
    }
    return s;
}

// Installs the seams for as long as it lives; one at a time.
class EffectSeams {
public:
    EffectSeams() {
        os::setRegistryForTesting(&registry_);
        os::setClockForTesting(&clock_);
    }
    ~EffectSeams() {
        os::setClockForTesting(nullptr);
        os::setRegistryForTesting(nullptr);
    }
    EffectSeams(const EffectSeams&) = delete;
    EffectSeams& operator=(const EffectSeams&) = delete;

private:
    os::MemoryRegistryStore registry_;
    os::ManualClock clock_;
};

// One effect, started at 48 kHz, that plays factory programs one after another. Needs an
// EffectSeams alive around it. Creating an effect is costly (eight seconds of delay line to
// allocate and clear), so one effect serves many programs.
class ProgramEffect {
public:
    ProgramEffect() {
        VstTimeInfo time{};
        time.sampleRate = kRate;
        time.tempo = 120.0;
        time.flags = kVstTransportPlaying | kVstTempoValid;
        host_.setTimeInfo(time);
        effect_ = static_cast<VEK417*>(createEffectInstance(host_.callback()));
        if (!effect_) return;
        AEffect* e = effect_->getAeffect();
        e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, kRate);
        e->dispatcher(e, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
        e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
    }
    ~ProgramEffect() {
        if (!effect_) return;
        AEffect* e = effect_->getAeffect();
        e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
        e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
    }
    ProgramEffect(const ProgramEffect&) = delete;
    ProgramEffect& operator=(const ProgramEffect&) = delete;

    bool created() const { return effect_ != nullptr; }

    // A user choosing the program while audio runs: what the last program left in the lines
    // carries on, the levels glide over, the taps fade in again.
    void select(int program) { effect_->selectPreset(program); }

    // A host restoring the program (and then these parameters) before playing: suspended, so the
    // lines and the filter, modulation and feedback states start from silence, and resumed, so the
    // taps need no fade-in.
    void restore(int program, const std::vector<std::pair<int32_t, float>>& settings = {}) {
        AEffect* e = effect_->getAeffect();
        e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
        effect_->selectPreset(program);
        for (const auto& [index, value] : settings) effect_->setParameter(index, value);
        e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
    }

    VEK417& effect() { return *effect_; }

    // Runs in through processReplacing in blocks of kBlock into out (sized like in; reusing one
    // output buffer keeps the page faults of a fresh 4 MB buffer out of every run).
    void process(const Stereo& in, Stereo& out) {
        AEffect* e = effect_->getAeffect();
        for (size_t start = 0; start < in.frames(); start += kBlock) {
            const auto n = static_cast<VstInt32>(std::min<size_t>(kBlock, in.frames() - start));
            float* inputs[2] = {const_cast<float*>(in.left.data() + start),
                                const_cast<float*>(in.right.data() + start)};
            float* outputs[2] = {out.left.data() + start, out.right.data() + start};
            e->processReplacing(e, inputs, outputs, n);
            host_.clear();  // the host's call log would otherwise grow with every block
        }
    }

private:
    RecordingHost host_;
    VEK417* effect_ = nullptr;
};

// FNV-1a over the output's bits: equal only for outputs identical to the last bit.
inline uint64_t fingerprint(const Stereo& s) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&](const std::vector<float>& channel) {
        for (float x : channel) {
            uint32_t bits;
            std::memcpy(&bits, &x, sizeof bits);
            for (int b = 0; b < 4; ++b) {
                h ^= (bits >> (8 * b)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    };
    add(s.left);
    add(s.right);
    return h;
}

}  // namespace tapestrine::factory::testing
