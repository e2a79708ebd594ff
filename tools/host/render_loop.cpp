// Block-by-block rendering through a plug-in. See render_loop.h.
#include "tools/host/render_loop.h"

#include <algorithm>
#include <chrono>

namespace tapestrine::host {
namespace {

// The constructor clamps the block size to 1..kMaxBlock, e.g. 100000 becomes 65536 and 0 becomes
// 1.
constexpr int32_t kMaxBlock = 65536;

}  // namespace

double RenderStats::nsPerSample() const {
    // E.g. 0.5 s of processing over 48000 frames gives about 10417 ns per frame; zero frames give
    // 0 instead of a division by zero.
    return frames > 0 ? processSeconds * 1e9 / static_cast<double>(frames) : 0.0;
}

double RenderStats::realTimeFactor(double sampleRate) const {
    if (processSeconds <= 0.0 || sampleRate <= 0.0) return 0.0;
    // E.g. 96000 frames at 48000 Hz are 2 s of audio; processed in 0.25 s that gives a factor of
    // 8.
    return static_cast<double>(frames) / sampleRate / processSeconds;
}

Renderer::Renderer(PluginInstance& plugin, HostContext& host, int32_t blockSize)
    : plugin_(plugin), host_(host), blockSize_(std::clamp(blockSize, int32_t{1}, kMaxBlock)) {
    const auto block = static_cast<size_t>(blockSize_);
    // Plug-ins may touch inputs[0]/outputs[0] even when they claim no channels: always give one.
    const auto numIn = static_cast<size_t>(std::max(plugin_.numInputs(), int32_t{1}));
    const auto numOut = static_cast<size_t>(std::max(plugin_.numOutputs(), int32_t{1}));
    inputs_.assign(numIn, std::vector<float>(block, 0.0f));
    outputs_.assign(numOut, std::vector<float>(block, 0.0f));
    // The pointer arrays are filled once here and the buffers are never resized afterwards, so the
    // pointers stay valid for every process call.
    for (auto& channel : inputs_) inputPointers_.push_back(channel.data());
    for (auto& channel : outputs_) outputPointers_.push_back(channel.data());
}

void Renderer::processBlock(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                            int32_t frames) noexcept {
    // A longer request is cut to blockSize_, so the fixed buffers are never overrun; 0 frames
    // still calls the plug-in but copies nothing.
    frames = std::clamp(frames, int32_t{0}, blockSize_);
    const auto n = static_cast<size_t>(frames);
    const size_t numIn = static_cast<size_t>(plugin_.numInputs());
    const size_t numOut = static_cast<size_t>(plugin_.numOutputs());

    if (numIn == 1) {
        // A mono input gets the mean, e.g. 0.2 and 0.6 give 0.4. With three or more inputs only
        // the first two are written and the rest keep the zeros from construction; with none, the
        // single allocated buffer stays zero.
        for (size_t i = 0; i < n; ++i) inputs_[0][i] = 0.5f * (inLeft[i] + inRight[i]);
    } else if (numIn >= 2) {
        std::copy(inLeft, inLeft + n, inputs_[0].begin());
        std::copy(inRight, inRight + n, inputs_[1].begin());
    }
    // Whole buffers are cleared, not just n frames, so a plug-in that writes nothing leaves
    // silence.
    for (auto& channel : outputs_) std::fill(channel.begin(), channel.end(), 0.0f);

    // Only the plug-in call is timed; copying in and out is not counted.
    const auto start = std::chrono::steady_clock::now();
    plugin_.process(inputPointers_.data(), outputPointers_.data(), frames);
    const auto stop = std::chrono::steady_clock::now();
    processSeconds_ += std::chrono::duration<double>(stop - start).count();

    // With no outputs the buffers stay silent (cleared above); one output feeds both channels.
    const float* left = outputs_[0].data();
    const float* right = numOut >= 2 ? outputs_[1].data() : left;
    std::copy(left, left + n, outLeft);
    std::copy(right, right + n, outRight);
    // The position moves by the clamped count, matching the frames actually processed.
    host_.transport.samplePos += static_cast<double>(frames);
}

// out is resized to the input's length and the timer reset before the loop, so the stats cover
// this call only.
RenderStats Renderer::render(const StereoBuffer& in, StereoBuffer& out) {
    out.sampleRate = in.sampleRate;
    out.left.assign(in.frames(), 0.0f);
    out.right.assign(in.frames(), 0.0f);
    processSeconds_ = 0.0;

    plugin_.startProcess();
    for (size_t pos = 0; pos < in.frames(); pos += static_cast<size_t>(blockSize_)) {
        // The last block may be short: 1000 frames with block size 512 run as 512 then 488.
        const auto frames = static_cast<int32_t>(std::min(in.frames() - pos, static_cast<size_t>(blockSize_)));
        if (midi_ != nullptr) {
            // MIDI is requested by the block's absolute start frame and length, and sent before
            // that block is processed.
            if (VstEvents* events = midi_->eventsFor(static_cast<int64_t>(pos), frames)) plugin_.sendEvents(events);
        }
        processBlock(in.left.data() + pos, in.right.data() + pos, out.left.data() + pos, out.right.data() + pos,
                     frames);
    }
    plugin_.stopProcess();

    RenderStats stats;
    stats.frames = in.frames();
    stats.processSeconds = processSeconds_;
    return stats;
}

}  // namespace tapestrine::host
