// Processing cost of the plug-in as a host sees it: processReplacing on a running instance at
// 48 kHz, reported as ns per stereo sample and real-time factor (audio time / processing time).
//
// Configurations: the default program, four taps and eight taps (Time mode, spread delays), and
// eight taps with filters of mixed kinds, drive, LFO and follower on; each at block sizes 64 and
// 512. The plug-in path comes from the build (TAPESTRINE_PLUGIN) or from the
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
    std::string name;
    float value;
};

struct Configuration {
    const char* name;
    std::vector<Setting> settings;
};

const std::vector<Setting> kFourTaps = {{"TimeMode", 0.0f}, {"DelayT1", 0.02f}, {"DelayT2", 0.05f},
                                        {"DelayT3", 0.11f}, {"DelayT4", 0.3f},  {"ActTap1", 1.0f},
                                        {"ActTap2", 1.0f},  {"ActTap3", 1.0f},  {"ActTap4", 1.0f}};

std::vector<Setting> eightTaps() {
    std::vector<Setting> s = kFourTaps;
    const float delays[] = {0.37f, 0.5f, 0.71f, 0.9f};
    for (int tap = 5; tap <= 8; ++tap) {
        s.push_back({"DelayT" + std::to_string(tap), delays[tap - 5]});
        s.push_back({"ActTap" + std::to_string(tap), 1.0f});
    }
    return s;
}

// Eight taps, each with its filter on (the eight types in turn, gains above and below 0 dB so
// that PEAK runs as cut and as boost), drive before the filter, and the cutoff moved by both the
// LFO (sine) and the envelope follower (on the input).
std::vector<Setting> eightTapsFiltered() {
    std::vector<Setting> s = eightTaps();
    for (int tap = 0; tap < 8; ++tap) {
        const std::string n = std::to_string(tap + 1);
        const std::vector<Setting> perTap = {{"ActFltT" + n, 1.0f},
                                             {"TypeFT" + n, float(tap) / 7.0f},
                                             {"GainFT" + n, tap % 2 ? 0.3f : 0.7f},
                                             {"ResoFT" + n, 0.3f},
                                             {"DepthFT" + n, 0.85f},
                                             {"SourceF" + n, 0.5f},
                                             {"PhaseFT" + n, float(tap % 2)},
                                             {"ActDrvT" + n, 1.0f},
                                             {"PreDrvT" + n, 1.0f},
                                             {"DriveT" + n, 0.6f}};
        s.insert(s.end(), perTap.begin(), perTap.end());
    }
    s.insert(s.end(), {{"ActMod", 1.0f}, {"WaveMod", 0.0f}, {"FreqMod", 0.3f}, {"SourceEF", 0.0f}});
    return s;
}

const Configuration kConfigurations[] = {
    {"default_program", {}},
    {"four_taps", kFourTaps},
    {"eight_taps", eightTaps()},
    {"eight_taps_filters_drive_modulation", eightTapsFiltered()},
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
    for (const Setting& s : config->settings) {
        const int32_t index = plugin->findParam(s.name);
        if (index < 0) {
            state.SkipWithError(("no parameter " + s.name).c_str());
            return;
        }
        plugin->setParam(index, s.value);
    }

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
