// Tone bursts and the render summary. See signals.h.
#include "tools/render/signals.h"

#include <algorithm>
#include <cmath>

namespace tapestrine::render {
namespace {

// Each burst lasts 80 ms and starts at amplitude 0.5. It decays with a 20 ms time constant, so by
// its end the envelope is about 0.5·e⁻⁴ ≈ 0.009.
constexpr double kBurstSeconds = 0.08;
constexpr double kBurstAmplitude = 0.5;
constexpr double kBurstDecaySeconds = 0.02;

constexpr double kOnsetWindowSeconds = 0.01;
constexpr float kOnsetLevel = 0.02f;
constexpr float kQuietLevel = 0.01f;

// The result is the largest absolute sample of either channel over frames from..to-1. An empty
// range gives 0.
float windowPeak(const host::StereoBuffer& audio, size_t from, size_t to) {
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i) peak = std::max({peak, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
    return peak;
}

}  // namespace

host::StereoBuffer makeToneBursts(const std::vector<ToneBurst>& bursts, size_t frames, double sampleRate) {
    host::StereoBuffer buffer;
    buffer.sampleRate = sampleRate;
    buffer.left.assign(frames, 0.0f);
    buffer.right.assign(frames, 0.0f);
    // At 48 kHz a burst is 3840 frames long.
    const auto length = static_cast<size_t>(kBurstSeconds * sampleRate);
    const double pi = std::acos(-1.0);
    for (const ToneBurst& burst : bursts) {
        const auto start = static_cast<size_t>(burst.startSeconds * sampleRate);
        // start < frames is tested first so that frames - start cannot wrap. Bursts beyond the end
        // are skipped, and those near the end are cut short.
        for (size_t i = 0; i < length && start < frames && i < frames - start; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const auto sample = static_cast<float>(kBurstAmplitude * std::exp(-t / kBurstDecaySeconds) *
                                                   std::sin(2.0 * pi * burst.hz * t));
            // Overlapping bursts are summed, so their peaks can exceed 0.5.
            buffer.left[start + i] += sample;
            buffer.right[start + i] += sample;
        }
    }
    return buffer;
}

int countOnsets(const host::StereoBuffer& audio) {
    // Windows are 10 ms long, which is 480 frames at 48 kHz. There is at least one frame per
    // window even at tiny rates, and a trailing partial window is ignored.
    const auto window = std::max<size_t>(1, static_cast<size_t>(kOnsetWindowSeconds * audio.sampleRate));
    int onsets = 0;
    bool loud = false;
    for (size_t from = 0; from + window <= audio.frames(); from += window) {
        const float level = windowPeak(audio, from, from + window);
        // An onset needs a window peak above 0.02 after a window at or below 0.01. With window
        // peaks 0, 0.5, 0.015, 0.5, 0.005, 0.5 the count is 2, because 0.015 keeps the signal
        // counted as loud.
        if (level > kOnsetLevel && !loud) ++onsets;
        loud = level > kQuietLevel;
    }
    return onsets;
}

AudioSummary summarize(const host::StereoBuffer& audio) {
    AudioSummary summary;
    // A zero or negative rate gives zero seconds rather than a division by it.
    summary.seconds = audio.sampleRate > 0.0 ? static_cast<double>(audio.frames()) / audio.sampleRate : 0.0;
    summary.peak = windowPeak(audio, 0, audio.frames());
    summary.onsets = countOnsets(audio);
    return summary;
}

}  // namespace tapestrine::render
