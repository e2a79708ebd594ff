// Processing cost of the plug-in as a host sees it: processReplacing on a running instance, for
// every named configuration (bench/configurations.h) at 44.1, 48, 96 and 192 kHz, block sizes 1,
// 64, 512 and 4096, with short and with long tap delays. Reported as ns per stereo sample and
// real-time factor (audio time / processing time).
//
// Benchmarks are named configuration/rate/block/delays, e.g. "everything_on/48k/b512/long", so
// --benchmark_filter picks a part of the matrix (scripts/bench.sh runs a representative part by
// default). Before the clock first runs, each instance processes the whole delay line's length and a
// second more untimed: every page of the lines has been written once (first-touch page faults are
// not counted) and glides and fades have settled.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/configurations.h"
#include "bench/plugin_runner.h"

namespace {

using namespace tapestrine::bench;

constexpr double kRates[] = {44100.0, 48000.0, 96000.0, 192000.0};
constexpr int32_t kBlocks[] = {1, 64, 512, 4096};
constexpr double kWarmUpSeconds = 9.0;  // the eight-second line and a second more

struct Case {
    int id;
    Configuration config;
    double rate;
    int32_t block;
};

std::string rateName(double rate) {
    return rate == 44100.0 ? "44k1" : std::to_string(int(rate / 1000.0)) + "k";
}

// Google Benchmark calls a benchmark several times while it settles on an iteration count; the
// instance of the case at hand is kept (warmed up once) until the next case needs its own.
PluginRunner* runnerFor(const Case& c, std::string& error) {
    static std::unique_ptr<PluginRunner> runner;
    static int caseId = -1;
    if (caseId != c.id || !runner) {
        runner.reset();
        caseId = c.id;
        runner = PluginRunner::open(ourPluginPath(), c.rate, c.block, c.config.settings, error);
        if (runner) runner->run(runner->blocksFor(kWarmUpSeconds));
    }
    return runner.get();
}

void processPlugin(benchmark::State& state, const Case& c) {
    std::string error;
    PluginRunner* runner = runnerFor(c, error);
    if (!runner) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        runner->run(1);
        benchmark::DoNotOptimize(runner->outLeft());
        benchmark::ClobberMemory();
    }
    const double frames = double(state.iterations()) * c.block;
    state.SetItemsProcessed(int64_t(frames));
    state.counters["ns_per_sample"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Audio seconds per second of processing: shown with the rate unit "/s".
    state.counters["realtime_factor"] = benchmark::Counter(frames / c.rate, benchmark::Counter::kIsRate);
}

const bool kRegistered = [] {
    int id = 0;
    for (Delays delays : {Delays::Short, Delays::Long}) {
        for (const Configuration& config : configurations(delays)) {
            // The default program keeps its own delays: one set of runs is enough.
            if (!config.usesDelays && delays == Delays::Short) continue;
            for (double rate : kRates) {
                for (int32_t block : kBlocks) {
                    const std::string name = config.name + "/" + rateName(rate) + "/b" + std::to_string(block) + "/" +
                                             (config.usesDelays ? delaysName(delays) : "own");
                    benchmark::RegisterBenchmark(name.c_str(), processPlugin, Case{id++, config, rate, block})
                        ->UseRealTime();
                }
            }
        }
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
