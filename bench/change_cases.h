// The cases of parameter changes that parameter_change_bench.cpp times and change_count.cpp counts,
// in one place so that both measure the same thing: the plug-in as it runs them, the blocks after
// changes, what a host sets in each pause while processing counts as paused, and what it reads back
// between two running blocks right after it has set something.
//
// Callers: one thread at a time (the one that also runs the blocks). openChangeRunner, pausedCases
// and readCases allocate; makeSets, makePausedSets and readEveryParameter allocate nothing of their
// own (the texts come back in the host library's strings, short enough to need no heap), so whatever
// their sets and reads cost is the plug-in's and the host's.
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
// kStallFloor: 64 frames at 48 kHz give 50 ms. The pause outlasts it by more than the coarse clock's
// tick.
constexpr int32_t kPausedBlock = 64;
constexpr std::chrono::milliseconds kStallFloor{50};
constexpr std::chrono::milliseconds kPause = kStallFloor + std::chrono::milliseconds{10};

// What the changes play: eight_taps_stages with long delays (every tap's filter, drive and modulation
// running, so each change reaches a live stage). The reads between blocks play the default program
// (factory program 0, what a fresh instance plays), in blocks of kReadBlock.
constexpr const char* kChangeConfiguration = "eight_taps_stages";
constexpr const char* kReadConfiguration = "default_program";
constexpr int32_t kReadBlock = 512;

// The named configuration (bench/configurations.h, long delays) in the plug-in under test
// (ourPluginPath()), warmed up as in plugin_process_bench.cpp. nullptr with the reason in error when
// it does not run.
std::unique_ptr<PluginRunner> openChangeRunner(const char* configuration, int32_t block, std::string& error);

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

// The sets of `run`, in order, each through set(which), which must call changes.setOne(which).
template <class Set>
void makeSets(const SetRun& run, const ParameterChanges& changes, Set&& set) {
    const int32_t sets = setsOf(run, changes);
    for (int32_t k = 0; k < sets; ++k) set(run.oneKnob ? run.first : run.first + k);
}

// One pause's sets of `c`, in order: the measured ones through measure(which), which must call
// changes.setOne(which); the others straight through changes.
template <class Measure>
void makePausedSets(const PausedCase& c, ParameterChanges& changes, Measure&& measure) {
    const auto unmeasured = [&changes](int32_t which) { changes.setOne(which); };
    makeSets(c.before, changes, unmeasured);
    makeSets(c.measured, changes, measure);
    makeSets(c.after, changes, unmeasured);
}

// A host that shows every parameter, between two running blocks of the default program: it sets
// `set` (a parameter's name; empty: nothing; kSetEvery: every parameter once), then reads back every
// value and every text (readEveryParameter). Each such turn must cost no more than one block of a
// fresh default program, which is timed and counted beside it.
constexpr const char* kSetEvery = "*";
struct ReadCase {
    std::string name;
    std::string set;
};

// nothing: no change waits, the cheap path. Mix: a plain value. Tempo and TimeMode: coupled timing
// values; the default program is in Tempo mode, where either re-times every tap (ParameterChanges
// gives TimeMode values that all stay in Tempo mode). every: all parameters set once.
const std::vector<ReadCase>& readCases();
// The case called name, or nullptr.
const ReadCase* findReadCase(const std::string& name);
// The sets of one turn of `c` in `changes` (opened with kEveryParameter). False with the reason in
// error when c names a parameter that changes does not set.
bool readCaseSets(const ReadCase& c, const ParameterChanges& changes, SetRun& run, std::string& error);

// Every parameter's value (getParameter), then every parameter's text (effGetParamDisplay), as a host
// that shows them all reads them. Answers a sum of them all, so that no read can be left out.
double readEveryParameter(const host::PluginInstance& plugin);

}  // namespace tapestrine::bench
