// Rules of the per-tap parameters that shape a tap's level and image: feedback amount, gain,
// width, pan, on/off and link.
#include "effect/parameter_application_curves.h"
#include "effect/parameter_application_rules.h"

namespace tapestrine::effect {

using dsp::EngineValues;
using dsp::kTapCount;

void updateFeedbackSends(EngineValues& s) noexcept {
    for (int j = 0; j < kTapCount; ++j) s.tapFeedbackSend[j] = s.tapFeedback[j] * s.tapToFb[j];
}

namespace {

// The family of a per-tap index: its first index, or -1 when the index is not in it.
int tapOf(int32_t index, int32_t first) noexcept {
    return index >= first && index < first + kTapCount ? index - first : -1;
}

void applyWidth(EngineValues& s, int tap, float v) noexcept {
    const WidthPair w = widthFor(v, {s.tapWidthMid[tap], s.tapWidthSide[tap]});
    s.tapWidthMid[tap] = w.mid;
    s.tapWidthSide[tap] = w.side;
    s.tapWidthSum[tap] = w.mid + w.side;
    s.tapWidthDiff[tap] = w.mid - w.side;
}

void applyPan(EngineValues& s, int tap, float v) noexcept {
    // The aligned blocks hold half of each factor.
    const BalancePair b = balanceFor(v);
    s.tapBalanceA[tap] = 0.5f * b.a;
    s.tapBalanceB[tap] = 0.5f * b.b;
}

void applyTapSwitch(RuleContext& c, int tap, float v) noexcept {
    EngineValues& s = c.s;
    c.store(kOnOffTap0 + tap, v, flagOf(v));
    s.tapOn[tap] = flagOf(v);
    s.tapOnVector[tap] = s.tapOn[tap];
    bool upper = false;
    for (int j = kTapCount / 2; j < kTapCount; ++j) upper = upper || s.tapOn[j] != 0.0f;
    s.upperTapsOn = upper ? 1 : 0;
    // A tap switched off takes its feedback before processing; switched on, it gets back the
    // post-feedback choice the host last saw.
    c.hooks.setParameter(kAmtPostTap0Ghost + tap, s.hostValues[kAmtPostTap0 + tap]);
}

}  // namespace

bool applyTapRule(RuleContext& c, int32_t index, float v) noexcept {
    EngineValues& s = c.s;
    int tap;
    if ((tap = tapOf(index, kAmtTap0)) >= 0) {
        c.store(index, v);
        s.tapFeedback[tap] = v;
        updateFeedbackSends(s);
    } else if ((tap = tapOf(index, kGainTap0)) >= 0) {
        c.store(index, v);
        s.tapGain[tap] = levelGain(v);
    } else if ((tap = tapOf(index, kWidthTap0)) >= 0) {
        c.store(index, v);
        applyWidth(s, tap, v);
    } else if ((tap = tapOf(index, kPanTap0)) >= 0) {
        c.store(index, v);
        applyPan(s, tap, v);
    } else if ((tap = tapOf(index, kOnOffTap0)) >= 0) {
        applyTapSwitch(c, tap, v);
    } else if ((tap = tapOf(index, kLinkTap0)) >= 0) {
        c.store(index, v, flagOf(v));
        s.tapLinked[tap] = flagOf(v);
    } else {
        return false;
    }
    return true;
}

}  // namespace tapestrine::effect
