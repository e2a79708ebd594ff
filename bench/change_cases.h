// The cases of parameter changes that parameter_change_bench.cpp times and change_count.cpp counts,
// in one place so that both measure the same thing: the plug-in as it runs them, the blocks after
// changes, and what a host sets in each pause while processing counts as paused.
//
// Callers: one thread at a time (the one that also runs the blocks). openChangeRunner and
// pausedCases allocate; makePausedSets allocates nothing of its own, so whatever its sets cost is the
// plug-in's.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/parameter_changes.h"
#include "bench/plugin_runner.h"

namespace tapestrine::bench {

constexpr double kChangeRate = 48000.0;
// block_after_changes: the block sizes, and how many changes (named ones) come before each block.
constexpr int32_t kChangeBlocks[] = {512, 64};
constexpr int32_t kChangesBeforeBlock[] = {0, 8, kNamedChanges};

// Processing counts as paused after four block periods without a block start, and never before
// 50 ms: 64 frames at 48 kHz give 50 ms. The pause outlasts it by more than the coarse clock's tick.
constexpr int32_t kPausedBlock = 64;
constexpr std::chrono::milliseconds kPause{60};

// eight_taps_stages with long delays (every tap's filter, drive and modulation running, so each
// change reaches a live stage) in the plug-in under test (ourPluginPath()), warmed up as in
// plugin_process_bench.cpp. nullptr with the reason in error when it does not run.
std::unique_ptr<PluginRunner> openChangeRunner(int32_t block, std::string& error);

// Sets made one after another in a pause: `sets` of them from parameter `first` on (kEveryParameter:
// every parameter from there), or, for one knob, `sets` of parameter `first` alone.
struct SetRun {
    int32_t first = 0;
    int32_t sets = 0;
    bool oneKnob = false;
};

// What a host sets in one pause: the sets before the measured ones (waiting changes), the measured
// sets, and the sets after them; all of them are changes made while processing counts as paused.
struct PausedCase {
    std::string name;
    SetRun before;
    SetRun measured;
    SetRun after;
};

// lone: one set per pause. distinct: the named parameters once each. one_knob/<n>: n distinct
// changes wait, then one parameter is set again and again. every_twice/first and /second: a host
// writes every parameter twice (as a host may when it restores a project), one pass measured.
// ParameterChanges opened with kEveryParameter holds all that they set.
const std::vector<PausedCase>& pausedCases();
// The case called name, or nullptr.
const PausedCase* findPausedCase(const std::string& name);

// How many sets `run` makes with `changes`.
int32_t setsOf(const SetRun& run, const ParameterChanges& changes) noexcept;

// One pause's sets of `c`, in order: the measured ones through measure(which), which must call
// changes.setOne(which); the others straight through changes.
template <class Measure>
void makePausedSets(const PausedCase& c, ParameterChanges& changes, Measure&& measure) {
    auto make = [&](const SetRun& run, bool measured) {
        const int32_t sets = setsOf(run, changes);
        for (int32_t k = 0; k < sets; ++k) {
            const int32_t which = run.oneKnob ? run.first : run.first + k;
            if (measured) {
                measure(which);
            } else {
                changes.setOne(which);
            }
        }
    };
    make(c.before, false);
    make(c.measured, true);
    make(c.after, false);
}

}  // namespace tapestrine::bench
