// One plug-in loaded through the offline host's library and fed noise block by block, for the
// benchmarks, the side-by-side comparison and the allocation test.
//
// Callers: one thread at a time (the benchmark's thread, or a test's audio thread for run()).
// open() allocates (the plug-in, the buffers); run() allocates nothing of its own and calls only
// processReplacing, so whatever it costs or allocates is the plug-in's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/configurations.h"
#include "tools/host/host_context.h"
#include "tools/host/plugin_instance.h"

namespace tapestrine::bench {

class PluginRunner {
public:
    // Loads the plug-in at path for rate and block, applies settings by parameter name and starts
    // processing. nullptr with the reason in error when the plug-in does not load or a setting names
    // no parameter.
    static std::unique_ptr<PluginRunner> open(const std::string& path, double rate, int32_t block,
                                              const Settings& settings, std::string& error);
    ~PluginRunner();
    PluginRunner(const PluginRunner&) = delete;
    PluginRunner& operator=(const PluginRunner&) = delete;

    // Processes blocks of noise, moving the host's transport on after each.
    void run(int64_t blocks) noexcept;

    // Blocks that cover the given audio time (at least one).
    int64_t blocksFor(double seconds) const noexcept;

    double rate() const noexcept { return host_.transport.sampleRate; }
    int32_t block() const noexcept { return block_; }
    host::PluginInstance& plugin() noexcept { return *plugin_; }
    const host::HostContext& host() const noexcept { return host_; }
    // The last block's output.
    const float* outLeft() const noexcept { return out_[0].data(); }
    const float* outRight() const noexcept { return out_[1].data(); }

private:
    PluginRunner(double rate, int32_t block);

    host::HostContext host_;
    std::unique_ptr<host::PluginInstance> plugin_;
    int32_t block_;
    size_t cursor_ = 0;  // where the next block starts in the noise
    std::vector<float> noise_[2];
    std::vector<float> out_[2];
};

}  // namespace tapestrine::bench
