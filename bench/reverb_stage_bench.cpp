// Cost of the reverb stage alone, per network: the block start and one stage step per sample on
// noise at 48 kHz, reported as ns per stereo sample, at block sizes 64 and 512. A second case
// times a block that takes over a switch of network at 192 kHz, the costliest set-up, to show
// that the clearing is spread: each such block clears only its share.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/stage_noise.h"
#include "effect/dsp/reverb_lines.h"
#include "effect/dsp/reverb_setup.h"
#include "effect/dsp/reverb_stage.h"

namespace {

using namespace tapestrine::dsp;

const char* const kNetworkNames[] = {"legacy_spring", "legacy_plate", "refined_spring", "refined_plate"};

using Input = tapestrine::bench::StageNoise;

void runBlock(ReverbState& s, const Input& in, std::vector<float>& out) {
    const int32_t frames = static_cast<int32_t>(in.left.size());
    prepareReverbBlock(s, frames);
    DenormalOffset offset;
    for (int32_t i = 0; i < frames; ++i) {
        const ReverbOutput o = runReverbSample(s, in.left[size_t(i)], in.right[size_t(i)], 0.5f, offset.next());
        out[size_t(2 * i)] = o.left;
        out[size_t(2 * i + 1)] = o.right;
    }
}

void reportPerSample(benchmark::State& state, int32_t block) {
    const double frames = double(state.iterations()) * block;
    state.SetItemsProcessed(int64_t(frames));
    state.counters["ns_per_sample"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void network(benchmark::State& state, int32_t algorithm) {
    const int32_t block = static_cast<int32_t>(state.range(0));
    ReverbState s;
    if (!allocateReverb(s, 48000.0f)) {
        state.SkipWithError("allocation failed");
        return;
    }
    requestReverbSetup(s, algorithm);
    requestReverbDamping(s, 0.7f);
    const Input in(block);
    std::vector<float> out(size_t(2 * block));
    // One second first: the set-up has cleared and the lines are full.
    for (int32_t done = 0; done < 48000; done += block) runBlock(s, in, out);
    for (auto _ : state) {
        runBlock(s, in, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state, block);
}

void switchEveryBlock(benchmark::State& state) {
    const int32_t block = static_cast<int32_t>(state.range(0));
    ReverbState s;
    if (!allocateReverb(s, 192000.0f)) {
        state.SkipWithError("allocation failed");
        return;
    }
    const Input in(block);
    std::vector<float> out(size_t(2 * block));
    int32_t next = kLegacyPlate;
    for (auto _ : state) {
        requestReverbSetup(s, next);
        next = next == kLegacyPlate ? kRefinedSpring : kLegacyPlate;
        runBlock(s, in, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    reportPerSample(state, block);
}

const bool kRegistered = [] {
    for (int32_t a = 0; a < kReverbAlgorithmCount; ++a)
        benchmark::RegisterBenchmark(kNetworkNames[a], network, a)->Arg(64)->Arg(512)->UseRealTime();
    benchmark::RegisterBenchmark("switch_every_block_192k", switchEveryBlock)->Arg(64)->Arg(512)->UseRealTime();
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
