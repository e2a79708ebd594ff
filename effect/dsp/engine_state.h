// All state of the audio engine in one aligned structure: cross-thread flags and status, timing,
// per-tap delay bookkeeping, parameter-derived values, modulation and reverb state, the lookup
// and filter tables, the seventy vector blocks and the rate-sized delay and reverb lines.
//
// Owned by the effect object (one per instance, held as a member). Written by the parameter
// rules (host, GUI or audio thread), the lifecycle operations (host thread) and the block
// processors (audio thread); read by all of them. Flags are atomic bytes; everything else is
// written whole, value by value, as the engine's threading rules allow.
//
// Construction builds the three lookup tables and gives every field its start value; it does
// not allocate. Only the delay lines and reverb lines live on the heap: they are allocated by
// changeSampleRate (setSampleRate) and released by freeEngineBuffers (engine_lifecycle.h).
// Hold it on the heap (it carries about 420 KB of tables).
#pragma once

#include <atomic>
#include <cstdint>

#include "effect/dsp/lanes.h"
#include "effect/dsp/reverb_state.h"

namespace tapestrine::dsp {

constexpr int kTapCount = 8;
constexpr int kHostParamCount = 216;

// EffectStatus values, read by the host through getStatus.
enum EffectStatus : uint8_t {
    kStatusRunning = 0,
    kStatusBuffersMissing = 1,
    kStatusRateOutOfRange = 2,
    kStatusSuspended = 3,
    kStatusConstructed = 4,
};

constexpr float kMinSampleRate = 44100.0f;
constexpr float kMaxSampleRate = 192000.0f;

// Lookup tables (built once) and filter tables (filled for each accepted rate).
constexpr int kOctaveRatioEntries = 4001;
constexpr int kLfoSineEntries = 1000;
constexpr int kSquareEntries = 20001;
constexpr int kFilterTableEntries = 40001;   // entry i stands for i / 2 Hz, 0..20000 Hz
constexpr float kLfoSineScale = 158.99579f;  // 999 / 2 pi
constexpr float kSquareTableScale = 20000.0f;
constexpr float kBiquadTableScale = 2.0f;  // entries per hertz
constexpr float kSvfTableScale = 2.0f;

// Delay lines: one per channel and group of four taps; each frame holds one lane per tap.
enum DelayLine : int {
    kLineLeftTaps1to4 = 0,
    kLineLeftTaps5to8 = 1,
    kLineRightTaps1to4 = 2,
    kLineRightTaps5to8 = 3,
    kDelayLineCount = 4,
};
struct alignas(16) DelayLineFrame {
    float lane[4];
};
static_assert(sizeof(DelayLineFrame) == 16, "one aligned frame is four taps");
// Frames of each delay line's ring: the line's length and the guard frame past it, so that every
// delay from 0 to bufferLength samples reads the frame written exactly that many samples earlier.
// Allocation, clearing, read positions and the block processors all size the ring with this.
inline int32_t ringFrames(int32_t bufferLength) noexcept {
    return bufferLength + 1;
}

constexpr uint32_t kDefaultMxcsrMask = 0x8840;  // flush-to-zero, denormals-are-zero, precision mask

struct alignas(16) EngineState {
    EngineState() noexcept;
    // Releases any line still allocated (the effect normally does so first, in freeBuffers).
    ~EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    // ---- Cross-thread flags (single bytes, read afresh at every test) ----
    std::atomic<uint8_t> effectReady{0};
    std::atomic<uint8_t> sampleRateValid{0};
    std::atomic<uint8_t> reverbReady{0};
    std::atomic<uint8_t> processingBusy{0};
    std::atomic<uint8_t> processingStarted{0};
    std::atomic<uint8_t> reinitPending{0};
    std::atomic<uint8_t> muteRequest{0};
    std::atomic<uint8_t> upperTapsOn{0};
    std::atomic<uint8_t> multiFbOn{0};
    std::atomic<uint8_t> mirrorPending{1};
    std::atomic<uint8_t> editorIdleBusy{0};
    std::atomic<uint8_t> effectStatus{kStatusConstructed};

    // ---- Rate and delay lines ----
    float sampleRate = 44100.0f;    // the host's last rate, also when refused
    float activeRate = 44100.0f;    // the last accepted rate: every rate-dependent value is for it
    int32_t bufferLength = 352800;  // frames of each delay line before its guard frame
    int32_t writePosition = 0;
    uint32_t mxcsrMask = kDefaultMxcsrMask;
    DelayLineFrame* delayBuffers[kDelayLineCount] = {};  // ringFrames(bufferLength) frames each
    float* reverbLines[kReverbLineCount] = {};           // reverbLineMask + 1 floats each
    int32_t reverbLineMask = 0x7fff;

    // ---- Parameter values (one per host parameter) ----
    float hostValues[kHostParamCount] = {};  // what the host reads back
    float working[kHostParamCount] = {};     // the effect's own values; start values in the constructor

