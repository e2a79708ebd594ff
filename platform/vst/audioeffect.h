// AudioEffect: the base of a VST plug-in object, bound to one AEffect that the host sees.
//
// Callers: the host through the AEffect function pointers (dispatcher and setParameter /
// getParameter on the host thread, processReplacing / processDoubleReplacing on the audio thread),
// and the derived effect itself. The static trampolines catch every exception, so none crosses the
// C boundary. The constructor and destructor run on the host thread; nothing else here allocates.
#pragma once

#include "platform/vst/aeffect.h"

class AEffEditor;

class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    // Deletes the editor, if any.
    virtual ~AudioEffect();

    // Host thread. Handles the version 1 opcodes; effClose closes and deletes this object.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}

    // Programs (index checked against numPrograms by the dispatcher).
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgramName(char* name) {}
    virtual void getProgramName(char* name) { *name = 0; }

    // Parameter texts (index checked against numParams by the dispatcher, buffer never null).
    virtual void getParameterLabel(VstInt32 index, char* label) { *label = 0; }
    virtual void getParameterDisplay(VstInt32 index, char* text) { *text = 0; }
    virtual void getParameterName(VstInt32 index, char* text) { *text = 0; }

    // Chunks: isPreset false = bank, true = one program. getChunk returns the byte size.
    virtual VstInt32 getChunk(void** data, bool isPreset = false) { return 0; }
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) { return 0; }

    virtual void setParameter(VstInt32 index, float value) {}
    virtual float getParameter(VstInt32 index) { return 0.0f; }
    // setParameter, then tells the host (audioMasterAutomate) with the same index and value when
    // the index is a host parameter.
    virtual void setParameterAutomated(VstInt32 index, float value);

    virtual void setSampleRate(float newSampleRate) { sampleRate = newSampleRate; }
    virtual void setBlockSize(VstInt32 newBlockSize) { blockSize = newBlockSize; }
    virtual void suspend() {}
    virtual void resume() {}

    // Audio thread; must not allocate.
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    // Default: writes silence to the outputs.
    virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames);

    // Takes ownership of the editor; sets effFlagsHasEditor when non-null, clears it otherwise.
    virtual void setEditor(AEffEditor* newEditor);
    virtual AEffEditor* getEditor() { return editor; }

    virtual void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    virtual void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    virtual void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    virtual void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
    virtual void canProcessReplacing(bool state = true);
    virtual void canDoubleReplacing(bool state = true);
    virtual void programsAreChunks(bool state = true);

    virtual AEffect* getAeffect() { return &cEffect; }
    virtual float getSampleRate() { return sampleRate; }
    virtual VstInt32 getBlockSize() { return blockSize; }

    // Host queries; 0 without a host. beginEdit and endEdit send nothing, and answer false, for an
    // index that is no host parameter.
    virtual VstInt32 getMasterVersion();
    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);

    // Text helpers, bounded by maxLen (the buffer holds maxLen + 1 bytes including the NUL).
    static void float2string(float value, char* text, VstInt32 maxLen);
    static void dB2string(float value, char* text, VstInt32 maxLen);
    static void int2string(VstInt32 value, char* text, VstInt32 maxLen);

    // The object behind an AEffect of ours, or null for a null or foreign AEffect.
    static AudioEffect* fromAeffect(AEffect* effect) {
        if (!effect || effect->magic != kEffectMagic) return nullptr;
        return static_cast<AudioEffect*>(effect->object);
    }

protected:
    // Whether index is one of the numParams parameters the host knows (0..numParams - 1). Every
    // other index (an effect's private commands) stays inside the effect: the host indexes its own
    // table by the indices it is sent.
    bool isHostParameter(VstInt32 index) const { return index >= 0 && index < numParams; }

    // Trampolines installed in cEffect; each catches everything and checks the effect pointer.
    static VstIntPtr dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                         float opt);
    static void setParameterClass(AEffect* e, VstInt32 index, float value);
    static float getParameterClass(AEffect* e, VstInt32 index);
    static void processClass(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames);
    static void processClassReplacing(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames);
    static void processClassDoubleReplacing(AEffect* e, double** inputs, double** outputs, VstInt32 sampleFrames);

    float sampleRate = 44100.0f;
    AEffEditor* editor = nullptr;
    audioMasterCallback audioMaster = nullptr;
    VstInt32 numPrograms = 0;
    VstInt32 numParams = 0;
    VstInt32 curProgram = 0;
    VstInt32 blockSize = 1024;
    AEffect cEffect{};
};
