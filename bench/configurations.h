// The named configurations the benchmarks, the side-by-side comparison and the allocation test run:
// our plug-in's settings per configuration, the two sets of tap delays, and the peer plug-in (LSP
// Artistic Delay Stereo) with eight delays, filters and feedback.
//
// Settings go through the host interface by parameter name (what a host sees), so a stage that is
// not part of the engine yet costs nothing and a stage that is costs what it costs. Plain data,
// built once on first use; any thread may read it.
#pragma once

#include <string>
#include <vector>

namespace tapestrine::bench {

struct Setting {
    std::string name;  // the parameter's name as the plug-in reports it
    float value;       // what the host hands to setParameter (0..1; ModeFB takes 0, 1 or 2)
};
using Settings = std::vector<Setting>;

// Tap delays: all eight under 200 ms, or spread over the line up to its full 8 seconds.
enum class Delays { Short, Long };
const char* delaysName(Delays delays);
// The delay of tap t (0..7) in seconds.
double tapDelaySeconds(Delays delays, int tap);

struct Configuration {
    std::string name;
    Settings settings;  // applied in order after the plug-in is loaded and resumed
    bool usesDelays;    // false only for the default program, which keeps its own times
};

// Our plug-in's configurations, cheapest first; the last one is everything on at once.
std::vector<Configuration> configurations(Delays delays);
// The one configuration called name, or nullptr.
const Configuration* findConfiguration(const std::vector<Configuration>& list, const std::string& name);

// The plug-in under test: TAPESTRINE_BENCH_PLUGIN from the environment when set, else the one
// this tree built.
std::string ourPluginPath();

// LSP Artistic Delay Stereo (Debian's lsp-plugins-vst): eight delays on at the same times as ours,
// each with its low and high cut and its own feedback.
extern const char* const kPeerPluginPath;
extern const char* const kPeerName;
Settings peerSettings(Delays delays);

}  // namespace tapestrine::bench
