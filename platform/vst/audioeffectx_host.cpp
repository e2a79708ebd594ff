// AudioEffectX: the plug-in's queries and notices to its host (audioMaster opcodes).
//
// Called on the caller's thread (getTimeInfo on the audio thread, the others on the host or GUI
// thread). Each one is a single host call; without a host the answer is 0 / false / null.
// Texts from the host are read into a bounded local buffer and always terminated.
#include "platform/vst/audioeffectx.h"

#include <cstring>

namespace {

// The host writes up to its own idea of the length; give it generous room, then copy what fits.
bool readHostText(audioMasterCallback master, AEffect* effect, VstInt32 opcode, char* text, size_t capacity) {
    if (!text) return false;
    text[0] = 0;
    if (!master) return false;
    char buffer[256] = {};
    if (!master(effect, opcode, 0, 0, buffer, 0.0f)) return false;
    buffer[sizeof(buffer) - 1] = 0;
    std::strncpy(text, buffer, capacity - 1);
    text[capacity - 1] = 0;
    return true;
}

}  // namespace

bool AudioEffectX::canHostDo(const char* text) {
    if (!audioMaster || !text) return false;
    return audioMaster(&cEffect, audioMasterCanDo, 0, 0, const_cast<char*>(text), 0.0f) != 0;
}

bool AudioEffectX::wantEvents(VstInt32 filter) {
    return audioMaster && audioMaster(&cEffect, audioMasterWantMidi, 0, filter, nullptr, 0.0f) != 0;
}

VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter) {
    if (!audioMaster) return nullptr;
    return reinterpret_cast<VstTimeInfo*>(audioMaster(&cEffect, audioMasterGetTime, 0, filter, nullptr, 0.0f));
}

bool AudioEffectX::updateDisplay() {
    return audioMaster && audioMaster(&cEffect, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f) != 0;
}

bool AudioEffectX::ioChanged() {
    return audioMaster && audioMaster(&cEffect, audioMasterIOChanged, 0, 0, nullptr, 0.0f) != 0;
}

bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height) {
    return audioMaster && audioMaster(&cEffect, audioMasterSizeWindow, width, height, nullptr, 0.0f) != 0;
}

static VstInt32 askHost(audioMasterCallback master, AEffect* effect, VstInt32 opcode) {
    return master ? static_cast<VstInt32>(master(effect, opcode, 0, 0, nullptr, 0.0f)) : 0;
}

VstInt32 AudioEffectX::getCurrentProcessLevel() {
    return askHost(audioMaster, &cEffect, audioMasterGetCurrentProcessLevel);
}
VstInt32 AudioEffectX::getAutomationState() {
    return askHost(audioMaster, &cEffect, audioMasterGetAutomationState);
}
VstInt32 AudioEffectX::getInputLatency() {
    return askHost(audioMaster, &cEffect, audioMasterGetInputLatency);
}
VstInt32 AudioEffectX::getOutputLatency() {
    return askHost(audioMaster, &cEffect, audioMasterGetOutputLatency);
}
VstInt32 AudioEffectX::getHostVendorVersion() {
    return askHost(audioMaster, &cEffect, audioMasterGetVendorVersion);
}

bool AudioEffectX::getHostVendorString(char* text) {
    return readHostText(audioMaster, &cEffect, audioMasterGetVendorString, text, kVstMaxVendorStrLen + 1);
}

bool AudioEffectX::getHostProductString(char* text) {
    return readHostText(audioMaster, &cEffect, audioMasterGetProductString, text, kVstMaxProductStrLen + 1);
}

bool AudioEffectX::sendVstEventsToHost(VstEvents* events) {
    return audioMaster && events && audioMaster(&cEffect, audioMasterProcessEvents, 0, 0, events, 0.0f) == 1;
}
