// Reads a factory program's 216 values the way the effect interprets them: which taps sound, which
// signals go round a feedback loop, which filter, drive, modulation and reverb settings reach the
// sound. The rules are the parameter meanings (switches, feedback modes, the tap the master loop
// reads), written from their descriptions rather than from the generator's recipes.
// Test code only.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "parameters/parameter_index.h"
#include "parameters/parameter_table.h"
#include "factory/factory_programs.h"

namespace tapestrine::factory::testing {

constexpr int kTaps = 8;
constexpr double kLineSeconds = 8.0;

struct Program {
    int index = 0;
    std::string name;
    std::array<float, kNumParams> v{};

    float operator[](int32_t parameter) const { return v[static_cast<size_t>(parameter)]; }
    float tap(int32_t firstOfFamily, int tap) const { return v[static_cast<size_t>(firstOfFamily + tap)]; }
};

inline Program readProgram(int index) {
    Program p;
    p.index = index;
    p.name = factoryProgramName(index);
    factoryProgramValues(index, p.v.data());
    return p;
}

inline bool isOn(float value) {
    return value > 0.5f;
}

inline bool tapOn(const Program& p, int t) {
    return isOn(p.tap(kOnOffTap0, t));
}

inline std::set<int> tapsOn(const Program& p) {
    std::set<int> on;
    for (int t = 0; t < kTaps; ++t)
        if (tapOn(p, t)) on.insert(t);
    return on;
}

// 0 TAPESTRINE, 1 MULTITAP, 2 MULTIFB.
inline int feedbackMode(const Program& p) {
    const float v = p[kModeFB];
    return v > 1.0f ? 2 : (v > 0.0f ? 1 : 0);
}

// The tap whose raw signal the master loop reads in TAPESTRINE (SelectFB raised to tap 1).
inline int selectedTap(const Program& p) {
    const float v = std::max(p[kSelectFB], 0.125f);
    return std::max(0, static_cast<int>(std::floor(8.0f * v)) - 1);
}

inline bool feedsOwnLane(const Program& p, int t) {
    return isOn(p.tap(kTapToFB0, t)) && p.tap(kAmtTap0, t) > 0.0f;
}

// A tap's feedback is taken after its processing only when it is on and at least 100 ms long.
inline bool postFeedback(const Program& p, int t) {
    return isOn(p.tap(kAmtPostTap0, t)) && tapOn(p, t) && p.tap(kDelayTimeTap0, t) >= 0.0125f;
}

// The tap the master loop takes its input from, or -1 when the loop is silent or off.
inline int masterSource(const Program& p) {
    const int mode = feedbackMode(p);
    if (mode == 2 || !isOn(p[kActiveFB]) || p[kGainFB] <= 0.0f) return -1;
    if (mode == 0) return selectedTap(p);
    // MULTITAP keeps one tap sending; applied in index order, the last one switched on stays.
    int source = -1;
    for (int t = 0; t < kTaps; ++t)
        if (isOn(p.tap(kTapToFB0, t))) source = t;
    return source >= 0 && p.tap(kAmtTap0, source) > 0.0f ? source : -1;
}

// Taps whose signal comes back into lines that a tap which is on reads: the master loop's source
// (it feeds every lane) and, outside MULTITAP, every tap that is on and feeds its own lane.
inline std::set<int> recirculatingTaps(const Program& p) {
    std::set<int> taps;
    if (tapsOn(p).empty()) return taps;
    const int source = masterSource(p);
    if (source >= 0) taps.insert(source);
    if (feedbackMode(p) != 1)
        for (int t : tapsOn(p))
            if (feedsOwnLane(p, t)) taps.insert(t);
    return taps;
}

inline double delaySeconds(const Program& p, int t) {
    return p.tap(kDelayTimeTap0, t) * kLineSeconds;
}

inline int tapFilterType(const Program& p, int t) {
    return static_cast<int>(7.0f * p.tap(kTypeFilter0, t) + 0.5f);
}

// A tap filter that changes the sound: on, on a tap that is on, and not a peak or shelf at 0 dB.
inline bool filterHeard(const Program& p, int t) {
    if (!tapOn(p, t) || !isOn(p.tap(kActiveFilter0, t))) return false;
    const int type = tapFilterType(p, t);
    const bool gainShaped = type >= 3;
    return !gainShaped || std::abs(p.tap(kGainFilter0, t) - 0.5f) > 1e-6f;
}

// A heard tap filter whose cutoff the modulation moves.
inline bool filterModulated(const Program& p, int t) {
    return isOn(p[kActiveMod]) && filterHeard(p, t) && std::abs(p.tap(kDepthFilter0, t) - 0.5f) > 1e-6f;
}

inline bool reverbOn(const Program& p) {
    return isOn(p[kActiveRev]);
}

inline bool reverbOutMode(const Program& p) {
    return isOn(p[kModeRev]);
}

// Taps that are on and send to the reverb in TAP mode.
inline std::set<int> reverbSends(const Program& p) {
    std::set<int> taps;
    if (!reverbOn(p) || reverbOutMode(p)) return taps;
    for (int t : tapsOn(p))
        if (isOn(p.tap(kActiveRev0, t)) && p.tap(kDryWetRev0, t) > 0.0f) taps.insert(t);
    return taps;
}

}  // namespace tapestrine::factory::testing
