// AudioEffectX: the version 2 extensions of AudioEffect (events, identity, capabilities, host queries).
//
// Callers: the host through the dispatcher (host thread; processEvents on the audio thread) and the
// derived effect. The host queries (canHostDo, getTimeInfo, ...) call the host callback on the
// caller's thread and answer 0 / false / null when there is no host. Nothing here allocates.
#pragma once

#include "platform/vst/audioeffect.h"

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    // Handles the version 2 opcodes, then falls back to AudioEffect::dispatcher.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // Asks the host for MIDI (wantEvents) when this plug-in can receive it.
    void resume() override;

    // Audio thread: events for the next block. Returns 1 when handled.
    virtual VstInt32 processEvents(VstEvents* events) { return 0; }

    virtual bool canParameterBeAutomated(VstInt32 index) { return true; }
    virtual bool string2parameter(VstInt32 index, char* text) { return false; }
    // category as given by the host; the dispatcher only guarantees a non-null text.
    virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) { return false; }
    virtual bool getParameterProperties(VstInt32 index, VstParameterProperties* properties) { return false; }

    virtual bool getInputProperties(VstInt32 index, VstPinProperties* properties) { return false; }
    virtual bool getOutputProperties(VstInt32 index, VstPinProperties* properties) { return false; }

    // Identity.
    virtual bool getEffectName(char* name) { return false; }
    virtual bool getVendorString(char* text) { return false; }
    virtual bool getProductString(char* text) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    // 1 yes, -1 no, 0 don't know.
    virtual VstInt32 canDo(char* text) { return 0; }
    virtual VstPlugCategory getPlugCategory() { return kPlugCategUnknown; }
    virtual VstInt32 getGetTailSize() { return 0; }
    virtual VstInt32 getVstVersion() { return 2400; }
    virtual VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) { return 0; }

    // Processing state.
    virtual bool setBypass(bool onOff) { return false; }
    virtual bool setProcessPrecision(VstInt32 precision) { return false; }
    virtual VstInt32 startProcess() { return 0; }
    virtual VstInt32 stopProcess() { return 0; }
    virtual bool beginSetProgram() { return false; }
    virtual bool endSetProgram() { return false; }

    // Flags.
    virtual void isSynth(bool state = true);
    virtual void noTail(bool state = true);

    // Host queries (audioMaster...).
    virtual bool canHostDo(const char* text);  // any non-zero answer is yes
    virtual bool wantEvents(VstInt32 filter = 1);
    virtual VstTimeInfo* getTimeInfo(VstInt32 filter);
    virtual bool updateDisplay();
    virtual bool ioChanged();
    virtual bool sizeWindow(VstInt32 width, VstInt32 height);
    virtual VstInt32 getCurrentProcessLevel();
    virtual VstInt32 getAutomationState();
    virtual VstInt32 getInputLatency();
    virtual VstInt32 getOutputLatency();
    virtual bool getHostVendorString(char* text);   // text holds kVstMaxVendorStrLen + 1 bytes
    virtual bool getHostProductString(char* text);  // text holds kVstMaxProductStrLen + 1 bytes
    virtual VstInt32 getHostVendorVersion();
    virtual bool sendVstEventsToHost(VstEvents* events);
};
