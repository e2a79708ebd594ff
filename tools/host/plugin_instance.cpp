// Host-side wrapper around one plug-in. See plugin_instance.h.
#include "tools/host/plugin_instance.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace tapestrine::host {
namespace {

// Plug-ins are known to write past the nominal 8/24/32/64-byte limits; give them room and
// terminate whatever they leave.
constexpr size_t kTextBuffer = 256;

// A chunk larger than this is taken as a plug-in fault rather than state.
constexpr VstIntPtr kMaxChunkBytes = VstIntPtr{256} * 1024 * 1024;

using EntryProc = AEffect* (*)(audioMasterCallback);

// Compares byte by byte after lowering each through std::tolower; the cast to unsigned char keeps
// bytes above 127 from reaching tolower as negative values. Texts of different lengths never
// match, so "Gain" and "gain " differ.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// error is assigned only on a failure path; on success it keeps whatever the caller put there. A
// returned instance has already been opened, configured and resumed by its constructor.
std::unique_ptr<PluginInstance> PluginInstance::load(const std::string& path, HostContext& host, std::string& error) {
    os::Library library;
    if (!library.load(path)) {
        error = "cannot load '" + path + "': " + library.error();
        return nullptr;
    }
    const char* entryName = nullptr;
    // findVstEntry also reports, through entryName, which symbol it found; that name ends up in
    // PluginInfo::entryName.
    auto entry = reinterpret_cast<EntryProc>(findVstEntry(library, &entryName));
    if (entry == nullptr) {
        error = "'" + path + "' exports neither VSTPluginMain nor main";
        return nullptr;
    }
    AEffect* effect = nullptr;
    {
        // The braces limit the ConstructionScope to the entry call alone; it is destroyed before
        // any check of the returned effect.
        ConstructionScope scope(host);
        effect = entry(hostCallback);
    }
    if (effect == nullptr) {
        error = "'" + path + "': the entry point returned no effect";
        return nullptr;
    }
    // The magic is checked before any other field is read, so a pointer to something that is not
    // an AEffect is refused before its function pointers are used.
    if (effect->magic != kEffectMagic) {
        error = "'" + path + "': the effect has a wrong magic number";
        return nullptr;
    }
    if (effect->dispatcher == nullptr || effect->processReplacing == nullptr) {
        error = "'" + path + "': the effect has no dispatcher or no processReplacing";
        return nullptr;
    }
    // Each count must lie in 0..its limit; e.g. numOutputs 65 with kMaxChannels 64 is refused. The
    // dispatcher was checked just above, so effClose can be sent here.
    if (effect->numInputs < 0 || effect->numInputs > kMaxChannels || effect->numOutputs < 0 ||
        effect->numOutputs > kMaxChannels || effect->numParams < 0 || effect->numParams > kMaxParams ||
        effect->numPrograms < 0 || effect->numPrograms > kMaxPrograms) {
        error = "'" + path + "': the effect claims implausible channel, parameter or program counts";
        effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        return nullptr;
    }
    // The host goes into the effect's user field before the constructor sends its first opcode.
    effect->user = &host;
    return std::unique_ptr<PluginInstance>(new PluginInstance(host, std::move(library), effect, entryName));
}

// Opcodes go out in the order open, sample rate, block size; then the info is read and the effect
// resumed, so the plug-in has its configuration before effMainsChanged 1.
PluginInstance::PluginInstance(HostContext& host, os::Library library, AEffect* effect, const char* entryName)
    : host_(host), library_(std::move(library)), effect_(effect) {
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(host_.transport.sampleRate));
    dispatch(effSetBlockSize, 0, host_.transport.blockSize);
    // Counts may change in effOpen for some plug-ins; read them afterwards.
    readInfo(entryName);
    resume();
}

// stopProcess and suspend each return early when their flag is already clear, so this sequence
// works from any state. library_ is a member and is destroyed only after this body ends, so
// effClose is dispatched before it.
PluginInstance::~PluginInstance() {
    stopProcess();
    suspend();
    dispatch(effClose);
    effect_ = nullptr;
}

