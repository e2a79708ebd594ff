// The tap filter bank's state (see tap_filter_state.h).
#include "effect/dsp/tap_filter_state.h"

#include <limits>

namespace tapestrine::dsp {
namespace {

constexpr float kStartQ = 0.70794578f;  // the Q of resonance 0, so that no coefficient divides by 0

}  // namespace

TapFilterState::TapFilterState() noexcept {
    for (int j = 0; j < kTapCount; ++j) {
        filterType[j] = kStaleFilterType;
        rowKind[j] = -1;  // no kind yet: the first sample fills each lane's weights
    }
    filterQ.fill(kStartQ);
    filterDry.fill(1.0f);
    polynomialGain.fill(std::numeric_limits<float>::quiet_NaN());  // equal to no gain: the first sample makes them
}

void clearTapFilter(TapFilterState& state, int tap) noexcept {
    if (tap < 0 || tap >= kTapCount) return;
    for (Lanes8& block : state.filterState) block[static_cast<size_t>(tap)] = 0.0f;
}

void resetTapFilters(TapFilterState& state) noexcept {
    for (Lanes8& block : state.filterState) block.fill(0.0f);
}

}  // namespace tapestrine::dsp
