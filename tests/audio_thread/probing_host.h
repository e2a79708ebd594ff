// A test host for the plug-in's calls on a host's audio thread: the built plug-in loaded and resumed as a
// host loads it, behind a callback that answers the host's time itself, on a record of each calling
// thread's own (threads that ask at once share nothing), and that can run a test's reads from inside
// that call during a block, as a host whose callback reads parameters and texts.
//
// Test-only. open() and the destructor allocate; process() and the callback allocate nothing and make
// no system call of their own, so they may run on a watched thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/configurations.h"
#include "parameters/parameter_index.h"
#include "platform/os/library.h"
#include "platform/vst/aeffect.h"
#include "tools/host/host_context.h"

namespace tapestrine::test {

constexpr double kProbingHostRate = 44100.0;

// The answer to the host's time on each thread of its own, so threads that ask at once share nothing,
// and where the thread's blocks have got to: in Time mode nothing follows the position.
inline thread_local VstTimeInfo tTime{};
inline thread_local double tSamplePosition = 0.0;

// On the audio thread, during a block: the test's reads, run from inside the plug-in's first call for
// the host's time (a host callback that reads parameters and texts).
struct TimeProbe {
    std::function<void()> reads;
    int runs = 0;
};
inline thread_local TimeProbe* tArmedProbe = nullptr;

// The test host's callback: the time answered here, on the calling thread's own record; any other call
// answered by the offline host.
inline VstIntPtr answerHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                            float opt) noexcept {
    if (opcode != audioMasterGetTime) return host::hostCallback(effect, opcode, index, value, ptr, opt);
    if (TimeProbe* probe = tArmedProbe) {
        // Once a block; the reads may ask the time themselves.
        tArmedProbe = nullptr;
        probe->reads();
        ++probe->runs;
    }
    const double seconds = tSamplePosition / kProbingHostRate;
    tTime = VstTimeInfo{};
    tTime.samplePos = tSamplePosition;
    tTime.sampleRate = kProbingHostRate;
    tTime.nanoSeconds = seconds * 1e9;
    tTime.tempo = 120.0;
    tTime.ppqPos = seconds * 2.0;
    tTime.barStartPos = double(int64_t(tTime.ppqPos / 4.0)) * 4.0;
    tTime.timeSigNumerator = 4;
    tTime.timeSigDenominator = 4;
    tTime.flags =
        kVstNanosValid | kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid | kVstTransportPlaying;
    return reinterpret_cast<VstIntPtr>(&tTime);
}

// The built plug-in loaded and resumed as a host does it, behind answerHost, in Time mode (delays in
// milliseconds, apart from the tempo and the note grid).
class LoadedPlugin {
public:
    static std::unique_ptr<LoadedPlugin> open(int32_t block, std::string& error) {
        std::unique_ptr<LoadedPlugin> p(new LoadedPlugin(block));
        if (!p->library_.load(bench::ourPluginPath())) {
            error = p->library_.error();
            return nullptr;
        }
        auto entry = reinterpret_cast<AEffect* (*)(audioMasterCallback)>(os::findVstEntry(p->library_));
        if (entry == nullptr) {
            error = "no VST entry point";
            return nullptr;
        }
        {
            host::ConstructionScope scope(p->context_);
            p->effect_ = entry(answerHost);
        }
        if (p->effect_ == nullptr) {
            error = "the entry point returned no effect";
            return nullptr;
        }
        AEffect* e = p->effect_;
        e->user = &p->context_;
        p->context_.transport.sampleRate = kProbingHostRate;
        p->context_.transport.blockSize = block;
        e->dispatcher(e, effOpen, 0, 0, nullptr, 0.0f);
        e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, float(kProbingHostRate));
        e->dispatcher(e, effSetBlockSize, 0, block, nullptr, 0.0f);
        e->setParameter(e, kTimeTempoSync, 0.0f);
        e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
        e->dispatcher(e, effStartProcess, 0, 0, nullptr, 0.0f);
        p->started_ = true;
        p->process(8);
        return p;
    }

    ~LoadedPlugin() {
        if (effect_ == nullptr) return;
        if (started_) {
            effect_->dispatcher(effect_, effStopProcess, 0, 0, nullptr, 0.0f);
            effect_->dispatcher(effect_, effMainsChanged, 0, 0, nullptr, 0.0f);
        }
        effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f);
    }
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    AEffect* effect() const noexcept { return effect_; }
    int32_t parameters() const noexcept { return effect_->numParams; }

    // Blocks on the calling thread, the host's time moving on after each. No allocation.
    void process(int blocks) noexcept {
        float* inputs[2] = {in_[0].data(), in_[1].data()};
        float* outputs[2] = {out_[0].data(), out_[1].data()};
        for (int b = 0; b < blocks; ++b) {
            effect_->processReplacing(effect_, inputs, outputs, block_);
            tSamplePosition += double(block_);
        }
    }

private:
    explicit LoadedPlugin(int32_t block) : block_(block) {
        for (auto& channel : in_) {
            channel.resize(size_t(block));
            for (size_t i = 0; i < channel.size(); ++i) channel[i] = 0.25f * float((i * 37) % 101) / 101.0f - 0.125f;
        }
        for (auto& channel : out_) channel.assign(size_t(block), 0.0f);
    }

    os::Library library_;  // first in, last out: the effect's code lives in it
    host::HostContext context_;
    AEffect* effect_ = nullptr;
    bool started_ = false;
    int32_t block_;
    std::vector<float> in_[2], out_[2];
};

}  // namespace tapestrine::test
