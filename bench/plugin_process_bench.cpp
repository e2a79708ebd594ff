// Processing cost of the plug-in as a host sees it: processReplacing on a running instance at
// 48 kHz, reported as ns per stereo sample and real-time factor (audio time / processing time).
//
// Configurations: the default program, four taps and eight taps (Time mode, spread delays), each
// at block sizes 64 and 512. The plug-in path comes from the build (TAPESTRINE_PLUGIN) or from the
// environment variable TAPESTRINE_BENCH_PLUGIN, so an installed copy can be measured too.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tools/host/host_context.h"
#include "tools/host/plugin_instance.h"

namespace {

constexpr double kRate = 48000.0;

struct Setting {
    const char* name;
    float value;
};

struct Configuration {
    const char* name;
    std::vector<Setting> settings;
};

const Configuration kConfigurations[] = {
    {"default_program", {}},
    {"four_taps",
     {{"TimeMode", 0.0f},
      {"DelayT1", 0.02f},
      {"DelayT2", 0.05f},
      {"DelayT3", 0.11f},
      {"DelayT4", 0.3f},
      {"ActTap1", 1.0f},
      {"ActTap2", 1.0f},
      {"ActTap3", 1.0f},
      {"ActTap4", 1.0f}}},
    {"eight_taps",
     {{"TimeMode", 0.0f},
      {"DelayT1", 0.02f},
      {"DelayT2", 0.05f},
      {"DelayT3", 0.11f},
      {"DelayT4", 0.3f},
      {"DelayT5", 0.37f},
      {"DelayT6", 0.5f},
      {"DelayT7", 0.71f},
      {"DelayT8", 0.9f},
      {"ActTap1", 1.0f},
      {"ActTap2", 1.0f},
      {"ActTap3", 1.0f},
      {"ActTap4", 1.0f},
      {"ActTap5", 1.0f},
      {"ActTap6", 1.0f},
      {"ActTap7", 1.0f},
      {"ActTap8", 1.0f}}},
};

std::string pluginPath() {
    const char* fromEnv = std::getenv("TAPESTRINE_BENCH_PLUGIN");
    return fromEnv && *fromEnv ? fromEnv : TAPESTRINE_PLUGIN;
}

void processPlugin(benchmark::State& state, const Configuration* config) {
    const int32_t block = static_cast<int32_t>(state.range(0));
    tapestrine::host::HostContext host;
    host.transport.sampleRate = kRate;
    host.transport.blockSize = block;
    std::string error;
    auto plugin = tapestrine::host::PluginInstance::load(pluginPath(), host, error);
    if (!plugin) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (const Setting& s : config->settings) plugin->setParam(plugin->findParam(s.name), s.value);

    std::vector<float> in[2], out[2];
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (int c = 0; c < 2; ++c) {
        in[c].resize(size_t(block));
        out[c].resize(size_t(block));
        for (float& x : in[c]) x = noise(gen);
    }
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    plugin->startProcess();
    // One second first, so that glides and fades have settled before the clock runs.
    for (int32_t done = 0; done < int32_t(kRate); done += block) plugin->process(inputs, outputs, block);
    for (auto _ : state) {
        plugin->process(inputs, outputs, block);
        benchmark::DoNotOptimize(out[0].data());
        benchmark::ClobberMemory();
    }
    plugin->stopProcess();

    const double frames = double(state.iterations()) * block;
    state.SetItemsProcessed(int64_t(frames));
    state.counters["ns_per_sample"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}

const bool kRegistered = [] {
    for (const Configuration& c : kConfigurations)
        benchmark::RegisterBenchmark(c.name, processPlugin, &c)->Arg(64)->Arg(512)->UseRealTime();
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
