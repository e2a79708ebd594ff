// The recording AAX host's instance side.
#include "platform/aax/testing/recording_instance.h"

#include <stdexcept>

namespace tapestrine::aax_testing {

// Each transport getter answers AAX_ERROR_NULL_OBJECT for a null out-pointer and otherwise reads
// its atomic field, so a test can change tempo, playing or ticks from its own thread while the
// plug-in reads them.
AAX_Result FakeTransport::GetCurrentTempo(double* bpm) const {
    if (!bpm) return AAX_ERROR_NULL_OBJECT;
    *bpm = tempo.load();
    return AAX_SUCCESS;
}

AAX_Result FakeTransport::IsTransportPlaying(bool* isPlaying) const {
    if (!isPlaying) return AAX_ERROR_NULL_OBJECT;
    *isPlaying = playing.load();
    return AAX_SUCCESS;
}

AAX_Result FakeTransport::GetCurrentTickPosition(int64_t* position) const {
    if (!position) return AAX_ERROR_NULL_OBJECT;
    *position = ticks.load();
    return AAX_SUCCESS;
}

// The rate and stem formats are fixed at construction; HostedInstance passes the formats it read
// from the component's processing property map.
AAX_Result RecordingController::GetSampleRate(AAX_CSampleRate* rate) const {
    if (!rate) return AAX_ERROR_NULL_OBJECT;
    *rate = rate_;
    return AAX_SUCCESS;
}

AAX_Result RecordingController::GetInputStemFormat(AAX_EStemFormat* format) const {
    if (!format) return AAX_ERROR_NULL_OBJECT;
    *format = input_;
    return AAX_SUCCESS;
}

AAX_Result RecordingController::GetOutputStemFormat(AAX_EStemFormat* format) const {
    if (!format) return AAX_ERROR_NULL_OBJECT;
    *format = output_;
    return AAX_SUCCESS;
}

// Latencies are appended rather than replaced, so a test sees every value the plug-in reported, in
// order; the lock is needed because the plug-in may call this from its audio thread.
AAX_Result RecordingController::SetSignalLatency(int32_t samples) {
    std::lock_guard<std::mutex> lock(mutex_);
    latencies_.push_back(samples);
    return AAX_SUCCESS;
}

AAX_Result RecordingController::PostSetValueRequest(AAX_CParamID identifier, double normalizedValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A null identifier is stored as "(null)", because building a std::string from a null pointer
    // is undefined.
    posted_.push_back({identifier ? identifier : "(null)", normalizedValue});
    return AAX_SUCCESS;
}

// Returns a copy taken under the lock, so the caller can inspect it while the plug-in keeps
// posting.
std::vector<PostedValue> RecordingController::posted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_;
}

void RecordingController::clearPosted() {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.clear();
}

std::vector<int32_t> RecordingController::latencies() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return latencies_;
}

// Only the number of requests is kept; the size asked for is dropped.
AAX_Result RecordingViewContainer::SetViewSize(const AAX_Point&) {
    ++sizeRequests;
    return AAX_SUCCESS;
}

class HostedInstance::MidiInput final : public AAX_IMIDINode {
public:
    // Points the stream at the packets that process stored last; an empty list gives a null buffer
    // of size 0. The pointer stays valid until process assigns packets again.
    AAX_CMidiStream* GetNodeBuffer() override {
        stream.mBufferSize = uint32_t(packets.size());
        stream.mBuffer = packets.empty() ? nullptr : packets.data();
        return &stream;
    }
    std::vector<AAX_CMidiPacket> packets;
    AAX_CMidiStream stream{};
};

namespace {
// Reads a stem format from the property map given with the processing procedure; with no map or no
// such property the answer is AAX_eStemFormat_None, whose channel count then sets the instance's
// channels.
AAX_EStemFormat stemOf(const RecordingComponentDescriptor& c, AAX_EProperty property) {
    const RecordingPropertyMap* map = c.processProperties;
    const auto value = map ? map->get(property) : std::nullopt;
    return value ? AAX_EStemFormat(*value) : AAX_eStemFormat_None;
}
}  // namespace

// components.at throws std::out_of_range for a component number past the end; the stem formats
// come first because the controller is built from them.
HostedInstance::HostedInstance(const RecordingEffectDescriptor& effect, size_t component, AAX_CSampleRate rate)
    : component_(*effect.components.at(component)), effect_(effect), midi_(std::make_unique<MidiInput>()) {
    const AAX_EStemFormat in = stemOf(component_, AAX_eProperty_InputStemFormat);
    const AAX_EStemFormat out = stemOf(component_, AAX_eProperty_OutputStemFormat);
    inputs_ = AAX_StemFormatChannelCount(in);
    outputs_ = AAX_StemFormatChannelCount(out);
    controller_ = std::make_unique<RecordingController>(rate, in, out);

    // A missing or null parameters creation procedure, or one that returns null, makes
    // construction throw std::runtime_error.
    const auto proc = effect.procs.find(kAAX_ProcPtrID_Create_EffectParameters);
    if (proc == effect.procs.end() || !proc->second) throw std::runtime_error("no parameters creation procedure");
    parameters_.reset(reinterpret_cast<AAX_CEffectParametersCreateProc>(proc->second)());
    if (!parameters_) throw std::runtime_error("the creation procedure made no parameters object");
    // Initialize runs before ResetFieldData, so the parameters object already has its controller
    // when its private data is set up.
    parameters_->Initialize(controller_.get());

    for (const PrivateData& d : component_.privateData) {
        // Blocks are vectors of uint64_t, so the byte size is rounded up to whole 8-byte words: a
        // size of 20 gives (20 + 7) / 8 = 3 words, 24 bytes. A negative size gives an empty block.
        privateData_.emplace_back((size_t(d.size < 0 ? 0 : d.size) + 7) / 8);
        parameters_->ResetFieldData(d.field, privateData_.back().data(), uint32_t(d.size));
    }
}

