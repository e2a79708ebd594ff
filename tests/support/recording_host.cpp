// RecordingHost: see recording_host.h.
#include "tests/support/recording_host.h"

#include <cstring>
#include <utility>

namespace {
// The newest live host. dispatch carries no user data, so this is the only way it reaches a host.
RecordingHost* activeHost = nullptr;
}

// Keeps the outer host so the destructor can restore it; the stack stays right only when hosts end
// in the reverse order of their creation.
RecordingHost::RecordingHost() : previous_(activeHost) {
    answers_[audioMasterVersion] = 2400;
    activeHost = this;
}

RecordingHost::~RecordingHost() {
    activeHost = previous_;
}

void RecordingHost::setAnswer(VstInt32 opcode, VstIntPtr answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[opcode] = answer;
}

void RecordingHost::setCanDo(const std::string& text, VstIntPtr answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    canDo_[text] = answer;
}

void RecordingHost::setTimeInfo(const VstTimeInfo& info) {
    std::lock_guard<std::mutex> lock(mutex_);
    timeInfo_ = info;
    hasTimeInfo_ = true;
}

void RecordingHost::setText(VstInt32 opcode, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_[opcode] = text;
}

void RecordingHost::setOnCall(std::function<void(const HostCall&)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    onCall_ = std::move(hook);
}

// Returns a copy, so the caller can run it without holding the lock.
std::function<void(const HostCall&)> RecordingHost::onCall() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return onCall_;
}

std::vector<HostCall> RecordingHost::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<HostCall> RecordingHost::callsOf(VstInt32 opcode) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HostCall> matching;
    for (const HostCall& call : calls_)
        if (call.opcode == opcode) matching.push_back(call);
    return matching;
}

size_t RecordingHost::count(VstInt32 opcode) const {
    return callsOf(opcode).size();
}

void RecordingHost::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

VstIntPtr RecordingHost::dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
    // With no live host, a call is not recorded and answers 0.
    if (!activeHost) return 0;
    HostCall call{effect, opcode, index, value, ptr, opt, {}};
    // Only for CanDo is ptr read as text; for other opcodes it may be a buffer the host is meant
    // to fill.
    if (opcode == audioMasterCanDo && ptr) call.text = static_cast<const char*>(ptr);
    // The hook is copied under the lock and run outside it. A hook that calls into the plug-in,
    // which then calls dispatch again, would otherwise try to lock the same non-recursive mutex.
    std::function<void(const HostCall&)> hook;
    {
        std::lock_guard<std::mutex> lock(activeHost->mutex_);
        hook = activeHost->onCall_;
    }
    if (hook) hook(call);
    // The call is recorded only after the hook returns, so calls made from inside the hook are
    // recorded before the call that ran it.
    return activeHost->answer(call);
}

VstIntPtr RecordingHost::answer(const HostCall& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
    if (call.opcode == audioMasterCanDo) {
        auto it = canDo_.find(call.text);
        return it == canDo_.end() ? 0 : it->second;
    }
    // Points into this host's own copy, which stays valid until the next setTimeInfo or the host's
    // end.
    if (call.opcode == audioMasterGetTime) return hasTimeInfo_ ? reinterpret_cast<VstIntPtr>(&timeInfo_) : 0;
    auto text = texts_.find(call.opcode);
    // Copies the text with its NUL into the plug-in's buffer whenever a buffer is given, whatever
    // the answer turns out to be.
    if (text != texts_.end() && call.ptr) std::memcpy(call.ptr, text->second.c_str(), text->second.size() + 1);
    auto it = answers_.find(call.opcode);
    if (it != answers_.end()) return it->second;
    // An answer from setAnswer wins over a text's default of 1: with setText and setAnswer(opcode,
    // 0), the text is still copied but the call answers 0.
    return text != texts_.end() ? 1 : 0;
}