    // ---- Tempo, note and bar arithmetic ----
    float timeMode = 0.0f;  // 0.0 Time, 0.5 Tempo, 1.0 Sync
    float tempoBpm = 120.0f;
    float lastHostTempo = 120.0f;
    int32_t noteDivision = 16;
    float noteUnitSamples = 5512.5f;
    float barSamples = 0.0f;
    int32_t barsInBuffer = 1;
    int32_t barSpanSamples = 352800;
    float barSpanFraction = 1.0f;
    float zoomDelay = 18.0f;

    // ---- Per-tap delays ----
    int32_t tapNoteUnits[kTapCount] = {};
    int32_t tapDelaySamples[kTapCount] = {};
    int32_t tapDelayMs[kTapCount] = {};
    float tapDelayValue[kTapCount] = {};     // working DelayT: fraction of bufferLength
    float tapDelayFraction[kTapCount] = {};  // tapDelaySamples / bufferLength
    int32_t tapReadPositions[kTapCount] = {};
    int32_t tapFadeWait = 22050;  // samples a restarted fade waits before it rises
    int32_t tapFadeCounter = 0;   // samples since the last fade restart

    // ---- Levels ----
    float powerOn = 0.0f;
    float inputGain = 0.0f;
    float outputGain = 0.0f;
    float wetGain = 0.0f;
    float dryGain = 0.0f;
    float reverbAmount = 0.0f;

    // ---- Per-tap parameter-derived values (scalar copies) ----
    float tapOn[kTapCount] = {};
    float tapLinked[kTapCount] = {};
    float tapFeedback[kTapCount] = {};
    float tapToFb[kTapCount] = {};
    float tapFeedbackPost[kTapCount] = {};
    float tapWidthMid[kTapCount] = {};
    float tapWidthSide[kTapCount] = {};
    float tapPadMode = 0.0f;
    int32_t filterType[kTapCount] = {};  // 10 = stale: the next type is applied in full
    int32_t filterKind[kTapCount] = {};
    float filterQ[kTapCount] = {};
    float filterOn[kTapCount] = {};
    float modDepth[kTapCount] = {};
    float lfoPhaseSelect[kTapCount] = {};
    const float* tapLfoSource[kTapCount] = {};  // lfoOutputA or lfoOutputB
    float drivePre[kTapCount] = {};
    float driveOn[kTapCount] = {};
    float tapReverbOn[kTapCount] = {};

    // ---- LFO ----
    float lfoNumerators[5] = {1, 2, 3, 4, 8};
    float lfoDenominators[14] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 96};
    int32_t lfoNumeratorIndex = 0;
    int32_t lfoDenominatorIndex = 0;
    float lfoSync = 0.0f;
    float lfoBarSync = 0.0f;
    float syncedLfoRate = 0.0f;
    float lfoRateHz = 0.01f;
    float lfoPhaseStep = 0.01f * 6.2831853f / 44100.0f;
    float lfoPhase = 0.0f;
    float lfoPhaseOffset = 0.0f;
    float lfoPhaseA = 0.0f;
    float lfoPhaseB = 0.0f;
    int32_t lfoWave = 0;
    int32_t lfoShape = 10;
    float lfoOn = 0.0f;
    float lfoOutputA = 0.0f;
    float lfoOutputB = 0.0f;
    float randomHoldA = 0.0f;
    float randomHoldB = 0.0f;
    double lastPpqPos = 0.0;

    // ---- Envelope follower ----
    int32_t followerSource = 0;
    const float* followerInputLeft = nullptr;   // set to inputFrameLeft by the constructor
    const float* followerInputRight = nullptr;  // set to inputFrameRight by the constructor
    float envelopeFastCoef = 0.0f;
    float envelopeSlowCoef = 0.0f;
    float envelopeMean = 0.0f;
    float envelopeSpread = 0.0f;
    float envelopeLow = 0.0f;
    float envelopeHigh = 0.0f;
    float envelopeNorm = 0.0f;
    float envelopeFast = 0.0f;

    // ---- Feedback ----
    int32_t feedbackMode = 0;  // 0 TAPESTRINE, 1 MULTITAP, 2 MULTIFB
    float feedbackOn = 0.0f;
    float selectFb = 0.0f;
    float savedSelectFb = 1.0f;
    int32_t selectedFbTap = 0;
    float feedbackGain = 0.0f;
    float feedbackPanLeft = 0.0f;
    float feedbackPanRight = 0.0f;
    float feedbackPanLinked = 0.0f;
    int32_t fbFilterType = 10;  // stale
    int32_t fbFilterOutput = 0;
    float fbFilterCutoffHz = 0.0f;
    float fbModDepth = 0.0f;
    float fbModAmountA = 1.0f;
    float fbModAmountB = 0.0f;
    float fbFilterOn = 0.0f;
    float fbDriveOn = 0.0f;
    float zeroSource = 0.0f;  // always reads 0.0
    float selectedTapSignal[2] = {};
    // Routing pointers; every target lives as long as the state (set by the constructor).
    const float* masterFeedbackInputLeft = nullptr;
    const float* masterFeedbackInputRight = nullptr;
    const float* tapOwnFeedbackLeft[kTapCount] = {};
    const float* tapOwnFeedbackRight[kTapCount] = {};
    const float* tapSendLeft[kTapCount] = {};
    const float* tapSendRight[kTapCount] = {};

