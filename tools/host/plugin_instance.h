// One loaded VST 2.4 plug-in, seen from the host: load, open, configure, query, process, close.
//
// Callers: the offline host tapestrine-render, the tests and the benchmarks, all on one thread (this
// host has no separate audio thread). load() and the query/chunk calls allocate; process() does not.
// Everything the plug-in hands back (counts, texts, chunk sizes) is checked here, so callers can
// trust what they get: texts are NUL-terminated and bounded, counts are within sane limits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/library.h"
#include "platform/vst/aeffect.h"
#include "tools/host/host_context.h"

namespace tapestrine::host {

// Upper bound for the channel and parameter counts a plug-in may claim before the host refuses it.
constexpr int32_t kMaxChannels = 64;
constexpr int32_t kMaxParams = 100000;
constexpr int32_t kMaxPrograms = 100000;

struct PluginInfo {
    std::string name;
    std::string vendor;
    std::string product;
    int32_t vendorVersion = 0;
    int32_t vstVersion = 0;
    int32_t numParams = 0;
    int32_t numPrograms = 0;
    int32_t numInputs = 0;
    int32_t numOutputs = 0;
    int32_t uniqueID = 0;
    int32_t version = 0;
    int32_t flags = 0;
    int32_t category = 0;
    int32_t initialDelay = 0;
    std::string entryName;  // "VSTPluginMain" or "main"
};

class PluginInstance {
public:
    // Loads the library at path, calls its entry point with hostCallback, checks the AEffect and
    // sends effOpen, the context's sample rate and block size, then resumes (effMainsChanged 1).
    // nullptr on any failure, with the reason in error. host must outlive the instance.
    static std::unique_ptr<PluginInstance> load(const std::string& path, HostContext& host, std::string& error);

    // Suspends, sends effClose and unloads the library.
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    AEffect* effect() const { return effect_; }
    const PluginInfo& info() const { return info_; }
    int32_t numInputs() const { return info_.numInputs; }
    int32_t numOutputs() const { return info_.numOutputs; }
    int32_t numParams() const { return info_.numParams; }
    int32_t numPrograms() const { return info_.numPrograms; }

    // Sample rate and block size take effect while suspended; these suspend and resume around them.
    void setSampleRate(double rate);
    void setBlockSize(int32_t frames);
    void suspend();
    void resume();
    void startProcess();
    void stopProcess();

    // Parameters. Out-of-range indices give empty texts and 0, and are ignored when set.
    std::string paramName(int32_t index) const;
    std::string paramLabel(int32_t index) const;
    std::string paramDisplay(int32_t index) const;
    float getParam(int32_t index) const;
    void setParam(int32_t index, float value);
    // Index of the parameter called name (exact match first, then ignoring ASCII case), or of the
    // decimal index given as text; -1 when neither names a parameter.
    int32_t findParam(std::string_view nameOrIndex) const;

    // Programs. setProgram returns false for an index outside 0..numPrograms-1.
    bool setProgram(int32_t program);
    int32_t program() const;
    std::string programName() const;

    // Chunks: the bank (isProgram false) or the current program. getChunk returns false when the
    // plug-in keeps no chunks or hands back nothing; setChunk when it keeps no chunks. The plug-in's
    // answer to effSetChunk is not consulted: plug-ins differ in what they return there.
    bool getChunk(bool isProgram, std::vector<uint8_t>& out) const;
    bool setChunk(bool isProgram, const std::vector<uint8_t>& data);

    // processReplacing with numInputs()/numOutputs() channel pointers. No allocation.
    void process(float** inputs, float** outputs, int32_t frames) noexcept;
    // effProcessEvents with a list for the next block. No allocation.
    void sendEvents(VstEvents* events) noexcept;

private:
    PluginInstance(HostContext& host, os::Library library, AEffect* effect, const char* entryName);
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) const;
    std::string text(VstInt32 opcode, VstInt32 index) const;
    void readInfo(const char* entryName);

    HostContext& host_;
    os::Library library_;
    AEffect* effect_ = nullptr;
    PluginInfo info_;
    bool resumed_ = false;
    bool processing_ = false;
};

}  // namespace tapestrine::host
