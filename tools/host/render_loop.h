// Runs a stereo buffer through a plug-in in blocks, as a host's audio callback would, and times it.
//
// Callers: tapestrine-render, tests and benchmarks, on the thread that owns the PluginInstance.
// The Renderer allocates its channel buffers when constructed; processBlock() and render() then
// allocate nothing except the output buffer render() fills (sized once, up front).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/host/host_context.h"
#include "tools/host/midi_schedule.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/wav_io.h"

namespace tapestrine::host {

struct RenderStats {
    size_t frames = 0;
    double processSeconds = 0.0;  // time spent inside processReplacing only
    // Processing time per stereo frame, and audio time divided by processing time (how many
    // times faster than real time; above 1 means the plug-in keeps up).
    double nsPerSample() const;
    double realTimeFactor(double sampleRate) const;
};

class Renderer {
public:
    // blockSize is clamped to 1..65536. The plug-in and host must outlive the renderer.
    Renderer(PluginInstance& plugin, HostContext& host, int32_t blockSize);

    int32_t blockSize() const { return blockSize_; }

    // One block of at most blockSize() frames. A plug-in with one input gets the mean of both
    // channels; extra inputs get silence. One output is copied to both channels. Advances the
    // transport's sample position by frames.
    void processBlock(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                      int32_t frames) noexcept;

    // The whole input, block by block, with start/stop-process around it. out gets the same
    // length and sample rate as in. Before each block the plug-in receives the scheduled MIDI
    // events that fall inside it (with their offsets in the block).
    RenderStats render(const StereoBuffer& in, StereoBuffer& out);

    // MIDI for render(); the schedule must outlive the renderer. nullptr sends none.
    void setMidi(MidiSchedule* midi) { midi_ = midi; }

private:
    PluginInstance& plugin_;
    HostContext& host_;
    int32_t blockSize_;
    std::vector<std::vector<float>> inputs_;
    std::vector<std::vector<float>> outputs_;
    std::vector<float*> inputPointers_;
    std::vector<float*> outputPointers_;
    double processSeconds_ = 0.0;
    MidiSchedule* midi_ = nullptr;
};

}  // namespace tapestrine::host
