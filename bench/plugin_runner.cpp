// Noise through one plug-in, block by block (see plugin_runner.h).
#include "bench/plugin_runner.h"

#include <cmath>
#include <random>

namespace tapestrine::bench {
namespace {

// Long enough not to sound periodic to a filter or a reverb; a multiple of every benchmarked block
// size, so blocks tile it without a seam.
constexpr size_t kNoiseFrames = size_t{1} << 17;

}  // namespace

PluginRunner::PluginRunner(double rate, int32_t block) : block_(block) {
    host_.transport.sampleRate = rate;
    host_.transport.blockSize = block;
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (auto& channel : noise_) {
        // The noise is read a block at a time from any frame, so it carries one block more.
        channel.resize(kNoiseFrames + size_t(block));
        for (float& x : channel) x = noise(gen);
    }
    for (auto& channel : out_) channel.assign(size_t(block), 0.0f);
}

std::unique_ptr<PluginRunner> PluginRunner::open(const std::string& path, double rate, int32_t block,
                                                 const Settings& settings, std::string& error) {
    if (block < 1 || !(rate > 0.0)) {
        error = "bad rate or block size";
        return nullptr;
    }
    std::unique_ptr<PluginRunner> r(new PluginRunner(rate, block));
    r->plugin_ = host::PluginInstance::load(path, r->host_, error);
    if (!r->plugin_) return nullptr;
    if (r->plugin_->numInputs() > 2 || r->plugin_->numOutputs() > 2) {
        error = "'" + path + "' has more than two inputs or outputs";
        return nullptr;
    }
    for (const Setting& s : settings) {
        const int32_t index = r->plugin_->findParam(s.name);
        if (index < 0) {
            error = "'" + path + "' has no parameter " + s.name;
            return nullptr;
        }
        r->plugin_->setParam(index, s.value);
    }
    r->plugin_->startProcess();
    return r;
}

PluginRunner::~PluginRunner() {
    if (plugin_) plugin_->stopProcess();
}

void PluginRunner::run(int64_t blocks) noexcept {
    float* outputs[2] = {out_[0].data(), out_[1].data()};
    for (int64_t b = 0; b < blocks; ++b) {
        float* inputs[2] = {noise_[0].data() + cursor_, noise_[1].data() + cursor_};
        plugin_->process(inputs, outputs, block_);
        host_.transport.samplePos += double(block_);
        cursor_ += size_t(block_);
        if (cursor_ >= kNoiseFrames) cursor_ -= kNoiseFrames;
    }
}

int64_t PluginRunner::blocksFor(double seconds) const noexcept {
    const double blocks = std::ceil(seconds * rate() / double(block_));
    return blocks < 1.0 ? 1 : int64_t(blocks);
}

}  // namespace tapestrine::bench
