// All state of the audio engine, composed of one state type per stage of the block: the delay
// lines, the level glide and meters, the tap bank, the tap filters, drive and cutoff modulation,
// the LFO and the envelope follower, and the feedback module (each in its own header, with its
// reset and its per-sample step beside it),
// the timing values, and beside them the cross-thread flags and status, the parameter values, the
// smoothing coefficients, the reverb stage, and the lookup and filter tables.
//
// Owned by the effect object (one per instance, held as a member). One copy of every field, with
// one owner at any moment: the audio thread inside a block or its events (engine_hold.h), or else
// a host or GUI thread holding the engine while no block runs (a quiet hold, effect/engine_gate.h).
// Only the owner runs the parameter rules, the lifecycle operations and the block processors, so
// no block reads a value a rule is writing. Texts, read-backs and the editor read the set the owner
// publishes (effect/engine_views.h); the cross-thread flags are atomic bytes.
//
// Construction builds the three lookup tables and gives every field its start value; it does
// not allocate. Only the delay lines and the reverb's lines live on the heap: they are allocated by
// changeSampleRate (setSampleRate) and released by freeEngineBuffers (engine_lifecycle.h).
// Hold it on the heap (it carries about 420 KB of tables).
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "effect/dsp/delay_lines.h"
#include "effect/dsp/envelope_state.h"
#include "effect/dsp/feedback.h"
#include "effect/dsp/lanes.h"
#include "effect/dsp/level_stage.h"
#include "effect/dsp/lfo_state.h"
#include "effect/dsp/reverb_state.h"
#include "effect/dsp/shared_float.h"
#include "effect/dsp/table_sizes.h"
#include "effect/dsp/tap_bank.h"
#include "effect/dsp/tap_cutoff.h"
#include "effect/dsp/tap_drive.h"
#include "effect/dsp/tap_filter_state.h"
#include "effect/dsp/timing_state.h"
#include "parameters/parameter_index.h"

