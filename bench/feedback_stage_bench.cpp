// Cost of the feedback network's stages alone, per mode at full routing with the master filter
// and drive on: per sample the input into the lines, the sources, the master module (outside
// MULTIFB), the own feedback of all eight taps, the eight tap reads and their post signals, on
// eight-second lines at 48 kHz with noise, reported as ns per stereo sample at block sizes 64 and
// 512. The tap chain between the reads and the post signals is not part of it (a plain gain).
// A last case times the master module alone for each filter type.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "effect/dsp/engine_state.h"
#include "effect/dsp/engine_timing.h"
#include "effect/dsp/feedback.h"
#include "effect/dsp/feedback_taps.h"
#include "effect/dsp/lookup_tables.h"
#include "effect/dsp/master_feedback.h"
#include "effect/dsp/tap_cutoff.h"
#include "platform/os/fpu.h"

namespace {

using namespace tapestrine::dsp;

// One rate for everything: the filter tables, the smoothing, the line length, and the warm-up in
// feedbackMode, which runs int32_t(kRate) = 48000 frames (one second) before timing.
constexpr float kRate = 48000.0f;

// One benchmark: its registered name, the feedback mode the network is built for, and the master
// filter type.
struct Case {
    const char* name;
    int32_t mode;
    int32_t filterType;
};

// Each mode is paired with an SVF or a biquad master filter; in multifb the master step is skipped
// in runBlock, so its filter type only shapes the set-up.
const Case kCases[] = {
    {"tapestrine_svf", kTapestrine, kSvfLowPass}, {"tapestrine_biquad", kTapestrine, kBiquadBandPass},
    {"multitap_svf", kMultiTap, kSvfBandPass},    {"multitap_biquad", kMultiTap, kBiquadLowPass},
    {"multifb", kMultiFb, kSvfLowPass},
};

// frames[k] points into lines[k]'s storage, so the line vectors must not be resized after
// construction. All lines share one write position, wp, which wraps at ringFrames(length).
struct Network {
    std::unique_ptr<EngineState> tables = std::make_unique<EngineState>();
    FeedbackState fb;
    TapCutoffState cutoff;
    std::vector<DelayLineFrame> lines[kDelayLineCount];
    DelayLineFrame* frames[kDelayLineCount];
    int32_t length = bufferLengthForRate(kRate);
    int32_t delay[kTapCount];
    int32_t wp = 0;

    // The tables are filled before any routing, so the master step can read them in the first
    // block.
    explicit Network(const Case& c) {
        fillFilterTables(*tables, kRate);
        computeSmoothing(*tables, kRate);
        for (int k = 0; k < kDelayLineCount; ++k) {
            lines[k].assign(size_t(ringFrames(length)), DelayLineFrame{});
            frames[k] = lines[k].data();
        }
        fb.feedbackMode = c.mode;
        routeMasterFeedbackInput(fb, c.mode);
        for (int t = 0; t < kTapCount; ++t) {
            // Taps sit 4801 frames apart: tap 1 at 4801 frames, tap 8 at 8 × 4801 = 38408 frames,
            // which is 0.8 s at 48 kHz.
            delay[t] = 4801 * (t + 1);
            // In MULTITAP only tap index 2 sends (0.6); every other tap's send is 0. The other
            // modes send 0.6 from all eight.
            fb.tapFeedbackSend[size_t(t)] = c.mode == kMultiTap && t != 2 ? 0.0f : 0.6f;
            routeTapFeedback(fb, c.mode, t, t % 2 == 1);
        }
        fb.feedbackOn = c.mode == kMultiFb ? 0.0f : 1.0f;
        fb.feedbackGainVector.fill(0.8f);
        fb.feedbackPanVector[0] = fb.feedbackPanVector[3] = 0.75f;
        fb.feedbackPanVector[1] = fb.feedbackPanVector[2] = 0.25f;
        fb.fbFilterOn = 1.0f;
        fb.fbFilterType = c.filterType;
        // SVF types up to kSvfHighPass use their own type as the output; biquad types fall back to
        // kSvfLowPass. Q is 0.5 for SVF types and 2.0 for biquads.
        fb.fbFilterOutput = c.filterType <= kSvfHighPass ? c.filterType : kSvfLowPass;
        fb.fbFilterQ.fill(c.filterType <= kSvfHighPass ? 0.5f : 2.0f);
        fb.fbDriveOn = 1.0f;
        fb.fbDriveShape.fill(1.0f);
        cutoff.fbFilterCutoffHz = 2500.0f;
        cutoff.fbModAmountA = 0.5f;
        cutoff.fbModAmountB = 0.25f;
    }

