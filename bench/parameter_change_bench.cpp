// What parameter changes cost the plug-in, as a host sees it (bench/change_cases.h for the cases,
// bench/parameter_changes.h for the changes).
//
// block_after_changes/48k/b<frames>/<n>: n changes made between blocks while blocks run wait for the
// next block start, which applies them; the block alone is timed (n = 0: a plain block), and the
// sets beside it, per set (ns_per_set).
// set_while_paused/48k/b64/<case>: changes made while processing counts as paused (no block for
// longer than the stall limit) are dealt with on the setting thread. Each iteration is one real
// pause, ended by a block that takes what it left (not timed); what is timed is the case's measured
// sets of that pause alone (the time column: all of them together, e.g. one pass over every
// parameter; ns_per_set: per set). The case's other sets (changes left waiting before them, a second
// pass after them) are made in the same pause, untimed.
// reads_after_set/48k/b512/<case>: between two running blocks of the default program, the host sets
// what the case names (nothing, Mix, Tempo, TimeMode, every parameter) and reads back every value and
// every text. What is timed is that turn (set_ns and reads_ns: its medians apart); beside it, in the
// same iteration, one block of a fresh default program (block_ns), and per_block is the ratio of
// their medians, the turn over the block, which must stay at most 1. The case's own block before
// the turn, which takes what the last one set, is not timed.
// Each case also reports the median of its timed calls (median_ns: a block, a set, or a turn) beside the
// mean.
//
// Another build of the plug-in is measured with TAPESTRINE_BENCH_PLUGIN=/path/to/plugin.so; pin the
// runs to one core (taskset -c 2) and alternate builds to compare them. bench/change_count.cpp counts
// instructions of the same cases.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/change_cases.h"
#include "bench/parameter_changes.h"
#include "bench/plugin_runner.h"

