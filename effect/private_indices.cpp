// Read operations and read-backs (see private_indices.h).
#include "effect/private_indices.h"

#include "effect/dsp/lookup_tables.h"
#include "parameters/parameter_index.h"

namespace tapestrine::effect {

namespace {

using dsp::EngineState;
using dsp::kTapCount;

// Per-tap read-backs: eight consecutive indices, one value per tap.
enum class TapReadBack { DelayMs, NoteUnits, Fraction, WidthSide };

struct TapReadBackRange {
    int32_t first;
    TapReadBack what;
};

constexpr TapReadBackRange kTapReadBacks[] = {
    {kDelayTimeTap0Proces_ms, TapReadBack::DelayMs},
    {kDelayTimeTap0Proces_note, TapReadBack::NoteUnits},
    {kDelayDisplay0, TapReadBack::Fraction},
    {kSideTap0, TapReadBack::WidthSide},
};

float tapReadBack(const EngineState& s, TapReadBack what, int tap) noexcept {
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
    return 0.0f;
}

}  // namespace

float workingValue(const EngineState& s, int32_t index) noexcept {
    if (index < 0 || index >= kNumParams) return 0.0f;
    // The timing rules and the block start keep these in their engine fields.
    if (index == kTimeTempoSync) return s.timeMode;
    if (index == kZoomDelay) return s.zoomDelay;
    if (index >= kDelayTimeTap0 && index < kDelayTimeTap0 + kTapCount) return s.tapDelayValue[index - kDelayTimeTap0];
    return s.working[index];
}

float readBackValue(const EngineState& s, int32_t index) noexcept {
    for (const TapReadBackRange& range : kTapReadBacks) {
        if (index >= range.first && index < range.first + kTapCount)
            return tapReadBack(s, range.what, index - range.first);
    }
    switch (index) {
        case kMeterMode:
            return s.meterMode;
        case kMIDILearnVEK417:
            return s.midiLearnFlag;
        case kFreqModProcess:
            return s.syncedLfoRate;
        case kDelayTimeMax:
            return s.barSpanFraction;
        case kBarInTime:
            return static_cast<float>(s.barsInBuffer);
        case kCurrentTempoProcess:
            return s.tempoBpm;
        case kBufferSize:
            return static_cast<float>(dsp::bufferLengthForRate(s.shownRate));
        case kSampleRate:
            return s.sampleRate;
        case kMIDIEvents:
            return static_cast<float>(s.lastMidiTick);
        default:
            return 0.0f;
    }
}

bool readBackIsLive(int32_t index) noexcept {
    return index == kMIDILearnVEK417 || index == kMIDIEvents || index == kSampleRate;
}

float internalValue(const EngineState& s, int32_t index) noexcept {
    if (index >= 0 && index < kNumParams) return workingValue(s, index);
    return readBackValue(s, index);
}

float hostParameterValue(EngineState& s, int32_t index) noexcept {
    return hostValueOf(s, index, [&s](int32_t k) { return internalValue(s, k); });
}

}  // namespace tapestrine::effect
