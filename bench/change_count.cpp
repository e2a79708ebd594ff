// Instruction counts of parameter changes: the cases of parameter_change_bench.cpp, a fixed number
// of times each, with the measured calls alone inside countedBlock and countedSet, so that callgrind
// collects those and nothing else (no warm-up, no pause, no block that ends a pause):
//
//   valgrind --tool=callgrind --toggle-collect='*countedBlock*' --toggle-collect='*countedSet*'
//       build/bench/change_count block 512 8 200     (one command line)
//   callgrind_annotate --inclusive=yes callgrind.out.<pid> | grep counted
//
// and divide by the counts it prints. Cases:
//   block <frames> <changes> <blocks>         blocks that each follow that many changes (0..64)
//   paused lone|one_knob|distinct <pauses>    sets made while processing counts as paused
// TAPESTRINE_BENCH_PLUGIN chooses the plug-in, as for the benchmarks.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/configurations.h"
#include "bench/parameter_changes.h"
#include "bench/plugin_runner.h"

namespace tapestrine::bench {

// Not inlined and not static: --toggle-collect finds them by name.
[[gnu::noinline]] void countedBlock(PluginRunner& runner) {
    runner.run(1);
}

[[gnu::noinline]] void countedSet(ParameterChanges& changes, int32_t which, uint64_t round) {
    changes.setOne(which, round);
}

}  // namespace tapestrine::bench

namespace {

using namespace tapestrine::bench;

constexpr double kRate = 48000.0;
constexpr double kWarmUpSeconds = 9.0;
constexpr int32_t kPausedBlock = 64;  // a 50 ms stall limit at 48 kHz
constexpr auto kPause = std::chrono::milliseconds(60);

int usage() {
    std::fprintf(stderr,
                 "usage: change_count block <frames> <changes> <blocks>\n"
                 "       change_count paused lone|one_knob|distinct <pauses>\n");
    return 2;
}

std::unique_ptr<PluginRunner> openWarm(int32_t block, int32_t changeCount, ParameterChanges& changes) {
    std::string error;
    const std::vector<Configuration> list = configurations(Delays::Long);
    const Configuration* config = findConfiguration(list, "eight_taps_stages");
    std::unique_ptr<PluginRunner> runner = PluginRunner::open(ourPluginPath(), kRate, block, config->settings, error);
    if (!runner || !changes.open(runner->plugin(), changeCount, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    runner->run(runner->blocksFor(kWarmUpSeconds));
    return runner;
}

int countBlocks(int32_t block, int32_t changeCount, int64_t blocks) {
    ParameterChanges changes;
    std::unique_ptr<PluginRunner> runner = openWarm(block, changeCount, changes);
    if (!runner) return 1;
    for (int64_t b = 0; b < blocks; ++b) {
        for (int32_t which = 0; which < changeCount; ++which) countedSet(changes, which, uint64_t(b));
        countedBlock(*runner);
    }
    std::printf("blocks: %lld, sets: %lld\n", static_cast<long long>(blocks),
                static_cast<long long>(blocks * changeCount));
    return 0;
}

int countPausedSets(const std::string& kind, int64_t pauses) {
    const bool lone = kind == "lone";
    const bool oneKnob = kind == "one_knob";
    if (!lone && !oneKnob && kind != "distinct") return usage();
    ParameterChanges changes;
    std::unique_ptr<PluginRunner> runner = openWarm(kPausedBlock, kMaxChanges, changes);
    if (!runner) return 1;
    const int32_t perPause = lone ? 1 : kMaxChanges;
    uint64_t sets = 0;
    for (int64_t p = 1; p <= pauses; ++p) {
        std::this_thread::sleep_for(kPause);
        for (int32_t k = 0; k < perPause; ++k) {
            ++sets;
            // As in the benchmark: one knob moves on with every set, the others with every pause.
            countedSet(changes, oneKnob ? 0 : k, oneKnob ? sets : uint64_t(p));
        }
        runner->run(1);  // takes what the pause left; not counted
    }
    std::printf("pauses: %lld, sets: %llu\n", static_cast<long long>(pauses), static_cast<unsigned long long>(sets));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "block") == 0)
        return countBlocks(std::atoi(argv[2]), std::atoi(argv[3]), std::atoll(argv[4]));
    if (argc == 4 && std::strcmp(argv[1], "paused") == 0) return countPausedSets(argv[2], std::atoll(argv[3]));
    return usage();
}
