// The parameter changes a host makes between blocks, for the benchmark and the instruction count of
// parameter changes: real parameters of several kinds, set by name through the host interface, each
// to a value other than the one it holds, so every set is a change the rules act on.
//
// Callers: one thread at a time (the one that also runs the blocks). open() allocates; the sets do
// not, so whatever they cost is the plug-in's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/host/plugin_instance.h"

namespace tapestrine::bench {

// How many parameters ParameterChanges can change: for each of the eight taps its gain, pan, filter
// cutoff, delay, resonance, width and drive, and one global value (the mix first).
constexpr int32_t kMaxChanges = 64;

class ParameterChanges {
public:
    // The first `count` parameters (the first eight are all of tap 1's and the mix) of plugin;
    // false with the reason in error when count is out of range or a name is missing.
    bool open(host::PluginInstance& plugin, int32_t count, std::string& error);

    int32_t count() const noexcept { return int32_t(indices_.size()); }

    // Sets every parameter once. Each value differs from the one the same parameter got on the round
    // before, so consecutive rounds change them all.
    void setAll(uint64_t round);
    // Sets the parameter at `which` (0..count()-1) alone, to its value of `round`.
    void setOne(int32_t which, uint64_t round);

private:
    host::PluginInstance* plugin_ = nullptr;
    std::vector<int32_t> indices_;
};

}  // namespace tapestrine::bench
