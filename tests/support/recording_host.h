// RecordingHost: a host callback for tests that records every call a plug-in makes to its host
// and answers with values the test sets.
//
// The callback is a plain C function without user data, so it reaches the RecordingHost that was
// constructed last and is still alive (hosts nest like a stack). Recording is guarded by a mutex,
// so a test may call in from an audio thread it starts itself. Test code only; it allocates.
#pragma once

#include "platform/vst/aeffect.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct HostCall {
    AEffect* effect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    void* ptr;
    float opt;
    std::string text;  // ptr read as a text for audioMasterCanDo, empty otherwise
};

class RecordingHost {
public:
    RecordingHost();
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    // The function to hand to a plug-in as its audioMasterCallback.
    audioMasterCallback callback() const { return &RecordingHost::dispatch; }

    // Answer for an opcode (default 0; audioMasterVersion answers 2400).
    void setAnswer(VstInt32 opcode, VstIntPtr answer);
    // Answer for audioMasterCanDo with exactly this text (default 0).
    void setCanDo(const std::string& text, VstIntPtr answer);
    // audioMasterGetTime answers a pointer to a copy of this; without it, null.
    void setTimeInfo(const VstTimeInfo& info);
    // Text copied into ptr (with its NUL) for opcodes such as audioMasterGetVendorString;
    // the call then answers 1 unless setAnswer gave another answer.
    void setText(VstInt32 opcode, const std::string& text);

    // Runs for every call, on the calling thread, before it is answered (outside the recording's
    // mutex, so it may call back into the plug-in). Set it before the plug-in calls in.
    void setOnCall(std::function<void(const HostCall&)> hook);
    std::function<void(const HostCall&)> onCall() const;

    std::vector<HostCall> calls() const;
    std::vector<HostCall> callsOf(VstInt32 opcode) const;
    size_t count(VstInt32 opcode) const;
    void clear();

private:
    static VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr answer(const HostCall& call);

    mutable std::mutex mutex_;
    std::vector<HostCall> calls_;
    std::map<VstInt32, VstIntPtr> answers_;
    std::map<std::string, VstIntPtr> canDo_;
    std::map<VstInt32, std::string> texts_;
    VstTimeInfo timeInfo_{};
    bool hasTimeInfo_ = false;
    std::function<void(const HostCall&)> onCall_;
    RecordingHost* previous_ = nullptr;
};