namespace tapestrine::dsp {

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

constexpr uint32_t kDefaultMxcsrMask = 0x8840;  // flush-to-zero, denormals-are-zero, precision mask

struct PreparedLines;

// The engine's values: every stage's state, the rate and the parameter values, all that the rules,
// the block start and the read-backs read or write, with the few flags the rules keep beside them,
// and without the flags that hand the engine between threads, the reverb stage and the tables. The
// parameter rules run on these alone (effect/parameter_application.h), so a copy of them (a reader's
// view of the changes that wait, effect/folded_view.h) runs the rules and reads back as the engine
// would, without touching the engine. Trivially copyable: the engine's owner publishes them whole
// (effect/engine_views.h) and readers copy them out of a publication word by word. Each state keeps
// its own delay lines: a copy takes their length and write position, never the lines. Pointers from
// one of a state's fields to another (the feedback routing, the envelope follower's input) are
// copied as they are; a copy that only runs rules never reads through them. Only the engine's owner
// touches the engine's own values.
struct alignas(16) EngineValues : DelayLineState,
                                  LevelState,
                                  TapBankState,
                                  TapFilterState,
                                  TapDriveState,
                                  TapCutoffState,
                                  LfoState,
                                  EnvelopeState,
                                  FeedbackState,
                                  TimingState {
    // ---- Rate ----
    float activeRate = 44100.0f;  // the last accepted rate: every rate-dependent value is for it
    // activeRate as texts and read-backs show it (with the line length that follows from it,
    // bufferLengthForRate).
    float shownRate = 44100.0f;
    uint32_t mxcsrMask = kDefaultMxcsrMask;

    // ---- Parameter values (one per host parameter), handed to the end of each block ----
    float hostValues[kNumParams] = {};  // what the host reads back
    float working[kNumParams] = {};     // the effect's own values; start values in the constructor

    // ---- One-pole smoothing coefficients for the rate, the same in all four lanes ----
    Lanes4 slowSmoothPole{};  // 7.5 Hz: levels, tap gains, balances, filter gains
    Lanes4 slowSmoothGain{};
    Lanes4 fastSmoothPole{};  // 62.5 Hz: filter cutoffs
    Lanes4 fastSmoothGain{};

    float meterMode = 0.5f;

    // ---- Which block processor the rules chose (the owner hands it to processReplacing) ----
    uint8_t upperTapsOn = 0;
    uint8_t multiFbOn = 0;

    // ---- MIDI learn: on from the LEARN click to the next change; the controller the events heard
    // meanwhile (128: none). Any change, LEARN on included, forgets the controller heard ----
    float midiLearnFlag = 0.0f;
    uint8_t learnedCc = 128;

    // ---- The owner's bookkeeping ----
    // The host values are stale until the next block ends (mirrorParameters).
    bool mirrorPending = true;
    // The owner changed what texts and read-backs show since it last published them.
    bool shownChanged = true;
};
static_assert(std::is_trivially_copyable_v<EngineValues>, "the engine's values are published and copied whole");

struct alignas(16) EngineState : EngineValues {
    EngineState() noexcept;
    // Releases any line still allocated (the effect normally does so first, in freeBuffers).
    ~EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    // ---- Cross-thread flags (single bytes, read afresh at every test) ----
    // Aligned as the values are, so that it starts past them, not in their tail padding: the owner
    // publishes the values' bytes whole (effect/engine_views.h) while other threads write these.
    alignas(EngineValues) std::atomic<uint8_t> effectReady{0};
    std::atomic<uint8_t> sampleRateValid{0};
    std::atomic<uint8_t> processingBusy{0};
    std::atomic<uint8_t> engineHeld{0};  // a host or GUI thread owns the engine: no block runs (engine_hold.h)
    std::atomic<uint8_t> processingStarted{0};
    // Whether blocks run, and when the last one started, in one word the audio thread stores once
    // per block (engine_hold.h): bit 0 set while blocks run (one has started since the last resume
    // or suspend, and processing has not been found paused since), so that parameter changes of
    // other threads wait for the next block start instead of running the rules themselves; the
    // block start's tick count (platform/os/clock.h) in the high half.
    std::atomic<uint64_t> blockStart{0};
    // How long without a block start before processing counts as paused (blockStallLimitMs; the
    // longest until the host's block size and rate are known).
    std::atomic<uint32_t> stallLimitMs{0};
    std::atomic<uint8_t> reinitPending{0};
    std::atomic<uint8_t> muteRequest{0};
    // The block processor the rules chose (upperTapsOn, multiFbOn), as the owner last let go of the
    // engine: processReplacing picks it before its block enters.
    std::atomic<uint8_t> tapGroups{0};
    std::atomic<uint8_t> editorIdleBusy{0};
    std::atomic<uint8_t> effectStatus{kStatusConstructed};

    // ---- Lifecycle steps a running block kept a host thread from finishing (prepared_lines.h) ----
    std::atomic<PreparedLines*> preparedLines{nullptr};  // host thread leaves, block start takes
    std::atomic<PreparedLines*> retiredLines{nullptr};   // block start leaves, host thread frees
    std::atomic<uint8_t> resumeWaiting{0};

    // ---- Rate ----
    SharedFloat sampleRate{44100.0f};  // the host's last rate, also when refused

    // ---- Reverb: lines, network, requests and switches (reverb_state.h) ----
    ReverbState reverb;

    // ---- Meters: the peaks since the editor last took them ----
    MeterPeaks meterPeaks;

    // ---- MIDI: the time of the last event, written by processEvents, read by the editor ----
    std::atomic<uint32_t> lastMidiTick{0};

    // ---- Tables ----
    float octaveRatioTable[kOctaveRatioEntries];
    float lfoSineTable[kLfoSineEntries];
    float squareTable[kSquareEntries];
    float svfCoefficientTable[kFilterTableEntries];
    float biquadTanTable[kFilterTableEntries];
};

}  // namespace tapestrine::dsp
