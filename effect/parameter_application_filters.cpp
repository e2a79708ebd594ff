// Rules of each tap's filter and drive: type, cutoff, resonance, gain, modulation source and
// depth, LFO phase, switch; drive position, amount and switch.
#include "effect/dsp/engine_timing.h"
#include "effect/parameter_application_curves.h"
#include "effect/parameter_application_rules.h"

namespace tapestrine::effect {

using dsp::EngineValues;
using dsp::kTapCount;

namespace {

int tapOf(int32_t index, int32_t first) noexcept {
    return index >= first && index < first + kTapCount ? index - first : -1;
}

float reso(const EngineValues& s, int tap) noexcept {
    return s.working[kResoBandFilter0 + tap];
}

// The Q of a filter kind at a resonance: BPF's over the wider range, every other kind's over the
// narrower one. PEAK's does not depend on whether its gain cuts or boosts, so it is the same
// whichever gain was in effect when its type or resonance was set (as when a program is loaded
// over another): the narrower range, which a program loaded into a new instance has always had.
float filterQFor(int32_t kind, float resonance) noexcept {
    return kind == dsp::kKindBpf ? filterQWide(resonance) : filterQNarrow(resonance);
}

// The gain rule for the tap's current kind; PEAK moves between cut and boost at 0.5. LPF and
// HPF keep their gain.
void applyGainRule(EngineValues& s, int tap, float v) noexcept {
    switch (s.filterKind[tap]) {
        case dsp::kKindBpf:
        case dsp::kKindLowShelfBoost:
        case dsp::kKindHighShelfBoost:
            s.filterGain[tap] = dbToGain(boostDb(v));
            break;
        case dsp::kKindLowShelfCut:
        case dsp::kKindHighShelfCut:
            s.filterGain[tap] = dbToGain(cutDb(v));
            break;
        case dsp::kKindPeakCut:
        case dsp::kKindPeakBoost:
            if (v >= 0.5f) {
                s.filterKind[tap] = dsp::kKindPeakBoost;
                s.filterGain[tap] = dbToGain((2.0f * v - 1.0f) * 18.0f);
            } else {
                s.filterKind[tap] = dsp::kKindPeakCut;
                s.filterGain[tap] = dbToGain((1.0f - 2.0f * v) * 18.0f);
            }
            break;
        default:
            break;
    }
}

void setUpFilterType(EngineValues& s, int tap, int32_t type) noexcept {
    const float gainValue = s.working[kGainFilter0 + tap];
    switch (type) {
        case dsp::kLpf:
        case dsp::kHpf:
            s.filterKind[tap] = type == dsp::kLpf ? dsp::kKindLpf : dsp::kKindHpf;
            break;
        case dsp::kBpf:
            s.filterKind[tap] = dsp::kKindBpf;
            s.filterGain[tap] = dbToGain(boostDb(gainValue));
            break;
        case dsp::kPeak:
            s.filterKind[tap] = dsp::kKindPeakCut;
            applyGainRule(s, tap, gainValue);
            break;
        case dsp::kLshb:
        case dsp::kHshb:
            s.filterKind[tap] = type == dsp::kLshb ? dsp::kKindLowShelfBoost : dsp::kKindHighShelfBoost;
            s.filterGain[tap] = dbToGain(boostDb(gainValue));
            break;
        case dsp::kLshc:
        case dsp::kHshc:
            s.filterKind[tap] = type == dsp::kLshc ? dsp::kKindLowShelfCut : dsp::kKindHighShelfCut;
            s.filterGain[tap] = dbToGain(cutDb(gainValue));
            break;
        default:
            return;  // no such type: kind, Q and gain stay
    }
    s.filterQ[tap] = filterQFor(s.filterKind[tap], reso(s, tap));
}

void applyFilterType(RuleContext& c, int tap, float v) noexcept {
    EngineValues& s = c.s;
    // A program applies every type in full, changed or not.
    if (c.hooks.applyingPreset()) {
        for (int j = 0; j < kTapCount; ++j) s.filterType[j] = dsp::kStaleFilterType;
    }
    c.store(kTypeFilter0 + tap, v);
    const int32_t type = dsp::truncClamped(7.0f * v + 0.5f, 0, dsp::kHshc);
    if (s.filterType[tap] != type) {
        dsp::clearTapFilter(s, tap);
        s.filterType[tap] = type;
        setUpFilterType(s, tap, type);
    }
    // The new gain takes effect at once, without a glide.
    s.filterGainRoot[tap] = gainRoot(s.filterGain[tap]);
    s.filterGainSmoothed[static_cast<size_t>(tap)] = s.filterGain[static_cast<size_t>(tap)];
    s.filterGainRootSmoothed[static_cast<size_t>(tap)] = s.filterGainRoot[static_cast<size_t>(tap)];
}

void updateModAmounts(EngineValues& s, int tap) noexcept {
    const float source = s.working[kSourceFilter0 + tap];
    s.modAmountA[tap] = (1.0f - source) * s.modDepth[tap];
    s.modAmountB[tap] = source * s.modDepth[tap];
}

// Drive before the filter, after it, or not at all: wet and dry factors around the filter.
void applyDriveSelectors(EngineValues& s, int tap) noexcept {
    const bool on = s.driveOn[tap] != 0.0f;
    const bool pre = s.drivePre[tap] == 1.0f;
    s.preDriveWet[tap] = on && pre ? 1.0f : 0.0f;
    s.preDriveDry[tap] = on && pre ? 0.0f : 1.0f;
    s.postDriveWet[tap] = on && !pre ? 1.0f : 0.0f;
    s.postDriveDry[tap] = on && !pre ? 0.0f : 1.0f;
}

}  // namespace

bool applyFilterRule(RuleContext& c, int32_t index, float v) noexcept {
    EngineValues& s = c.s;
    int tap;
    if ((tap = tapOf(index, kTypeFilter0)) >= 0) {
        applyFilterType(c, tap, v);
    } else if ((tap = tapOf(index, kCutFilter0)) >= 0) {
        c.store(index, v);
        s.filterCutoffHz[tap] = cutoffHzFor(v);
    } else if ((tap = tapOf(index, kResoBandFilter0)) >= 0) {
        c.store(index, v);
        s.filterQ[tap] = filterQFor(s.filterKind[tap], v);
    } else if ((tap = tapOf(index, kGainFilter0)) >= 0) {
        // Only the targets move; the block processors glide towards them. A PEAK filter's Q is
        // the same for cut and boost.
        c.store(index, v);
        applyGainRule(s, tap, v);
        s.filterGainRoot[tap] = gainRoot(s.filterGain[tap]);
    } else if ((tap = tapOf(index, kSourceFilter0)) >= 0) {
        c.store(index, v);
        updateModAmounts(s, tap);
    } else if ((tap = tapOf(index, kDepthFilter0)) >= 0) {
        c.store(index, v);
        s.modDepth[tap] = 2.0f * (v - 0.5f);
        updateModAmounts(s, tap);
    } else if ((tap = tapOf(index, kPhaseFilter0)) >= 0) {
        c.store(index, v, flagOf(v));
        s.lfoPhaseSelect[tap] = flagOf(v);  // 1: the tap's cutoff follows LFO output B
    } else if ((tap = tapOf(index, kActiveFilter0)) >= 0) {
        dsp::clearTapFilter(s, tap);
        c.store(index, v, flagOf(v));
        s.filterOn[tap] = flagOf(v);
        s.filterWet[tap] = s.filterOn[tap];
        s.filterDry[tap] = 1.0f - s.filterOn[tap];
    } else if ((tap = tapOf(index, kPrePostDrv0)) >= 0) {
        c.store(index, v, flagOf(v));
        s.drivePre[tap] = flagOf(v);
        applyDriveSelectors(s, tap);
    } else if ((tap = tapOf(index, kSaturationDrv0)) >= 0) {
        c.store(index, v);
        s.driveShape[tap] = driveShapeFor(v);
    } else if ((tap = tapOf(index, kActiveDrv0)) >= 0) {
        c.store(index, v, flagOf(v));
        s.driveOn[tap] = flagOf(v);
        applyDriveSelectors(s, tap);
    } else {
        return false;
    }
    return true;
}

}  // namespace tapestrine::effect
