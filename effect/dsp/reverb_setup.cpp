// Reverb set-up, requests and clearing (see reverb_setup.h).
#include "effect/dsp/reverb_setup.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "effect/dsp/reverb_coefficients.h"
#include "effect/dsp/reverb_lines.h"

namespace tapestrine::dsp {
namespace {

// Legacy networks: each line's length as a factor of a per-rate scale, in single precision.
struct ScaledLine {
    ReverbLine line;
    float factor;
};

constexpr ScaledLine kLegacySpringLines[] = {
    {kLineA1, 32767.0f * 0.5f},   {kLineA2, 32767.0f * 0.5f},  {kLineA3, 39513.066f * 0.5f},
    {kLineA4, 39513.066f * 0.5f}, {kLineA5, 47647.92f * 0.5f}, {kLineA6, 47647.92f * 0.5f},
    {kLineB1, 515.4479f},         {kLineB2, 515.4479f},        {kLineB3, 427.44635f},
    {kLineB4, 427.44635f},        {kLineB5, 389.2502f},        {kLineB6, 389.2502f},
    {kLineC1, 2606.0168f},        {kLineC2, 2568.4248f},       {kLineC3, 2129.1135f},
    {kLineC4, 2160.0713f},
};

constexpr ScaledLine kLegacyPlateLines[] = {
    {kLineB1, 3182331.25f * 0.5f},  {kLineB2, 2662541.5f * 0.5f},  {kLineB3, 3295698.5f * 0.5f},
    {kLineB4, 2506079.0f * 0.5f},   {kLineB5, 3064032.25f * 0.5f}, {kLineB6, 2924268.0f * 0.5f},
    {kLineC1, 417287.72f * 0.75f},  {kLineC2, 156341.19f * 0.75f}, {kLineC3, 304978.84f * 0.75f},
    {kLineC4, 117807.195f * 0.75f},
};

// Refined networks: each line's length in milliseconds, in double precision.
struct TimedLine {
    ReverbLine line;
    double ms;
};

constexpr TimedLine kRefinedSpringLines[] = {
    {kLineA1, 31.35}, {kLineA2, 31.39}, {kLineA3, 38.27}, {kLineA4, 38.33}, {kLineA5, 34.77}, {kLineA6, 34.81},
    {kLineB1, 3.31},  {kLineB2, 3.21},  {kLineB3, 5.67},  {kLineB4, 5.55},  {kLineB5, 4.46},  {kLineB6, 4.39},
};

// The A lines are 0.35 x a set of primes long, the B lines prime milliseconds.
constexpr double kPlateAScale = 0.35;
constexpr TimedLine kRefinedPlateLines[] = {
    {kLineA1, kPlateAScale * 103},
    {kLineA2, kPlateAScale * 109},
    {kLineA3, kPlateAScale * 113},
    {kLineA4, kPlateAScale * 127},
    {kLineA5, kPlateAScale * 131},
    {kLineA6, kPlateAScale * 139},
    {kLineA7, kPlateAScale * 149},
    {kLineA8, kPlateAScale * 157},
    {kLineB1, 17},
    {kLineB2, 19},
    {kLineB3, 23},
    {kLineB4, 29},
    {kLineB5, 31},
    {kLineB6, 37},
    {kLineB7, 41},
    {kLineB8, 43},
};
constexpr double kPlateInputMs = kPlateAScale * 93;

template <std::size_t N>
void placeScaled(ReverbState& s, const ScaledLine (&lines)[N], float scale) noexcept {
    const float top = static_cast<float>(s.mask);
    for (const ScaledLine& l : lines) s.delay[l.line] = s.mask - static_cast<int32_t>(top - scale * l.factor);
}

// rounding 0.0 truncates the length's start position, 0.5 rounds it.
template <std::size_t N>
void placeTimed(ReverbState& s, const TimedLine (&lines)[N], double rounding) noexcept {
    const double samplesPerMs = static_cast<double>(s.rate) * 0.001;
    const double top = static_cast<double>(s.mask);
    for (const TimedLine& l : lines)
        s.delay[l.line] = s.mask - static_cast<int32_t>(top - samplesPerMs * l.ms - rounding);
}

void placeLines(ReverbState& s) noexcept {
    std::fill(std::begin(s.delay), std::end(s.delay), 0);
    s.inputOffset = 0;
    switch (s.algorithm) {
        case kLegacySpring:
            placeScaled(s, kLegacySpringLines, s.rate / 303187.5f);
            break;
        case kLegacyPlate:
            placeScaled(s, kLegacyPlateLines, s.rate * 44.1f * 5.0f / 1445024640.0f);
            break;
        case kRefinedSpring:
            placeTimed(s, kRefinedSpringLines, 0.0);
            break;
        default:
            placeTimed(s, kRefinedPlateLines, 0.5);
            s.inputOffset = static_cast<int32_t>(static_cast<double>(s.rate) * 0.001 * 93 * kPlateAScale - 0.5);
            break;
    }
}

// A line of the A group is read at its own delay and, in the legacy spring, at A2's; B and C
// lines at their own and, in the legacy plate, at a C line's; the refined plate's input lands
// inputOffset + 1 samples behind the write index. So each line in use is cleared back to the
// longest distance of its group.
void planClear(ReverbState& s) noexcept {
    int32_t spanA = s.inputOffset > 0 ? s.inputOffset + 1 : 0;
    int32_t spanBC = 0;
    for (int k = kLineA1; k <= kLineA8; ++k) spanA = std::max(spanA, s.delay[k]);
    for (int k = kLineB1; k < kReverbLineCount; ++k) spanBC = std::max(spanBC, s.delay[k]);
    for (int k = 0; k < kReverbLineCount; ++k) s.clearSpan[k] = s.delay[k] == 0 ? 0 : (k <= kLineA8 ? spanA : spanBC);
    s.clearLine = 0;
    s.clearedInLine = 0;
    s.running = false;
}

void placeNetwork(ReverbState& s, int32_t algorithm, float damp) noexcept {
    s.algorithm = algorithm >= 0 && algorithm < kReverbAlgorithmCount ? algorithm : kLegacySpring;
    s.writeIndex = s.mask;
    placeLines(s);
    s.damping = damp;
    computeReverbCoefficients(s.coefficients, s.algorithm, damp, s.rate);
    resetReverbFilters(s);
    planClear(s);
    s.placed = true;
}

void advanceClear(ReverbState& s, int64_t budget) noexcept {
    while (budget > 0 && s.clearLine < kReverbLineCount) {
        const int32_t span = s.clearSpan[s.clearLine];
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(span - s.clearedInLine, budget));
        if (n > 0) {
            std::memset(s.lines[s.clearLine] + (s.writeIndex - span + s.clearedInLine), 0, sizeof(float) * n);
            s.clearedInLine += n;
            budget -= n;
        }
        if (s.clearedInLine >= span) {
            ++s.clearLine;
            s.clearedInLine = 0;
        }
    }
    s.running = s.clearLine == kReverbLineCount;
}

}  // namespace

