// The shared switch of our hosts' audioMaster answers. See host_answers.h.
#include "platform/vst/host_answers.h"

#include <cstring>

namespace tapestrine::vst {
namespace {

// Copies text into the plug-in's buffer, which the interface fixes at capacity bytes: at most
// capacity - 1 characters and the NUL, nothing past them.
void copyHostText(void* ptr, const char* text, std::size_t capacity) noexcept {
    if (ptr == nullptr || text == nullptr || capacity == 0) return;
    std::size_t n = std::strlen(text);
    if (n > capacity - 1) n = capacity - 1;
    auto* out = static_cast<char*>(ptr);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

VstIntPtr HostAnswers::canDo(const char* text) const noexcept {
    if (text == nullptr) return 0;
    // strcmp stops at the first difference, so it reads at most a row's length + 1 bytes of text.
    for (std::size_t i = 0; i < identity_.canDoCount; ++i)
        if (std::strcmp(identity_.canDoRows[i].text, text) == 0) return identity_.canDoRows[i].answer;
    return identity_.canDoUnknown;
}

VstIntPtr HostAnswers::otherOpcode(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) noexcept {
    return 0;
}

VstIntPtr HostAnswers::handle(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                              float opt) noexcept {
    switch (opcode) {
        case audioMasterAutomate:
            return automate(effect, index, opt);
        case audioMasterUpdateDisplay:
            return updateDisplay(effect);
        case audioMasterVersion:
            return identity_.version;
        case audioMasterCurrentId:
            return currentId(effect);
        case audioMasterGetTime:
            return reinterpret_cast<VstIntPtr>(hostTimeInfo(effect));
        case audioMasterGetSampleRate:
            return static_cast<VstIntPtr>(hostSampleRate(effect));
        case audioMasterGetBlockSize:
            return hostBlockSize(effect);
        case audioMasterGetVendorString:
            copyHostText(ptr, identity_.vendor, kVstMaxVendorStrLen);
            return identity_.textAnswer;
        case audioMasterGetProductString:
            copyHostText(ptr, identity_.product, kVstMaxProductStrLen);
            return identity_.textAnswer;
        case audioMasterCanDo:
            return canDo(static_cast<const char*>(ptr));
        default:
            return otherOpcode(effect, opcode, index, value, ptr, opt);
    }
}

}  // namespace tapestrine::vst