    // Bundles the shared tables with the first fast smoothing gain and pole, for the master
    // module's calls.
    MasterFeedbackTables masterTables() const {
        return {tables->svfCoefficientTable, tables->biquadTanTable, tables->octaveRatioTable,
                tables->fastSmoothGain[0], tables->fastSmoothPole[0]};
    }
};

// Each stereo frame is written into every tap group's line at wp. The sources are then gathered,
// the master step runs (not in MULTIFB), and own feedback is added. Finally the eight taps are
// read, their post signals stored and their sum written to out.
void runBlock(Network& n, const std::vector<float>& in, std::vector<float>& out) {
    const tapestrine::os::ScopedMxcsrBits floatMode(kDefaultMxcsrMask);
    const MasterFeedbackTables tables = n.masterTables();
    const int32_t ring = ringFrames(n.length);
    const bool multiFb = n.fb.feedbackMode == kMultiFb;
    int32_t read[kTapCount];
    // Adding ring keeps the left operand non-negative before %: at wp 0, tap 1 reads at ring −
    // 4801.
    for (int t = 0; t < kTapCount; ++t) read[t] = (n.wp - n.delay[t] + ring) % ring;
    const Vec4 mixShare = Vec4::broadcast(1.0f);
    const Vec4 gain = Vec4::broadcast(0.9f);
    // in is interleaved left/right, so it holds in.size() / 2 frames; out gets one summed value
    // per frame.
    for (size_t i = 0; i < in.size() / 2; ++i) {
        const Vec4 left = Vec4::broadcast(in[2 * i]);
        const Vec4 right = Vec4::broadcast(in[2 * i + 1]);
        for (int g = 0; g < kTapGroups; ++g) {
            left.store(n.frames[kLineLeftTaps1to4 + g][n.wp].lane);
            right.store(n.frames[kLineRightTaps1to4 + g][n.wp].lane);
        }
        const FeedbackInput fbIn = gatherFeedbackSources(n.fb, n.frames, read);
        if (!multiFb) {
            const ModulationValues mod{0.3f, -0.3f, 0.1f};
            runMasterFeedbackStep(n.fb, n.cutoff, mod, tables, fbIn, n.frames, n.wp);
        }
        addOwnFeedback<kTapGroups>(n.fb, n.frames, n.wp);
        float sum = 0.0f;
        for (int g = 0; g < kTapGroups; ++g) {
            alignas(16) float readL[4], readR[4];
            for (int j = 0; j < 4; ++j) {
                // Lane j of group g carries tap 4·g + j, so each tap reads only its own lane at
                // its own position.
                readL[j] = n.frames[kLineLeftTaps1to4 + g][read[4 * g + j]].lane[j];
                readR[j] = n.frames[kLineRightTaps1to4 + g][read[4 * g + j]].lane[j];
            }
            const Vec4 outL = gain * Vec4::load(readL);
            const Vec4 outR = gain * Vec4::load(readR);
            storePostFeedback<Vec4>(n.fb, 4 * g, mixShare, outL, outR);
            sum += sumLanes(outL + outR);
        }
        out[i] = sum;
        // Read positions move one frame in step with wp and wrap at ring, so each delay stays
        // fixed across the block.
        for (int32_t& p : read) {
            if (++p == ring) p = 0;
        }
        if (++n.wp == ring) n.wp = 0;
    }
}

// block comes from the registered Arg (64 or 512). The same noise block, from a fixed seed, is
// replayed every iteration.
void feedbackMode(benchmark::State& state, const Case* c) {
    const int32_t block = static_cast<int32_t>(state.range(0));
    Network n(*c);
    std::vector<float> in(static_cast<size_t>(2 * block));
    std::vector<float> out(static_cast<size_t>(block));
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (float& x : in) x = noise(gen);
    // One second first, so every loop carries signal.
    for (int32_t done = 0; done < int32_t(kRate); done += block) runBlock(n, in, out);
    for (auto _ : state) {
        runBlock(n, in, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double frames = double(state.iterations()) * block;
    state.SetItemsProcessed(int64_t(frames));
    // kIsRate divides frames by the elapsed time; kInvert turns that into time per frame.
    state.counters["ns_per_sample"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The master module alone (gain, pans, filter, limit, drive) on noise, per filter type.
void masterModule(benchmark::State& state) {
    // DenseRange(0, 5) hands each filter type index in directly.
    const int32_t type = static_cast<int32_t>(state.range(0));
    const Case c{"", kTapestrine, type};
    Network n(c);
    const MasterFeedbackTables tables = n.masterTables();
    std::vector<float> in(1024);
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (float& x : in) x = noise(gen);
    const tapestrine::os::ScopedMxcsrBits floatMode(kDefaultMxcsrMask);
    for (auto _ : state) {
        // Steps of two take in as 512 left/right pairs, matching frames below.
        for (size_t i = 0; i < in.size(); i += 2) {
            const Vec4 y = runMasterFeedback(n.fb, {in[i], in[i + 1]}, 2500.0f, tables);
            benchmark::DoNotOptimize(y);
        }
    }
    const double frames = double(state.iterations()) * double(in.size() / 2);
    state.counters["ns_per_sample"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs at static initialisation, before BENCHMARK_MAIN, and registers each case at blocks of 64
// and 512, timed in real time.
const bool kRegistered = [] {
    for (const Case& c : kCases)
        benchmark::RegisterBenchmark(c.name, feedbackMode, &c)->Arg(64)->Arg(512)->UseRealTime();
    benchmark::RegisterBenchmark("master_module_by_filter_type", masterModule)->DenseRange(0, 5);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