void requestReverbSetup(ReverbState& state, int32_t algorithm) noexcept {
    state.requestedAlgorithm.store(algorithm, std::memory_order_relaxed);
    state.setupRequests.fetch_add(1, std::memory_order_release);
}

void requestReverbRestart(ReverbState& state) noexcept {
    state.setupRequests.fetch_add(1, std::memory_order_release);
}

void requestReverbDamping(ReverbState& state, float damp) noexcept {
    state.requestedDamping.store(reverbDampingInRange(damp), std::memory_order_relaxed);
}

void prepareReverbBlock(ReverbState& state, int32_t frames) noexcept {
    if (!reverbAllocated(state)) return;
    const uint32_t requests = state.setupRequests.load(std::memory_order_acquire);
    const float damp = state.requestedDamping.load(std::memory_order_relaxed);
    if (!state.placed || requests != state.setupsTaken) {
        state.setupsTaken = requests;
        placeNetwork(state, state.requestedAlgorithm.load(std::memory_order_relaxed), damp);
    } else if (damp != state.damping) {
        state.damping = damp;
        computeReverbCoefficients(state.coefficients, state.algorithm, damp, state.rate);
    }
    if (state.running) return;
    if (state.linesSilent) {
        // Nothing of an old tail to clear.
        state.clearLine = kReverbLineCount;
        state.running = true;
    } else {
        advanceClear(state, static_cast<int64_t>(frames) * kReverbClearPerFrame);
    }
}

}  // namespace tapestrine::dsp