// Every opcode goes through here with the effect itself as first argument; the defaults let most
// callers pass only the opcode.
VstIntPtr PluginInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) const {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string PluginInstance::text(VstInt32 opcode, VstInt32 index) const {
    // The zeroed buffer makes a plug-in that writes nothing yield an empty string; forcing the
    // last byte to NUL caps the result at 255 characters even when all 256 bytes are filled.
    char buffer[kTextBuffer] = {};
    dispatch(opcode, index, 0, buffer);
    buffer[kTextBuffer - 1] = '\0';
    return std::string(buffer);
}

void PluginInstance::readInfo(const char* entryName) {
    // Counts were range-checked in load, but effOpen may change them; clamping keeps info_ inside
    // the limits, e.g. numParams 150000 becomes 100000 and -2 becomes 0.
    auto clampCount = [](VstInt32 n, VstInt32 max) { return n < 0 ? 0 : (n > max ? max : n); };
    info_.name = text(effGetEffectName, 0);
    info_.vendor = text(effGetVendorString, 0);
    info_.product = text(effGetProductString, 0);
    // These answers are kept as the plug-in returns them, narrowed to 32 bits.
    info_.vendorVersion = static_cast<int32_t>(dispatch(effGetVendorVersion));
    info_.vstVersion = static_cast<int32_t>(dispatch(effGetVstVersion));
    info_.category = static_cast<int32_t>(dispatch(effGetPlugCategory));
    info_.numParams = clampCount(effect_->numParams, kMaxParams);
    info_.numPrograms = clampCount(effect_->numPrograms, kMaxPrograms);
    info_.numInputs = clampCount(effect_->numInputs, kMaxChannels);
    info_.numOutputs = clampCount(effect_->numOutputs, kMaxChannels);
    info_.uniqueID = effect_->uniqueID;
    info_.version = effect_->version;
    info_.flags = effect_->flags;
    info_.initialDelay = effect_->initialDelay;
    // A null entryName gives an empty string instead of constructing std::string from null.
    info_.entryName = entryName != nullptr ? entryName : "";
}

// The rate is stored in the host transport as well as sent, so context and plug-in agree. suspend
// also stops processing, and only the resumed state is restored: a processing instance comes back
// resumed but not processing.
void PluginInstance::setSampleRate(double rate) {
    const bool wasResumed = resumed_;
    suspend();
    host_.transport.sampleRate = rate;
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
    if (wasResumed) resume();
}

// Same pattern as setSampleRate: called while processing, it leaves resumed_ true and processing_
// false, so startProcess has to be called again before processing resumes.
void PluginInstance::setBlockSize(int32_t frames) {
    const bool wasResumed = resumed_;
    suspend();
    host_.transport.blockSize = frames;
    dispatch(effSetBlockSize, 0, frames);
    if (wasResumed) resume();
}

// Processing is stopped before effMainsChanged 0, so this path never sends effStopProcess to a
// suspended plug-in.
void PluginInstance::suspend() {
    if (!resumed_) return;
    stopProcess();
    dispatch(effMainsChanged, 0, 0);
    resumed_ = false;
}

void PluginInstance::resume() {
    if (resumed_) return;
    dispatch(effMainsChanged, 0, 1);
    resumed_ = true;
}

// resume runs first, so effStartProcess always reaches a resumed plug-in; repeated calls do
// nothing until stopProcess clears the flag.
void PluginInstance::startProcess() {
    if (processing_) return;
    resume();
    dispatch(effStartProcess);
    processing_ = true;
}

void PluginInstance::stopProcess() {
    if (!processing_) return;
    dispatch(effStopProcess);
    processing_ = false;
}

// Bounds use info_.numParams, the clamped count, not the effect's live field.
std::string PluginInstance::paramName(int32_t index) const {
    return index >= 0 && index < info_.numParams ? text(effGetParamName, index) : std::string();
}

std::string PluginInstance::paramLabel(int32_t index) const {
    return index >= 0 && index < info_.numParams ? text(effGetParamLabel, index) : std::string();
}

std::string PluginInstance::paramDisplay(int32_t index) const {
    return index >= 0 && index < info_.numParams ? text(effGetParamDisplay, index) : std::string();
}

float PluginInstance::getParam(int32_t index) const {
    // A plug-in without getParameter reads as 0 at every index, the same as an out-of-range index.
    if (index < 0 || index >= info_.numParams || effect_->getParameter == nullptr) return 0.0f;
    return effect_->getParameter(effect_, index);
}

void PluginInstance::setParam(int32_t index, float value) {
    if (index < 0 || index >= info_.numParams || effect_->setParameter == nullptr) return;
    effect_->setParameter(effect_, index, value);
}

// Three passes in fixed order: exact name, then name ignoring case, then decimal index. A
// parameter named "3" at index 7 makes "3" give 7; with names "Gain" and "gain", "gain" gives the
// second through the exact pass. Each pass asks the plug-in for the names again.
int32_t PluginInstance::findParam(std::string_view nameOrIndex) const {
    for (int32_t i = 0; i < info_.numParams; ++i)
        if (paramName(i) == nameOrIndex) return i;
    for (int32_t i = 0; i < info_.numParams; ++i)
        if (equalsIgnoringCase(paramName(i), nameOrIndex)) return i;
    int32_t index = -1;
    const char* begin = nameOrIndex.data();
    const char* end = begin + nameOrIndex.size();
    // from_chars takes no '+' or leading spaces, and stop == end rejects trailing text: "4" gives
    // 4 when there are more than 4 parameters, while "4x", " 4" and "-1" all give -1.
    auto [stop, ec] = std::from_chars(begin, end, index);
    if (ec == std::errc() && stop == end && !nameOrIndex.empty() && index >= 0 && index < info_.numParams) return index;
    return -1;
}

bool PluginInstance::setProgram(int32_t program) {
    // The index is checked against the clamped program count; the three opcodes then bracket the
    // change as begin, set, end.
    if (program < 0 || program >= info_.numPrograms) return false;
    dispatch(effBeginSetProgram);
    dispatch(effSetProgram, 0, program);
    dispatch(effEndSetProgram);
    return true;
}

int32_t PluginInstance::program() const {
    // Returns the plug-in's answer narrowed to 32 bits, with no range check.
    return static_cast<int32_t>(dispatch(effGetProgram));
}

// Goes through text, so the name is bounded and NUL-terminated like the other texts.
std::string PluginInstance::programName() const {
    return text(effGetProgramName, 0);
}

// out is cleared first, so every false return leaves it empty. The pointer the plug-in writes into
// data is used only here, by copying size bytes into out; a size of 0, a negative one or one above
// 256 MiB gives false.
bool PluginInstance::getChunk(bool isProgram, std::vector<uint8_t>& out) const {
    out.clear();
    if ((info_.flags & effFlagsProgramChunks) == 0) return false;
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, isProgram ? 1 : 0, 0, &data);
    if (data == nullptr || size <= 0 || size > kMaxChunkBytes) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.assign(bytes, bytes + size);
    return true;
}

