// tapestrine-render: an offline VST 2.4 host for tests, demos and benchmarks.
//
// Loads one plug-in, configures it from the command line, optionally renders audio through it and
// reports. Runs on one thread. Exit codes: 0 success, 1 a failure (plug-in, file, parameter),
// 2 a command-line error.
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "tools/host/host_context.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/render_loop.h"
#include "tools/host/wav_io.h"
#include "tools/render/chunk_file.h"
#include "tools/render/cli_options.h"
#include "tools/render/midi_script.h"
#include "tools/render/preset_files.h"
#include "tools/render/report.h"
#include "tools/render/signals.h"

namespace tapestrine::render {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int fail(const std::string& message) {
    std::fprintf(stderr, "tapestrine-render: %s\n", message.c_str());
    return kExitFailure;
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Chunk, bank file, program, preset file and parameter settings, in that order, so that explicit
// settings win.
int configure(const Options& options, host::PluginInstance& plugin) {
    std::string error;
    if (!options.loadChunk.empty()) {
        std::vector<uint8_t> chunk;
        if (!readChunkFile(options.loadChunk, chunk, error)) return fail(error);
        if (!plugin.setChunk(options.programChunk, chunk)) return fail("the plug-in keeps no chunks");
    }
    if (!options.loadBank.empty() && !loadBankFile(plugin, options.loadBank, error)) return fail(error);
    if (options.program && !plugin.setProgram(*options.program))
        return fail("no program " + std::to_string(*options.program) + " (the plug-in has " +
                    std::to_string(plugin.numPrograms()) + ")");
    if (!options.loadPreset.empty() && !loadPresetFile(plugin, options.loadPreset, error)) return fail(error);
    for (const ParamSetting& setting : options.settings) {
        const int32_t index = plugin.findParam(setting.nameOrIndex);
        if (index < 0) return fail("no parameter '" + setting.nameOrIndex + "'");
        plugin.setParam(index, setting.value);
    }
    return 0;
}

int renderAudio(const Options& options, host::PluginInstance& plugin, host::HostContext& host,
                const host::StereoBuffer& input, host::MidiSchedule& midi) {
    host::Renderer renderer(plugin, host, options.block);
    renderer.setMidi(&midi);
    const size_t late = midi.countFrom(static_cast<int64_t>(input.frames()));
    if (late > 0) std::fprintf(stderr, "tapestrine-render: %zu MIDI events lie past the end and are not sent\n", late);
    host::StereoBuffer output;
    const host::RenderStats stats = renderer.render(input, output);
    std::string error;
    if (!options.outPath.empty() && !host::writeFloatWav(options.outPath, output, error)) return fail(error);
    if (options.time) {
        std::printf("time: frames=%zu block=%d ns_per_sample=%.3f realtime_factor=%.2f\n", stats.frames,
                    renderer.blockSize(), stats.nsPerSample(), stats.realTimeFactor(input.sampleRate));
    }
    if (options.summary) {
        const AudioSummary in = summarize(input), out = summarize(output);
        std::printf("summary: seconds=%.2f input_peak=%.3f input_onsets=%d peak=%.3f onsets=%d\n", out.seconds,
                    static_cast<double>(in.peak), in.onsets, static_cast<double>(out.peak), out.onsets);
    }
    return 0;
}

int run(int argc, const char* const* argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tapestrine-render: %s\n%s", error.c_str(), usageText());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }

    // The input decides the sample rate, so read it before the plug-in is created.
    host::StereoBuffer input;
    const bool renders = !options.inPath.empty() || options.impulseAt.has_value() || !options.toneBursts.empty();
    if (!options.inPath.empty()) {
        if (!host::readAudioFile(options.inPath, input, error)) return fail(error);
    } else if (options.impulseAt) {
        input = host::makeImpulse(static_cast<size_t>(options.length), static_cast<size_t>(*options.impulseAt), 1.0f,
                                  options.rate);
    } else if (!options.toneBursts.empty()) {
        input = makeToneBursts(options.toneBursts, static_cast<size_t>(options.length), options.rate);
    }

    host::MidiSchedule midi;
    if (!options.midiScript.empty()) {
        std::vector<host::TimedMidi> events;
        if (!readMidiScript(options.midiScript, events, error)) return fail(error);
        midi = host::MidiSchedule(std::move(events));
    }

    std::unique_ptr<FILE, FileCloser> logFile;
    host::HostContext host;
    host.transport.sampleRate = renders ? input.sampleRate : options.rate;
    host.transport.blockSize = options.block;
    host.transport.tempo = options.tempo;
    host.transport.ppqStart = options.ppq;
    host.transport.playing = !options.stopped;
    if (!options.logFile.empty()) {
        logFile.reset(std::fopen(options.logFile.c_str(), "w"));
        if (!logFile) return fail("cannot write log file '" + options.logFile + "'");
        host.setLog(logFile.get());
    } else if (options.logEdits) {
        host.setLog(stderr);
    }

    std::unique_ptr<host::PluginInstance> plugin = host::PluginInstance::load(options.plugin, host, error);
    if (!plugin) return fail(error);

    if (options.info) printInfo(stdout, *plugin);
    // As a host restoring a session: the state is set while the instance is suspended, so that it is
    // in place from the first processed sample (a delay set while running would fade its tap in).
    plugin->suspend();
    if (const int rc = configure(options, *plugin); rc != 0) return rc;
    plugin->resume();
    if (options.list) printParameters(stdout, *plugin);
    if (!options.saveChunk.empty()) {
        std::vector<uint8_t> chunk;
        if (!plugin->getChunk(options.programChunk, chunk)) return fail("the plug-in gave no chunk");
        if (!writeChunkFile(options.saveChunk, chunk, error)) return fail(error);
    }
    if (!options.saveBank.empty() && !saveBankFile(*plugin, options.saveBank, error)) return fail(error);
    if (!options.savePreset.empty() && !savePresetFile(*plugin, options.savePreset, error)) return fail(error);
    if (renders) return renderAudio(options, *plugin, host, input, midi);
    return 0;
}

}  // namespace
}  // namespace tapestrine::render

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails and the save reports it and removes its temporary
    // file, instead of the signal ending the tool silently with the temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return tapestrine::render::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tapestrine-render: %s\n", e.what());
        return 1;
    }
}
