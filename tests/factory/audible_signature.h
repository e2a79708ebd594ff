// What of a program the engine lets a listener hear, as a list of numbers: two programs whose
// signatures differ must sound different. The taps that are on (delay in samples as the engine
// applied it, gain, width, pan) and the levels are always heard; the parts of each later stage
// (tap filters, drive, modulation, a tap's own feedback, the master feedback loop, the reverb) join
// only when that stage is running in the engine (LiveStages, found by probing the effect), and then
// only where the program makes them audible (a filter switched on, a loop with a source, a send).
// Test code only.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/factory/program_reading.h"

namespace tapestrine::factory::testing {

struct LiveStages {
    bool filters = false;
    bool drive = false;
    bool modulation = false;
    bool ownFeedback = false;
    bool masterFeedback = false;
    bool reverb = false;
};

namespace signature_detail {

using Numbers = std::vector<double>;

inline void modulationSources(const Program& p, bool lfoShare, bool followerShare, Numbers& s) {
    if (lfoShare) {
        s.insert(s.end(), {p[kWaveMod], p[kFreqMod], p[kPhaseMod], p[kSyncMod]});
        if (p[kSyncMod] != 0.0f) s.insert(s.end(), {p[kNumMod], p[kDenomMod]});
    }
    if (followerShare) s.insert(s.end(), {p[kSourceMod], p[kSpeedMod]});
}

inline void tapStages(const Program& p, const LiveStages& live, Numbers& s) {
    bool lfoShare = false, followerShare = false;
    for (int t : tapsOn(p)) {
        const bool filtered = live.filters && filterHeard(p, t);
        if (filtered) {
            s.insert(s.end(),
                     {100.0 + t, double(tapFilterType(p, t)), p.tap(kCutFilter0, t), p.tap(kResoBandFilter0, t)});
            if (tapFilterType(p, t) != 0 && tapFilterType(p, t) != 2) s.push_back(p.tap(kGainFilter0, t));
            if (live.modulation && filterModulated(p, t)) {
                const float source = p.tap(kSourceFilter0, t);
                s.insert(s.end(), {p.tap(kDepthFilter0, t), source});
                if (source < 1.0f) s.push_back(p.tap(kPhaseFilter0, t) > 0.5f ? 1.0 : 0.0);
                lfoShare = lfoShare || source < 1.0f;
                followerShare = followerShare || source > 0.0f;
            }
        }
        if (live.drive && isOn(p.tap(kActiveDrv0, t))) {
            s.insert(s.end(), {200.0 + t, p.tap(kSaturationDrv0, t)});
            if (filtered) s.push_back(isOn(p.tap(kPrePostDrv0, t)) ? 1.0 : 0.0);
        }
    }
    if (lfoShare || followerShare) {
        s.push_back(300.0);
        modulationSources(p, lfoShare, followerShare, s);
    }
}

inline void feedbackStages(const Program& p, const int32_t (&delaySamples)[kTaps], const LiveStages& live, Numbers& s) {
    const int mode = feedbackMode(p);
    if (live.ownFeedback && mode != 1) {
        for (int t : tapsOn(p))
            if (feedsOwnLane(p, t)) s.insert(s.end(), {400.0 + t, p.tap(kAmtTap0, t), postFeedback(p, t) ? 1.0 : 0.0});
        s.push_back(mode == 2 ? 1.0 : 0.0);
    }
    const int source = masterSource(p);
    if (!live.masterFeedback || source < 0 || tapsOn(p).empty()) return;
    // The source may be a tap that is not heard itself: its delay still sets the loop's period.
    s.insert(s.end(), {500.0 + source, double(delaySamples[source]), double(mode), p[kGainFB], p[kPanLFB], p[kPanRFB]});
    if (mode == 1) s.insert(s.end(), {p.tap(kAmtTap0, source), postFeedback(p, source) ? 1.0 : 0.0});
    if (isOn(p[kActiveFilterFB])) {
        s.insert(s.end(), {p[kTypeFilterFB], p[kCutFilterFB], p[kResoBandFilterFB]});
        const float follower = p[kSourceFilterFB];
        if (live.modulation && isOn(p[kActiveMod]) && std::abs(p[kDepthFilterFB] - 0.5f) > 1e-6f) {
            s.insert(s.end(), {p[kDepthFilterFB], follower});
            // The master filter always follows the LFO's A output.
            modulationSources(p, follower<1.0f, follower> 0.0f, s);
        }
    }
    if (isOn(p[kActiveDrvFB])) s.push_back(p[kSaturationDrvFB]);
}

inline void reverbStage(const Program& p, const LiveStages& live, Numbers& s) {
    if (!live.reverb || !reverbOn(p) || p[kAmtRev] <= 0.0f) return;
    const std::set<int> sends = reverbSends(p);
    if (!reverbOutMode(p) && sends.empty()) return;
    s.insert(s.end(), {600.0, p[kTypeRev], p[kVARiationRev], p[kModeRev], p[kDampRev], p[kAmtRev]});
    for (int t : sends) s.insert(s.end(), {610.0 + t, p.tap(kDryWetRev0, t)});
}

}  // namespace signature_detail

inline std::vector<double> audibleSignature(const Program& p, const int32_t (&delaySamples)[kTaps],
                                            const LiveStages& live) {
    std::vector<double> s = {p[kInputGain], p[kOutputGain], p[kOutputMix]};
    for (int t : tapsOn(p))
        s.insert(s.end(),
                 {double(t), double(delaySamples[t]), p.tap(kGainTap0, t), p.tap(kWidthTap0, t), p.tap(kPanTap0, t)});
    signature_detail::tapStages(p, live, s);
    signature_detail::feedbackStages(p, delaySamples, live, s);
    signature_detail::reverbStage(p, live, s);
    return s;
}

}  // namespace tapestrine::factory::testing
