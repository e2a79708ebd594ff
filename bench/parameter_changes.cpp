// The changes a host makes (see parameter_changes.h).
#include "bench/parameter_changes.h"

#include <algorithm>
#include <iterator>

namespace tapestrine::bench {
namespace {

constexpr int kTaps = 8;
// Per tap, in the order they are changed; then the tap's global value.
constexpr const char* kTapFamilies[] = {"GainT", "PanTap", "FreqFT", "DelayT", "ResoFT", "WidthT", "DriveT"};
constexpr const char* kGlobals[kTaps] = {"Mix", "Input", "Output", "FreqMod", "SpeedEF", "GainFB", "FreqFFB", "DriveFB"};
static_assert(kTaps * (std::size(kTapFamilies) + 1) == kNamedChanges);

// Sixteen values in the middle of every parameter's range: no rule clamps them, and a delay stays
// well inside the eight-second line. Parameter i starts i steps along, so neighbours differ too.
constexpr uint32_t kSteps = 16;
float valueOf(int32_t which, uint32_t step) noexcept {
    return 0.3f + 0.025f * float((step + uint32_t(which)) % kSteps);
}

}  // namespace

bool ParameterChanges::open(host::PluginInstance& plugin, int32_t count, std::string& error) {
    const int32_t all = plugin.numParams();
    if (count == kEveryParameter) count = all;
    if (count < 0 || count > all) {
        error = "between 0 and " + std::to_string(all) + " changes";
        return false;
    }
    plugin_ = &plugin;
    indices_.clear();
    for (int t = 0; t < kTaps && int32_t(indices_.size()) < count; ++t) {
        std::vector<std::string> names;
        for (const char* family : kTapFamilies) names.push_back(family + std::to_string(t + 1));
        names.push_back(kGlobals[t]);
        for (const std::string& name : names) {
            if (int32_t(indices_.size()) == count) break;
            const int32_t index = plugin.findParam(name);
            if (index < 0) {
                error = "no parameter " + name;
                return false;
            }
            indices_.push_back(index);
        }
    }
    // Past the named ones, the rest as a host that writes every parameter meets them.
    for (int32_t index = 0; index < all && int32_t(indices_.size()) < count; ++index) {
        if (std::find(indices_.begin(), indices_.end(), index) == indices_.end()) indices_.push_back(index);
    }
    steps_.assign(indices_.size(), 0);
    return true;
}

void ParameterChanges::setAll() {
    for (int32_t which = 0; which < count(); ++which) setOne(which);
}

void ParameterChanges::setOne(int32_t which) {
    plugin_->setParam(indices_[size_t(which)], valueOf(which, ++steps_[size_t(which)]));
}

int32_t ParameterChanges::positionOf(const std::string& name) const {
    const int32_t index = plugin_ ? plugin_->findParam(name) : -1;
    const auto found = std::find(indices_.begin(), indices_.end(), index);
    return index < 0 || found == indices_.end() ? -1 : int32_t(found - indices_.begin());
}

}  // namespace tapestrine::bench