bool PluginInstance::setChunk(bool isProgram, const std::vector<uint8_t>& data) {
    // Refused only when the plug-in declares no chunk support or data is empty; the size travels
    // in value and the bytes in ptr.
    if ((info_.flags & effFlagsProgramChunks) == 0 || data.empty()) return false;
    // The plug-in takes a non-const pointer; hand it a copy so it cannot scribble on the caller's data.
    std::vector<uint8_t> copy(data);
    dispatch(effSetChunk, isProgram ? 1 : 0, static_cast<VstIntPtr>(copy.size()), copy.data());
    // true means the chunk was sent, whatever the plug-in answered.
    return true;
}

void PluginInstance::sendEvents(VstEvents* events) noexcept {
    // The host context's processing flag is raised only for the duration of the plug-in call.
    host_.setProcessing(true);
    dispatch(effProcessEvents, 0, 0, events);
    host_.setProcessing(false);
}

void PluginInstance::process(float** inputs, float** outputs, int32_t frames) noexcept {
    host_.setProcessing(true);
    // The pointer arrays must hold at least numInputs() and numOutputs() entries; Renderer
    // allocates at least one of each.
    effect_->processReplacing(effect_, inputs, outputs, frames);
    host_.setProcessing(false);
}

}  // namespace tapestrine::host