// The GUI object was initialised with a pointer to the parameters object, so it is released while
// that object still exists.
HostedInstance::~HostedInstance() {
    gui_.reset();
    destroyParameters();
}

// Uninitialize runs before deletion; a second call, or the destructor after an explicit call,
// returns at once because parameters_ is then null.
void HostedInstance::destroyParameters() {
    if (!parameters_) return;
    parameters_->Uninitialize();
    parameters_.reset();
}

void HostedInstance::process(const std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out,
                             const std::vector<AAX_CMidiPacket>& midi) {
    if (!component_.processProc) throw std::runtime_error("no processing procedure");
    // The frame count comes from the first input channel, and no input channels means 0 frames.
    // Missing channels stay silent and extra ones are ignored: with inputs_ 2 and one 64-sample
    // channel given, the second channel is 64 zeros.
    const size_t frames = in.empty() ? 0 : in[0].size();
    std::vector<std::vector<float>> input(size_t(inputs_), std::vector<float>(frames, 0.0f));
    for (size_t c = 0; c < input.size() && c < in.size(); ++c) input[c].assign(in[c].begin(), in[c].end());
    // out is replaced with outputs_ channels of frames zeros, whatever the caller passed in.
    out.assign(size_t(outputs_), std::vector<float>(frames, 0.0f));
    std::vector<float*> inPointers, outPointers;
    for (auto& c : input) inPointers.push_back(c.data());
    for (auto& c : out) outPointers.push_back(c.data());
    int32_t length = int32_t(frames);
    midi_->packets = midi;

    // The context is an array of pointers indexed by field number, sized to the highest field
    // index + 1; fields the component did not add stay null.
    std::vector<void*> fields(size_t(component_.fieldCount()), nullptr);
    std::vector<int32_t> packets(component_.dataInPorts.size(), 0);
    if (component_.audioIn) fields[size_t(*component_.audioIn)] = inPointers.data();
    if (component_.audioOut) fields[size_t(*component_.audioOut)] = outPointers.data();
    if (component_.bufferLength) fields[size_t(*component_.bufferLength)] = &length;
    // Each data-in port gets the parameters object's current packet value, read now and stored in
    // a slot that outlives the procedure call.
    for (size_t p = 0; p < component_.dataInPorts.size(); ++p) {
        parameters_->GetPacketValue(component_.dataInPorts[p].field, &packets[p]);
        fields[size_t(component_.dataInPorts[p].field)] = &packets[p];
    }
    // Every MIDI node field points to the one MidiInput, so all nodes see the same packets.
    for (const aax_testing::MidiNode& node : component_.midiNodes)
        fields[size_t(node.field)] = static_cast<AAX_IMIDINode*>(midi_.get());
    for (size_t d = 0; d < component_.privateData.size(); ++d)
        fields[size_t(component_.privateData[d].field)] = privateData_[d].data();

    // The procedure takes a range of instance contexts; here it is a range of one.
    void* const instances[1] = {fields.data()};
    component_.processProc(instances, instances + 1);
}

// The size is asked for first, then a buffer of that size is filled and trimmed to the bytes
// actually written. A failed call returns an empty vector, which cannot be told apart from an
// empty chunk.
std::vector<uint8_t> HostedInstance::saveChunk(AAX_CTypeID chunkID) {
    uint32_t size = 0;
    if (parameters_->GetChunkSize(chunkID, &size) != AAX_SUCCESS) return {};
    std::vector<uint8_t> data(size);
    uint32_t written = 0;
    if (parameters_->GetChunk(chunkID, data.data(), size, &written) != AAX_SUCCESS) return {};
    data.resize(written);
    return data;
}

AAX_Result HostedInstance::restoreChunk(AAX_CTypeID chunkID, const std::vector<uint8_t>& data) {
    return parameters_->SetChunk(chunkID, data.data(), uint32_t(data.size()));
}

// Calling this again creates the new GUI object before the old one is destroyed by reset.
// Initialize runs only when creation returned an object.
AAX_IEffectGUI* HostedInstance::createGui() {
    const auto proc = effect_.procs.find(kAAX_ProcPtrID_Create_EffectGUI);
    if (proc == effect_.procs.end() || !proc->second) return nullptr;
    gui_.reset(reinterpret_cast<AAX_CEffectGUICreateProc>(proc->second)());
    if (gui_) gui_->Initialize(controller_.get(), parameters_.get());
    return gui_.get();
}

}  // namespace tapestrine::aax_testing
