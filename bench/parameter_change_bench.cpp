// What parameter changes cost the plug-in, as a host sees it (bench/parameter_changes.h for which).
//
// block_after_changes/48k/b<frames>/<n>: n changes made between blocks while blocks run wait for the
// next block start, which applies them; the block alone is timed (n = 0: a plain block), and the
// sets beside it, per set (ns_per_set).
// set_while_paused/48k/b64/<kind>: a change made while processing counts as paused (no block for
// longer than the stall limit) is dealt with on the setting thread; the set alone is timed. A real
// pause comes before every `lone` set, every 64 sets of `one_knob` (one parameter, a new value each
// time) and every `distinct` round (64 parameters once each); the block that ends it is not timed.
// Each case also reports the median of its timed calls (median_ns) beside the mean.
//
// eight_taps_stages with long delays (every tap's filter, drive and modulation running, so each
// change reaches a live stage), warmed up as in plugin_process_bench.cpp. Another build of the
// plug-in is measured with TAPESTRINE_BENCH_PLUGIN=/path/to/plugin.so; pin the runs to one core
// (taskset -c 2) and alternate builds to compare them. bench/change_count.cpp counts instructions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/configurations.h"
#include "bench/parameter_changes.h"
#include "bench/plugin_runner.h"

namespace {

using namespace tapestrine::bench;
using Clock = std::chrono::steady_clock;

constexpr double kRate = 48000.0;
constexpr double kWarmUpSeconds = 9.0;  // the eight-second line and a second more
// Processing counts as paused after four block periods without a block start, and never before
// 50 ms: 64 frames at 48 kHz give 50 ms. The pause outlasts it by more than the coarse clock's tick.
constexpr int32_t kPausedBlock = 64;
constexpr auto kPause = std::chrono::milliseconds(60);
// Fixed: each pause sleeps, which Google Benchmark's own choice of a count would not allow for.
constexpr int kPauses = 100;

enum class PausedSets { Lone, OneKnob, Distinct };

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The median of the timed calls, beside Google Benchmark's mean: on a busy machine a call that the
// scheduler interrupts weighs on the mean alone.
double medianNs(std::vector<double>& seconds) {
    if (seconds.empty()) return 0.0;
    auto middle = seconds.begin() + std::ptrdiff_t(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    return *middle * 1e9;
}

// As in plugin_process_bench.cpp: the instance of the case at hand is kept (warmed up once) while
// Google Benchmark settles on an iteration count.
PluginRunner* runnerFor(int id, int32_t block, std::string& error) {
    static std::unique_ptr<PluginRunner> runner;
    static int caseId = -1;
    if (caseId != id || !runner) {
        runner.reset();
        caseId = id;
        const std::vector<Configuration> list = configurations(Delays::Long);
        const Configuration* config = findConfiguration(list, "eight_taps_stages");
        runner = PluginRunner::open(ourPluginPath(), kRate, block, config->settings, error);
        if (runner) runner->run(runner->blocksFor(kWarmUpSeconds));
    }
    return runner.get();
}

void blockAfterChanges(benchmark::State& state, int id, int32_t block, int32_t count) {
    std::string error;
    PluginRunner* runner = runnerFor(id, block, error);
    ParameterChanges changes;
    if (!runner || !changes.open(runner->plugin(), count, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Carried over the calls of a case, so no round repeats the values of the one before.
    static uint64_t round = 0;
    double blockSeconds = 0.0;
    double setSeconds = 0.0;
    std::vector<double> blocks;
    blocks.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        changes.setAll(++round);
        const Clock::time_point set = Clock::now();
        runner->run(1);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(runner->outLeft());
        benchmark::ClobberMemory();
        state.SetIterationTime(secondsBetween(set, end));
        blocks.push_back(secondsBetween(set, end));
        blockSeconds += secondsBetween(set, end);
        setSeconds += secondsBetween(start, set);
    }
    const double iterations = double(state.iterations());
    state.counters["ns_per_sample"] = blockSeconds * 1e9 / (iterations * block);
    state.counters["median_ns"] = medianNs(blocks);
    if (count > 0) state.counters["ns_per_set"] = setSeconds * 1e9 / (iterations * count);
}

void setWhilePaused(benchmark::State& state, int id, PausedSets kind) {
    std::string error;
    PluginRunner* runner = runnerFor(id, kPausedBlock, error);
    ParameterChanges changes;
    if (!runner || !changes.open(runner->plugin(), kMaxChanges, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int32_t perPause = kind == PausedSets::Lone ? 1 : kMaxChanges;
    static uint64_t pauses = 0;
    static uint64_t made = 0;
    int32_t left = 0;
    std::vector<double> sets;
    sets.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        if (left == 0) {
            // A block takes what the last pause left; then none comes for longer than the limit.
            runner->run(1);
            std::this_thread::sleep_for(kPause);
            ++pauses;
            left = perPause;
        }
        ++made;
        // One knob moves on with every set; the others take each pause's values.
        const int32_t which = kind == PausedSets::Distinct ? perPause - left : 0;
        const uint64_t round = kind == PausedSets::OneKnob ? made : pauses;
        const Clock::time_point start = Clock::now();
        changes.setOne(which, round);
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(secondsBetween(start, end));
        sets.push_back(secondsBetween(start, end));
        --left;
    }
    state.counters["median_ns"] = medianNs(sets);
}

const bool kRegistered = [] {
    int id = 0;
    for (int32_t block : {512, 64}) {
        for (int32_t count : {0, 8, 64}) {
            const std::string name = "block_after_changes/48k/b" + std::to_string(block) + "/" + std::to_string(count);
            benchmark::RegisterBenchmark(name.c_str(), blockAfterChanges, id++, block, count)->UseManualTime();
        }
    }
    const std::pair<PausedSets, const char*> kinds[] = {
        {PausedSets::Lone, "lone"}, {PausedSets::OneKnob, "one_knob"}, {PausedSets::Distinct, "distinct"}};
    for (const auto& [kind, kindName] : kinds) {
        const int32_t perPause = kind == PausedSets::Lone ? 1 : kMaxChanges;
        const std::string name = "set_while_paused/48k/b" + std::to_string(kPausedBlock) + "/" + kindName;
        benchmark::RegisterBenchmark(name.c_str(), setWhilePaused, id++, kind)
            ->UseManualTime()
            ->Iterations(kPauses * perPause);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