namespace {

using namespace tapestrine::bench;
using Clock = std::chrono::steady_clock;

// Fixed: each pause sleeps, which Google Benchmark's own choice of a count would not allow for.
constexpr int kPauses = 100;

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

struct Instance {
    std::unique_ptr<PluginRunner> runner;
    // Kept with the plug-in, so every set, over all the calls of a case, changes what the one
    // before it left.
    ParameterChanges changes;
    // The read cases' measure: a fresh default program beside the instance, which only plays.
    std::unique_ptr<PluginRunner> reference;
};

// As in plugin_process_bench.cpp: the instance of the case at hand is kept (warmed up once) while
// Google Benchmark settles on an iteration count.
Instance* instanceFor(int id, const char* configuration, int32_t block, int32_t changeCount, bool reference,
                      std::string& error) {
    static Instance instance;
    static int caseId = -1;
    if (caseId != id || !instance.runner) {
        instance.runner.reset();
        instance.reference.reset();
        caseId = id;
        instance.runner = openChangeRunner(configuration, block, error);
        if (instance.runner && reference) instance.reference = openChangeRunner(kReadConfiguration, block, error);
        if (!instance.runner || (reference && !instance.reference) ||
            !instance.changes.open(instance.runner->plugin(), changeCount, error)) {
            instance.runner.reset();
            return nullptr;
        }
    }
    return &instance;
}

void blockAfterChanges(benchmark::State& state, int id, int32_t block, int32_t count) {
    std::string error;
    Instance* instance = instanceFor(id, kChangeConfiguration, block, count, false, error);
    if (!instance) {
        state.SkipWithError(error.c_str());
        return;
    }
    PluginRunner& runner = *instance->runner;
    double blockSeconds = 0.0;
    double setSeconds = 0.0;
    std::vector<double> blocks;
    blocks.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        instance->changes.setAll();
        const Clock::time_point set = Clock::now();
        runner.run(1);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(runner.outLeft());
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

void setsWhilePaused(benchmark::State& state, int id, const PausedCase* c) {
    std::string error;
    Instance* instance = instanceFor(id, kChangeConfiguration, kPausedBlock, kEveryParameter, false, error);
    if (!instance) {
        state.SkipWithError(error.c_str());
        return;
    }
    ParameterChanges& changes = instance->changes;
    std::vector<double> sets;
    sets.reserve(size_t(state.max_iterations) * size_t(setsOf(c->measured, changes)));
    double total = 0.0;
    for (auto _ : state) {
        // A block takes what the last pause left; then none comes for longer than the limit.
        instance->runner->run(1);
        std::this_thread::sleep_for(kPause);
        double pause = 0.0;
        makePausedSets(*c, changes, [&](int32_t which) {
            const Clock::time_point start = Clock::now();
            changes.setOne(which);
            const Clock::time_point end = Clock::now();
            sets.push_back(secondsBetween(start, end));
            pause += secondsBetween(start, end);
        });
        state.SetIterationTime(pause);
        total += pause;
    }
    if (!sets.empty()) state.counters["ns_per_set"] = total * 1e9 / double(sets.size());
    state.counters["median_ns"] = medianNs(sets);
}

void readsAfterSet(benchmark::State& state, int id, const ReadCase* c) {
    std::string error;
    Instance* instance = instanceFor(id, kReadConfiguration, kReadBlock, kEveryParameter, true, error);
    SetRun run;
    if (!instance || !readCaseSets(*c, instance->changes, run, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ParameterChanges& changes = instance->changes;
    const tapestrine::host::PluginInstance& plugin = instance->runner->plugin();
    std::vector<double> blocks;
    std::vector<double> sets;
    std::vector<double> reads;
    std::vector<double> turns;
    for (auto* times : {&blocks, &sets, &reads, &turns}) times->reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const Clock::time_point blockStart = Clock::now();
        instance->reference->run(1);
        const Clock::time_point blockEnd = Clock::now();
        // Takes what the last turn set, so that this one finds nothing waiting but its own.
        instance->runner->run(1);
        const Clock::time_point start = Clock::now();
        makeSets(run, changes, [&changes](int32_t which) { changes.setOne(which); });
        const Clock::time_point set = Clock::now();
        benchmark::DoNotOptimize(readEveryParameter(plugin));
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(instance->reference->outLeft());
        benchmark::ClobberMemory();
        state.SetIterationTime(secondsBetween(start, end));
        blocks.push_back(secondsBetween(blockStart, blockEnd));
        sets.push_back(secondsBetween(start, set));
        reads.push_back(secondsBetween(set, end));
        turns.push_back(secondsBetween(start, end));
    }
    const double blockNs = medianNs(blocks);
    const double turnNs = medianNs(turns);
    state.counters["block_ns"] = blockNs;
    state.counters["set_ns"] = medianNs(sets);
    state.counters["reads_ns"] = medianNs(reads);
    state.counters["median_ns"] = turnNs;
    if (blockNs > 0.0) state.counters["per_block"] = turnNs / blockNs;
}

const bool kRegistered = [] {
    int id = 0;
    for (int32_t block : kChangeBlocks) {
        for (int32_t count : kChangesBeforeBlock) {
            const std::string name = "block_after_changes/48k/b" + std::to_string(block) + "/" + std::to_string(count);
            benchmark::RegisterBenchmark(name.c_str(), blockAfterChanges, id++, block, count)->UseManualTime();
        }
    }
    for (const PausedCase& c : pausedCases()) {
        const std::string name = "set_while_paused/48k/b" + std::to_string(kPausedBlock) + "/" + c.name;
        benchmark::RegisterBenchmark(name.c_str(), setsWhilePaused, id++, &c)->UseManualTime()->Iterations(kPauses);
    }
    for (const ReadCase& c : readCases()) {
        const std::string name = "reads_after_set/48k/b" + std::to_string(kReadBlock) + "/" + c.name;
        benchmark::RegisterBenchmark(name.c_str(), readsAfterSet, id++, &c)->UseManualTime();
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
