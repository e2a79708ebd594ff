// Instruction counts of parameter changes: the cases of parameter_change_bench.cpp
// (bench/change_cases.h), a fixed number of times each, with the measured calls alone inside
// countedBlock, countedSet, countedReads and countedTakingBlock, so that callgrind collects those and
// nothing else (no warm-up, no pause, no set a case does not measure, no block that ends a pause):
//
//   valgrind --tool=callgrind --toggle-collect='*countedBlock*' --toggle-collect='*countedSet*'
//       --toggle-collect='*countedReads*' --toggle-collect='*countedTakingBlock*'
//       build/bench/change_count block 512 8 200  (one command line)
//   callgrind_annotate --inclusive=yes --threshold=100 --auto=no callgrind.out.<pid> | grep counted
//
// and divide by the counts it prints (bench/change_counts.sh runs every case so). Cases:
//   block <frames> <changes> <blocks>    blocks that each follow that many changes (0..64)
//   paused <case> <pauses>               sets made while processing counts as paused: lone, distinct,
//                                        one_knob/<waiting>, every_twice/first|second
//   reads <case> <turns>                 between two blocks of the default program, a case's sets
//                                        (nothing, Mix, Tempo, TimeMode, every), then every value and
//                                        text read back; each turn beside one counted block of a
//                                        fresh default program, and the block after the turn, which
//                                        takes its sets, counted apart (countedTakingBlock)
//   list                                 every case as the ones above take it, without the count
// TAPESTRINE_BENCH_PLUGIN chooses the plug-in, as for the benchmarks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "bench/change_cases.h"
#include "bench/parameter_changes.h"
#include "bench/plugin_runner.h"

namespace tapestrine::bench {

// Not inlined and not static: --toggle-collect finds them by name.
[[gnu::noinline]] void countedBlock(PluginRunner& runner) {
    runner.run(1);
}

[[gnu::noinline]] void countedSet(ParameterChanges& changes, int32_t which) {
    changes.setOne(which);
}

[[gnu::noinline]] double countedReads(const host::PluginInstance& plugin) {
    return readEveryParameter(plugin);
}

[[gnu::noinline]] void countedTakingBlock(PluginRunner& runner) {
    runner.run(1);
}

}  // namespace tapestrine::bench

namespace {

using namespace tapestrine::bench;

int usage() {
    std::fprintf(stderr,
                 "usage: change_count block <frames> <changes> <blocks>\n"
                 "       change_count paused <case> <pauses>\n"
                 "       change_count reads <case> <turns>\n"
                 "       change_count list\n       paused cases:");
    for (const PausedCase& c : pausedCases()) std::fprintf(stderr, " %s", c.name.c_str());
    std::fprintf(stderr, "\n       reads cases:");
    for (const ReadCase& c : readCases()) std::fprintf(stderr, " %s", c.name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

std::unique_ptr<PluginRunner> openWarm(const char* configuration, int32_t block, int32_t changeCount,
                                       ParameterChanges& changes) {
    std::string error;
    std::unique_ptr<PluginRunner> runner = openChangeRunner(configuration, block, error);
    if (!runner || !changes.open(runner->plugin(), changeCount, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    return runner;
}

int countBlocks(int32_t block, int32_t changeCount, int64_t blocks) {
    if (block < 1 || changeCount < 0 || changeCount > kNamedChanges || blocks < 1) return usage();
    ParameterChanges changes;
    std::unique_ptr<PluginRunner> runner = openWarm(kChangeConfiguration, block, changeCount, changes);
    if (!runner) return 1;
    for (int64_t b = 0; b < blocks; ++b) {
        for (int32_t which = 0; which < changeCount; ++which) countedSet(changes, which);
        countedBlock(*runner);
    }
    std::printf("blocks: %lld, sets: %lld\n", static_cast<long long>(blocks),
                static_cast<long long>(blocks * changeCount));
    return 0;
}

int countPausedSets(const std::string& name, int64_t pauses) {
    const PausedCase* c = findPausedCase(name);
    if (!c || pauses < 1) return usage();
    ParameterChanges changes;
    std::unique_ptr<PluginRunner> runner = openWarm(kChangeConfiguration, kPausedBlock, kEveryParameter, changes);
    if (!runner) return 1;
    long long sets = 0;
    for (int64_t p = 0; p < pauses; ++p) {
        std::this_thread::sleep_for(kPause);
        makePausedSets(*c, changes, [&](int32_t which) {
            countedSet(changes, which);
            ++sets;
        });
        runner->run(1);  // takes what the pause left; not counted
    }
    std::printf("pauses: %lld, sets: %lld\n", static_cast<long long>(pauses), sets);
    return 0;
}

int countReads(const std::string& name, int64_t turns) {
    const ReadCase* c = findReadCase(name);
    if (!c || turns < 1) return usage();
    ParameterChanges changes;
    std::unique_ptr<PluginRunner> runner = openWarm(kReadConfiguration, kReadBlock, kEveryParameter, changes);
    if (!runner) return 1;
    std::string error;
    SetRun run;
    std::unique_ptr<PluginRunner> reference = openChangeRunner(kReadConfiguration, kReadBlock, error);
    if (!reference || !readCaseSets(*c, changes, run, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Under callgrind everything runs many times slower: a turn that ended later than the stall
    // limit's floor after its block began may have met processing paused, another path.
    std::chrono::steady_clock::duration longest{};
    double sum = 0.0;
    long long sets = 0;
    for (int64_t t = 0; t < turns; ++t) {
        countedBlock(*reference);
        const auto began = std::chrono::steady_clock::now();
        // Takes what the last turn set (the first takes nothing: not counted).
        if (t == 0) {
            runner->run(1);
        } else {
            countedTakingBlock(*runner);
        }
        makeSets(run, changes, [&](int32_t which) {
            countedSet(changes, which);
            ++sets;
        });
        sum += countedReads(runner->plugin());
        longest = std::max(longest, std::chrono::steady_clock::now() - began);
    }
    countedTakingBlock(*runner);
    const long long longestMs = std::chrono::duration_cast<std::chrono::milliseconds>(longest).count();
    std::printf("turns: %lld, sets: %lld\n", static_cast<long long>(turns), sets);
    std::printf("longest turn: %lld ms (read back: %g)\n", longestMs, sum);
    if (longest >= kStallFloor)
        std::printf("warning: a turn took %lld ms: processing may have counted as paused\n", longestMs);
    return 0;
}

// Every case, one a line, as the command line takes it without its count (for change_counts.sh).
int listCases() {
    for (int32_t block : kChangeBlocks)
        for (int32_t count : kChangesBeforeBlock) std::printf("block %d %d\n", int(block), int(count));
    for (const PausedCase& c : pausedCases()) std::printf("paused %s\n", c.name.c_str());
    for (const ReadCase& c : readCases()) std::printf("reads %s\n", c.name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) return listCases();
    if (argc == 5 && std::strcmp(argv[1], "block") == 0)
        return countBlocks(std::atoi(argv[2]), std::atoi(argv[3]), std::atoll(argv[4]));
    if (argc == 4 && std::strcmp(argv[1], "paused") == 0) return countPausedSets(argv[2], std::atoll(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "reads") == 0) return countReads(argv[2], std::atoll(argv[3]));
    return usage();
}