    // ---- Reverb ----
    float reverbOn = 0.0f;
    float reverbMode = 0.0f;
    float reverbType = 0.0f;
    float reverbVariation = 0.0f;
    int32_t reverbAlgorithm = 0;
    int32_t reverbWriteA = 0;
    int32_t reverbWriteB = 0;
    int32_t reverbReadA[8] = {};
    int32_t reverbReadB[8] = {};
    int32_t reverbReadC[4] = {};
    int32_t reverbInputOffset = 0;
    float reverbDampState[8] = {};
    float reverbFilterLeft[4] = {};  // last two inputs, last two outputs
    float reverbFilterRight[4] = {};
    ReverbCoefficients reverbCoefficients;

    // ---- Output, meters, MIDI learn ----
    float lastOutputLeft = 0.0f;
    float lastOutputRight = 0.0f;
    float meterMode = 0.5f;
    float midiLearnFlag = 0.0f;
    uint32_t lastMidiTick = 0;
    uint8_t learnedCc = 128;  // 128 = none heard

    // ---- The seventy vector blocks (start values set by the constructor) ----
    Lanes4 levelVector{};  // input gain, wet gain, dry gain, reverb amount
    Lanes4 levelVectorSmoothed{};
    Lanes8 tapOnVector{};
    Lanes8 tapFeedbackSend{};
    Lanes8 tapGainSmoothed{};
    Lanes8 tapGain{};
    Lanes8 tapFadeGains{};  // 1.0
    Lanes4 tapFadeStep{};   // 2 / rate
    Lanes8 tapWidthSum{};
    Lanes8 tapWidthDiff{};
    Lanes8 tapBalanceASmoothed{};
    Lanes8 tapBalanceA{};
    Lanes8 tapBalanceBSmoothed{};
    Lanes8 tapBalanceB{};
    Lanes8 preDriveWet{};
    Lanes8 postDriveWet{};
    Lanes8 preDriveDry{};   // 1.0
    Lanes8 postDriveDry{};  // 1.0
    Lanes8 driveShape{};
    Lanes8 tapReverbSend{};
    Lanes8 tapReverbDry{};     // 1.0
    Lanes8 tapCutoffTarget{};  // 0.5
    Lanes8 filterCutoffHz{};
    Lanes8 tapCutoffSmoothed{};  // 0.5
    Lanes8 filterGainSmoothed{};
    Lanes8 filterGain{};
    Lanes8 filterGainRootSmoothed{};
    Lanes8 filterGainRoot{};
    Lanes8 modAmountB{};
    Lanes8 modAmountA{};  // 1.0
    Lanes8 filterState[8]{};
    Lanes8 filterWet{};
    Lanes8 filterDry{};  // 1.0
    Lanes4 inputFrameRight{};
    Lanes4 inputFrameLeft{};
    Lanes8 tapSignalLeft{};
    Lanes8 tapSignalRight{};
    Lanes4 envelopeOutput{};
    Lanes4 slowSmoothPole{};  // computed for the rate
    Lanes4 slowSmoothGain{};
    Lanes4 fastSmoothPole{};
    Lanes4 fastSmoothGain{};
    Lanes8 postFeedbackTapsLeft{};
    Lanes8 postFeedbackTapsRight{};
    Lanes8 preFeedbackTapsLeft{};
    Lanes8 preFeedbackTapsRight{};
    Lanes4 peakMeters{};  // input left, input right, output left, output right
    Lanes4 sendSum{};     // left, right
    Lanes4 masterFeedbackSignal{};
    Lanes4 feedbackGainVector{};
    Lanes4 feedbackPanVector{};
    Lanes4 fbDriveShape{};
    Lanes4 fbCutoffSmoothed{};  // 0.5
    Lanes4 fbCutoffTarget{};    // 0.5
    Lanes4 fbFilterQ{};
    Lanes4 fbFilterState[8]{};

    // ---- Tables ----
    float octaveRatioTable[kOctaveRatioEntries];
    float lfoSineTable[kLfoSineEntries];
    float squareTable[kSquareEntries];
    float svfCoefficientTable[kFilterTableEntries];
    float biquadTanTable[kFilterTableEntries];
};

}  // namespace tapestrine::dsp
