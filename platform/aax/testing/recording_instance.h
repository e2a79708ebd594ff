// A recording AAX host, instance side: the controller, transport and view container a host gives
// a plug-in instance, and HostedInstance, which creates an instance from a description the way a
// host does (parameters object, private data, processing context, GUI object) and drives it.
// Test code only: allocates, and the recording parts lock a mutex (the plug-in may call the
// controller from its audio thread).
#pragma once

#include "platform/aax/aax_effect_gui.h"
#include "platform/aax/testing/recording_description.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tapestrine::aax_testing {

class FakeTransport final : public AAX_ITransport {
public:
    AAX_Result GetCurrentTempo(double* bpm) const override;
    AAX_Result IsTransportPlaying(bool* isPlaying) const override;
    AAX_Result GetCurrentTickPosition(int64_t* ticks) const override;

    std::atomic<double> tempo{120.0};
    std::atomic<bool> playing{false};
    std::atomic<int64_t> ticks{0};
};

struct PostedValue {
    std::string identifier;
    double value;
};

class RecordingController final : public AAX_IController {
public:
    RecordingController(AAX_CSampleRate rate, AAX_EStemFormat input, AAX_EStemFormat output)
        : rate_(rate), input_(input), output_(output) {}
    AAX_Result GetSampleRate(AAX_CSampleRate* rate) const override;
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override;
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override;
    AAX_Result SetSignalLatency(int32_t samples) override;
    AAX_ITransport* GetTransport() override { return &transport; }
    AAX_Result PostSetValueRequest(AAX_CParamID identifier, double normalizedValue) override;

    std::vector<PostedValue> posted() const;
    void clearPosted();
    std::vector<int32_t> latencies() const;

    FakeTransport transport;

private:
    AAX_CSampleRate rate_;
    AAX_EStemFormat input_, output_;
    mutable std::mutex mutex_;
    std::vector<PostedValue> posted_;
    std::vector<int32_t> latencies_;
};

class RecordingViewContainer final : public AAX_IViewContainer {
public:
    RecordingViewContainer(int32_t type, void* window) : type_(type), window_(window) {}
    int32_t GetType() override { return type_; }
    void* GetPtr() override { return window_; }
    AAX_Result SetViewSize(const AAX_Point& size) override;
    int sizeRequests = 0;

private:
    int32_t type_;
    void* window_;
};

// One plug-in instance as a host runs it, for one component (channel configuration) of an effect.
class HostedInstance {
public:
    HostedInstance(const RecordingEffectDescriptor& effect, size_t component, AAX_CSampleRate rate = 48000.0f);
    ~HostedInstance();  // destroys the GUI object (if any) first, then the parameters object
    HostedInstance(const HostedInstance&) = delete;
    HostedInstance& operator=(const HostedInstance&) = delete;

    AAX_IEffectParameters& parameters() { return *parameters_; }
    RecordingController& controller() { return *controller_; }
    int32_t inputChannels() const { return inputs_; }
    int32_t outputChannels() const { return outputs_; }

    // Runs the component's processing procedure once over channels (inputs_ input channels, and
    // outputs_ output channels, each of frames samples) with the MIDI packets given.
    void process(const std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out,
                 const std::vector<AAX_CMidiPacket>& midi = {});

    // The host's save and restore of one chunk.
    std::vector<uint8_t> saveChunk(AAX_CTypeID chunkID);
    AAX_Result restoreChunk(AAX_CTypeID chunkID, const std::vector<uint8_t>& data);

    // GUI object through the registered creation procedure, initialised; null when none.
    AAX_IEffectGUI* createGui();
    AAX_IEffectGUI* gui() { return gui_.get(); }
    void destroyGui() { gui_.reset(); }
    // Destroys the parameters object now (the GUI object, if any, stays: a host may do so).
    void destroyParameters();

private:
    class MidiInput;
    const RecordingComponentDescriptor& component_;
    const RecordingEffectDescriptor& effect_;
    std::unique_ptr<RecordingController> controller_;
    std::unique_ptr<AAX_IEffectParameters> parameters_;
    std::unique_ptr<AAX_IEffectGUI> gui_;
    std::vector<std::vector<uint64_t>> privateData_;  // 8-byte aligned blocks
    std::unique_ptr<MidiInput> midi_;
    int32_t inputs_ = 0, outputs_ = 0;
};

}  // namespace tapestrine::aax_testing
