// The parameter changes a host makes, for the benchmark and the instruction count of parameter
// changes: real parameters of several kinds, set by name through the host interface, then every other
// parameter the plug-in has, each set to a value other than the one it got last, so every set is a
// change the rules act on.
//
// Callers: one thread at a time (the one that also runs the blocks). open() allocates; the sets do
// not, so whatever they cost is the plug-in's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/host/plugin_instance.h"

namespace tapestrine::bench {

// How many parameters ParameterChanges takes by name, first: for each of the eight taps its gain,
// pan, filter cutoff, delay, resonance, width and drive, and one global value (the mix first).
constexpr int32_t kNamedChanges = 64;
// open()'s count for every parameter of the plug-in.
constexpr int32_t kEveryParameter = -1;

class ParameterChanges {
public:
    // The first `count` parameters of plugin (kEveryParameter: all of them): the named ones (the first
    // eight are all of tap 1's and the mix), then the others in index order. False with the reason in
    // error when count is out of range or a name is missing.
    bool open(host::PluginInstance& plugin, int32_t count, std::string& error);

    int32_t count() const noexcept { return int32_t(indices_.size()); }

    // Sets every parameter once, in order.
    void setAll();
    // Sets the parameter at `which` (0..count()-1) alone. Each set moves it one step on from the value
    // this object gave it last, so consecutive sets of it are all changes.
    void setOne(int32_t which);
    // The `which` of the plug-in's parameter called name among those this object sets, or -1.
    int32_t positionOf(const std::string& name) const;

private:
    host::PluginInstance* plugin_ = nullptr;
    std::vector<int32_t> indices_;
    std::vector<uint32_t> steps_;  // per parameter, the step of its last value
};

}  // namespace tapestrine::bench
