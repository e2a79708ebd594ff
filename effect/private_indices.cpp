// Read operations and read-backs (see private_indices.h).
#include "effect/private_indices.h"

#include "effect/dsp/lookup_tables.h"
#include "parameters/parameter_index.h"

namespace tapestrine::effect {

namespace {

using dsp::EngineState;
using dsp::EngineValues;
using dsp::kTapCount;

// Per-tap read-backs: eight consecutive indices, one value per tap.
enum class TapReadBack { DelayMs, NoteUnits, Fraction, WidthSide };

struct TapReadBackRange {
    int32_t first;
    TapReadBack what;
};

// Each row covers kTapCount consecutive indices from `first`, one per tap: with eight taps,
// kDelayDisplay0 + 3 reads tapDelayFraction[3]. readBackValue and internalValues both walk these
// rows.
constexpr TapReadBackRange kTapReadBacks[] = {
    {kDelayTimeTap0Proces_ms, TapReadBack::DelayMs},
    {kDelayTimeTap0Proces_note, TapReadBack::NoteUnits},
    {kDelayDisplay0, TapReadBack::Fraction},
    {kSideTap0, TapReadBack::WidthSide},
};

// `tap` is taken as 0..kTapCount-1; every caller derives it from a range check on kTapReadBacks or
// loops below kTapCount.
float tapReadBack(const EngineValues& s, TapReadBack what, int tap) noexcept {
    switch (what) {
        case TapReadBack::DelayMs:
            return static_cast<float>(s.tapDelayMs[tap]);
        case TapReadBack::NoteUnits:
            return static_cast<float>(s.tapNoteUnits[tap]);
        case TapReadBack::Fraction:
            return s.tapDelayFraction[tap];
        case TapReadBack::WidthSide:
            return s.tapWidthSide[tap];
    }
    // Reached only for a `what` outside the four enumerators.
    return 0.0f;
}

}  // namespace

namespace {

// The read-backs of single private indices; every other one reads 0.
struct NamedReadBack {
    int32_t index;
    float (*read)(const EngineValues& s) noexcept;
};
// Searched in order by readBackValue, so the first row with a matching index answers. kBufferSize
// computes the buffer length from shownRate through the lookup tables.
constexpr NamedReadBack kNamedReadBacks[] = {
    {kMeterMode, [](const EngineValues& s) noexcept { return float(s.meterMode); }},
    {kMIDILearnVEK417, [](const EngineValues& s) noexcept { return float(s.midiLearnFlag); }},
    {kFreqModProcess, [](const EngineValues& s) noexcept { return float(s.syncedLfoRate); }},
    {kDelayTimeMax, [](const EngineValues& s) noexcept { return float(s.barSpanFraction); }},
    {kBarInTime, [](const EngineValues& s) noexcept { return static_cast<float>(s.barsInBuffer); }},
    {kCurrentTempoProcess, [](const EngineValues& s) noexcept { return float(s.tempoBpm); }},
    {kBufferSize,
     [](const EngineValues& s) noexcept { return static_cast<float>(dsp::bufferLengthForRate(s.shownRate)); }},
};

}  // namespace

// Tap ranges are tried before the named rows; an index that matches neither, negative ones
// included, reads 0.0.
float readBackValue(const EngineValues& s, int32_t index) noexcept {
    for (const TapReadBackRange& range : kTapReadBacks) {
        if (index >= range.first && index < range.first + kTapCount)
            return tapReadBack(s, range.what, index - range.first);
    }
    for (const NamedReadBack& named : kNamedReadBacks) {
        if (named.index == index) return named.read(s);
    }
    return 0.0f;
}

void workingValues(const EngineValues& s, float* values) noexcept {
    // Copies the whole working array first, then overwrites the parameters whose working value
    // lives in its own engine field, so those read as workingValue gives them.
    for (int32_t k = 0; k < kNumParams; ++k) values[k] = s.working[k];
    for (const int32_t k : kWorkingValuesInFields) values[k] = workingValue(s, k);
}

void internalValues(const EngineValues& s, float* values) noexcept {
    workingValues(s, values);
    // Zeroes the private range first, so indices without a read-back publish 0.0 before the tap
    // rows and named rows overwrite theirs.
    for (int32_t k = kNumParams; k <= kLastEffectIndex; ++k) values[k] = 0.0f;
    for (const TapReadBackRange& range : kTapReadBacks) {
        for (int tap = 0; tap < kTapCount; ++tap) values[range.first + tap] = tapReadBack(s, range.what, tap);
    }
    for (const NamedReadBack& named : kNamedReadBacks) values[named.index] = named.read(s);
}

float internalValue(const EngineValues& s, int32_t index) noexcept {
    // Negative and private indices fall through to readBackValue, which answers 0.0 where nothing
    // matches.
    if (index >= 0 && index < kNumParams) return workingValue(s, index);
    return readBackValue(s, index);
}

float liveReadBack(const EngineState& s, int32_t index) noexcept {
    // lastMidiTick is an atomic that another thread stores, read relaxed, so the value may lag
    // that thread by a moment.
    if (index == kSampleRate) return float(s.sampleRate);
    if (index == kMIDIEvents) return static_cast<float>(s.lastMidiTick.load(std::memory_order_relaxed));
    return 0.0f;
}

float hostParameterValue(EngineState& s, int32_t index) noexcept {
    // Live indices bypass hostValueOf; for kZoomDelay, hostValueOf also writes the working value
    // into hostValues.
    if (readBackIsLive(index)) return liveReadBack(s, index);
    return hostValueOf(s, index, [&s](int32_t k) { return internalValue(s, k); });
}

}  // namespace tapestrine::effect
