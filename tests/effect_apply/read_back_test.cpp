// The read operations: host values, working values, and the private read-backs after each kind
// of change.
#include "tests/effect_apply/apply_fixture.h"

class ReadBack : public ApplyTest {};

TEST_F(ReadBack, HostValuesLagUntilTheNextBlock) {
    set(kTimeTempoSync, 0.3f);
    EXPECT_EQ(host(kTimeTempoSync), 0.3f);
    EXPECT_EQ(internal(kTimeTempoSync), 0.5f);
    mirror();
    EXPECT_EQ(host(kTimeTempoSync), 0.5f);
}

TEST_F(ReadBack, ZoomIsReadUnscaledAndCopiedIntoTheHostValues) {
    set(kZoomDelay, 18.0f);
    s.hostValues[kZoomDelay] = 0.0f;
    EXPECT_EQ(host(kZoomDelay), 18.0f);
    EXPECT_EQ(s.hostValues[kZoomDelay], 18.0f);
    set(kZoomDelay, 25.0f);  // clamped to the largest range
    EXPECT_EQ(internal(kZoomDelay), 18.0f);
}

TEST_F(ReadBack, UnknownIndicesReadZero) {
    for (int32_t index : {-1, -1000, int32_t{kTapPad}, int32_t{kNumParams}, int32_t{kEndMIDIparameters}, 219, 330,
                          int32_t{kBigDigit}, int32_t{kMeterL}, int32_t{kEND}, int32_t{kAllParams}, 429, 100000}) {
        EXPECT_EQ(host(index), 0.0f) << index;
        EXPECT_EQ(internal(index), 0.0f) << index;
    }
}

TEST_F(ReadBack, EngineValuesAfterEachKindOfChange) {
    useRate(48000.0f);
    s.lastMidiTick = 123456u;
    EXPECT_EQ(internal(kBufferSize), 384000.0f);
    EXPECT_EQ(internal(kSampleRate), 48000.0f);
    EXPECT_EQ(host(kMIDIEvents), 123456.0f);

    // Tempo: the tempo, bars and bar span.
    set(kTimeTempoSync, 0.5f);
    set(kCurrentTempo, (100.0f - 30.0f) / 320.0f);
    EXPECT_EQ(internal(kCurrentTempoProcess), 100.0f);
    EXPECT_EQ(internal(kBarInTime), 3.0f);
    EXPECT_FLOAT_EQ(internal(kDelayTimeMax), 3.0f * 115200.0f / 384000.0f);

    // A delay: milliseconds, note units, fraction.
    set(kCurrentNote, 0.55f);  // sixteenths: 7200 samples at 100 BPM
    set(kDelayTimeTap0 + 6, 0.25f);
    EXPECT_EQ(internal(kDelayTimeTap0Proces_note + 6), 13.0f);  // 96000 / 7200 = 13.3
    EXPECT_EQ(internal(kDelayTimeTap0Proces_ms + 6), 1950.0f);
    EXPECT_FLOAT_EQ(internal(kDelayDisplay0 + 6), 93600.0f / 384000.0f);

    // A step: one unit longer.
    set(kDelayTimeTap0Up + 6, 1.0f);
    EXPECT_EQ(internal(kDelayTimeTap0Proces_note + 6), 14.0f);
    EXPECT_EQ(internal(kDelayTimeTap0Proces_ms + 6), 2100.0f);

    // Width: the side coefficient.
    set(kWidthTap0 + 6, 1.0f);
    EXPECT_NEAR(internal(kSideTap0 + 6), 1.995262f, 1e-5f);

    // Meter mode clears the peaks; MIDI learn reads back until the next change.
    s.meterPeaks.raise({0.9f, 0.9f, 0.9f, 0.9f});
    set(kMeterMode, 0.25f);
    EXPECT_EQ(internal(kMeterMode), 0.25f);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.meterPeaks.peek(tapestrine::dsp::MeterLane(k)), 0.0f);
    set(kMIDILearnVEK417, 1.0f);
    EXPECT_EQ(host(kMIDILearnVEK417), 1.0f);
    set(kGainTap0, 0.5f);
    EXPECT_EQ(host(kMIDILearnVEK417), 0.0f);
}

// A whole publication reads every value in one pass: the same values as read one by one, also where the
// timing rules keep a value in a field of its own (TimeMode, the zoom, every tap's delay; here each
// field unlike the general slot of its index, as a block start that fitted the delays may leave them).
TEST_F(ReadBack, AWholeSetReadsWhatEachIndexReadsAlone) {
    set(kTimeTempoSync, 0.5f);
    set(kZoomDelay, 9.0f);
    for (int tap = 0; tap < kTapFamilySize; ++tap) set(kDelayTimeTap0 + tap, 0.1f * float(tap + 1));
    set(kInputGain, 0.3f);
    set(kWidthTap0 + 2, 1.0f);
    s.lastMidiTick = 4321u;
    s.working[kTimeTempoSync] = -1.0f;
    s.working[kZoomDelay] = -1.0f;
    for (int tap = 0; tap < kTapFamilySize; ++tap) s.working[kDelayTimeTap0 + tap] = -1.0f;
    float values[tapestrine::effect::kLastEffectIndex + 1];
    tapestrine::effect::internalValues(s, values);
    for (int32_t k = 0; k <= tapestrine::effect::kLastEffectIndex; ++k)
        EXPECT_EQ(values[k], tapestrine::effect::internalValue(s, k)) << parameterIndexName(k);
}
