// Cost of the tap filter, drive and modulation stages beside the plain eight-tap engine they join:
// ns per stereo sample at 48 kHz, block 512 (and 64).
//
// plain_eight_taps: the engine's processed samples with eight taps on and nothing else (the
// block frame, delay lines, fades, gain, width, balance and sums).
// filter_stages_eight_taps / four_taps: per sample, the envelope follower (on the input) and the
// LFO, then for each group of four taps the filter-gain glides, the cutoff modulation, and drive
// before the filter, the filter, the on/off mix and drive after it; filters of mixed kinds, pre
// drive on every tap, LFO and follower both moving the cutoffs; ..._unmodulated: the same with no
// modulation depth, so that the cutoffs stand still.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/stage_noise.h"
#include "effect/dsp/block_frame.h"
#include "effect/dsp/engine_lifecycle.h"
#include "effect/dsp/engine_state.h"
#include "effect/dsp/engine_timing.h"
#include "effect/dsp/lfo.h"
#include "effect/dsp/modulation_sources.h"
#include "effect/dsp/tap_cutoff.h"
#include "effect/dsp/tap_filter.h"
#include "effect/dsp/tempo_lfo.h"

namespace {

using namespace tapestrine::dsp;

constexpr float kRate = 48000.0f;

// Stub hooks for the engine's runBlock: applyingPreset() and hostTempo() both return false, and
// program-value stores and reinitialise requests are ignored, so each block runs the engine's
// processing and nothing else.
class QuietHooks final : public BlockHooks {
public:
    bool applyingPreset() const noexcept override { return false; }
    bool hostTempo(float&) noexcept override { return false; }
    void storeProgramValue(int32_t, float) noexcept override {}
    void reinitialise() noexcept override {}
};

using Noise = tapestrine::bench::StageNoise;

// Counts frames as items. With kIsRate|kInvert, Google Benchmark divides elapsed time by frames,
// giving time per stereo frame. For example, 1000 iterations of block 512 count 512000 frames.
void reportPerSample(benchmark::State& state, int32_t block) {
    const double frames = double(state.iterations()) * block;
    state.SetItemsProcessed(int64_t(frames));
    state.counters["ns_per_sample"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Sets up an engine whose eight taps are all on at unit gain, warms it for one second, then times
// one runBlock call per iteration on the same noise block.
void plainEightTaps(benchmark::State& state) {
    const int32_t block = static_cast<int32_t>(state.range(0));
    auto e = std::make_unique<EngineState>();
    changeSampleRate(*e, kRate, [] {});
    resumeEngine(*e, 0.31622776f);
    e->powerOn = 1.0f;
    e->levelVector[0] = e->levelVector[1] = e->levelVector[2] = 0.5f;
    // Delays in samples at 48 kHz, running from 960 (20 ms) to 43200 (0.9 s), so every tap reads a
    // different part of the line.
    const int32_t delays[kTapCount] = {960, 2400, 5280, 14400, 17760, 24000, 34080, 43200};
    for (int t = 0; t < kTapCount; ++t) {
        e->tapOnVector[t] = 1.0f;
        e->tapGain[t] = 1.0f;
        e->tapWidthSum[t] = 2.0f;
        e->tapBalanceA[t] = e->tapBalanceB[t] = 0.5f;
        e->tapReverbDry[t] = 1.0f;
        e->tapDelaySamples[t] = delays[t];
    }
    const Noise in(block);
    std::vector<float> outL(static_cast<size_t>(block)), outR(static_cast<size_t>(block));
    const BlockIo io{in.left.data(), in.right.data(), outL.data(), outR.data(), block};
    QuietHooks hooks;
    // One second of untimed blocks, counted as whole blocks. Block 512 runs 94 blocks (48128
    // frames) and block 64 runs 750, so fades and glides have settled before timing starts.
    for (int32_t done = 0; done < int32_t(kRate); done += block) runBlock(*e, io, TapGroups::Eight, hooks);
    for (auto _ : state) {
        runBlock(*e, io, TapGroups::Eight, hooks);
        benchmark::DoNotOptimize(outL.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state, block);
}

// State for the tap stages without the rest of the engine. The EngineState serves only as a source
// of coefficient and lookup tables; the stage states hold the per-tap settings.
struct Stages {
    std::unique_ptr<EngineState> tables = std::make_unique<EngineState>();
    TapFilterState filter;
    TapDriveState drive;
    TapCutoffState cutoff;
    LfoState lfo;
    EnvelopeState follower;

    // Fills the 48 kHz tables first, because the follower's coefficients are copied from them.
    // When modulated is false, both modulation amounts are zero, so the cutoffs stay at their base
    // values.
    explicit Stages(bool modulated) {
        fillFilterTables(*tables, kRate);
        computeSmoothing(*tables, kRate);
        computeEnvelopeCoefficients(*tables, kRate, envelopeTimeForSpeed(0.3f));
        follower.envelopeFastCoef = tables->envelopeFastCoef;
        follower.envelopeSlowCoef = tables->envelopeSlowCoef;
        lfo.lfoShape = kLfoSine;
        lfo.lfoRateHz = 1.5f;
        lfo.lfoPhaseStep = lfoPhaseStepFor(lfo.lfoRateHz, kRate);
        lfo.lfoPhaseOffset = 0.4f;
        resetLfo(lfo);
        // One filter kind per tap, eight in all, so each four-tap group runs a mix of kinds.
        const int32_t kinds[kTapCount] = {kKindLpf,       kKindBpf,         kKindHpf,
                                          kKindPeakBoost, kKindLowShelfCut, kKindHighShelfBoost,
                                          kKindPeakCut,   kKindHighShelfCut};
        for (int t = 0; t < kTapCount; ++t) {
            filter.filterKind[t] = kinds[t];
            filter.filterQ[t] = 1.5f;
            filter.filterGain[t] = filter.filterGainSmoothed[t] = 2.0f;
            filter.filterGainRoot[t] = filter.filterGainRootSmoothed[t] = 2.0f;
            filter.filterWet[t] = 1.0f;
            filter.filterDry[t] = 0.0f;
            drive.preDriveWet[t] = 1.0f;
            drive.preDriveDry[t] = 0.0f;
            drive.driveShape[t] = 0.5f;
            // Base cutoffs rise in 400 Hz steps from 300 Hz (tap 0) to 3100 Hz (tap 7). Taps
            // alternate LFO phase select between 0 and 1.
            cutoff.filterCutoffHz[t] = 300.0f + 400.0f * float(t);
            cutoff.modAmountA[t] = modulated ? 0.4f : 0.0f;
            cutoff.modAmountB[t] = modulated ? 0.3f : 0.0f;
            cutoff.lfoPhaseSelect[t] = float(t % 2);
        }
    }
};

// Groups counts four-tap lanes. With 2 the benchmark runs taps 0 to 7; with 1 it runs taps 0 to 3.
template <int Groups, bool Modulated = true>
void filterStages(benchmark::State& state) {
    const int32_t block = static_cast<int32_t>(state.range(0));
    Stages s(Modulated);
    const EngineState& t = *s.tables;
    const Noise in(block);
    std::vector<float> out(size_t(2 * block));
    // Loads the slow and fast smoothing coefficients once per block. Per sample, the LFO and
    // follower run once and their values feed every group. Each group g works on taps 4g to 4g+3.
    const auto runBlockOfStages = [&] {
        const Vec4 slowGain = Vec4::load(t.slowSmoothGain.data()), slowPole = Vec4::load(t.slowSmoothPole.data());
        const Vec4 fastGain = Vec4::load(t.fastSmoothGain.data()), fastPole = Vec4::load(t.fastSmoothPole.data());
        for (int32_t i = 0; i < block; ++i) {
            const float l = in.left[size_t(i)], r = in.right[size_t(i)];
            const ModulationValues m = runModulationSources(s.lfo, s.follower, l, r, t.lfoSineTable, t.squareTable);
            Vec4 sumL = Vec4::zero(), sumR = Vec4::zero();
            for (int g = 0; g < Groups; ++g) {
                glideTapFilterGains<Vec4>(s.filter, 4 * g, slowGain, slowPole);
                const Vec4 hz = modulateTapCutoffs<Vec4>(s.cutoff, 4 * g, m.envelope, m.lfoA, m.lfoB,
                                                         t.octaveRatioTable, fastGain, fastPole);
                // Each lane gets the same input sample, broadcast to all four, with a unit fourth
                // argument.
                const TapOutput<Vec4> o =
                    runTapFilterAndDrive<Vec4>(s.filter, s.drive, 4 * g, hz, t.biquadTanTable,
                                               {Vec4::broadcast(l), Vec4::broadcast(r)}, Vec4::broadcast(1.0f));
                sumL += o.left;
                sumR += o.right;
            }
            // Collapses each side's four lanes into one value and writes the result interleaved as
            // left, right.
            out[size_t(2 * i)] = sumLanes(sumL);
            out[size_t(2 * i + 1)] = sumLanes(sumR);
        }
    };
    for (int32_t done = 0; done < int32_t(kRate); done += block) runBlockOfStages();
    for (auto _ : state) {
        runBlockOfStages();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state, block);
}

// Registers the benchmarks during static initialisation, before BENCHMARK_MAIN runs. Each is
// registered at blocks 64 and 512 and timed in real time.
const bool kRegistered = [] {
    benchmark::RegisterBenchmark("plain_eight_taps", plainEightTaps)->Arg(64)->Arg(512)->UseRealTime();
    benchmark::RegisterBenchmark("filter_stages_eight_taps", filterStages<2>)->Arg(64)->Arg(512)->UseRealTime();
    benchmark::RegisterBenchmark("filter_stages_eight_taps_unmodulated", filterStages<2, false>)
        ->Arg(64)
        ->Arg(512)
        ->UseRealTime();
    benchmark::RegisterBenchmark("filter_stages_four_taps", filterStages<1>)->Arg(64)->Arg(512)->UseRealTime();
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
