// The changes a host makes between blocks (see parameter_changes.h).
#include "bench/parameter_changes.h"

#include <iterator>

namespace tapestrine::bench {
namespace {

constexpr int kTaps = 8;
// Per tap, in the order they are changed; then the tap's global value.
constexpr const char* kTapFamilies[] = {"GainT", "PanTap", "FreqFT", "DelayT", "ResoFT", "WidthT", "DriveT"};
constexpr const char* kGlobals[kTaps] = {"Mix", "Input", "Output", "FreqMod", "SpeedEF", "GainFB", "FreqFFB", "DriveFB"};
static_assert(kTaps * (std::size(kTapFamilies) + 1) == kMaxChanges);

// Sixteen values in the middle of every parameter's range: no rule clamps them, and a delay stays
// well inside the eight-second line. Parameter i starts i steps along, so neighbours differ too.
constexpr int kSteps = 16;
float valueOf(int32_t which, uint64_t round) noexcept {
    return 0.3f + 0.025f * float((round + uint64_t(which)) % kSteps);
}

}  // namespace

bool ParameterChanges::open(host::PluginInstance& plugin, int32_t count, std::string& error) {
    if (count < 0 || count > kMaxChanges) {
        error = "between 0 and " + std::to_string(kMaxChanges) + " changes";
        return false;
    }
    plugin_ = &plugin;
    indices_.clear();
    for (int t = 0; t < kTaps; ++t) {
        std::vector<std::string> names;
        for (const char* family : kTapFamilies) names.push_back(family + std::to_string(t + 1));
        names.push_back(kGlobals[t]);
        for (const std::string& name : names) {
            if (int32_t(indices_.size()) == count) return true;
            const int32_t index = plugin.findParam(name);
            if (index < 0) {
                error = "no parameter " + name;
                return false;
            }
            indices_.push_back(index);
        }
    }
    return true;
}

void ParameterChanges::setAll(uint64_t round) {
    for (int32_t which = 0; which < count(); ++which) setOne(which, round);
}

void ParameterChanges::setOne(int32_t which, uint64_t round) {
    plugin_->setParam(indices_[size_t(which)], valueOf(which, round));
}

}  // namespace tapestrine::bench
