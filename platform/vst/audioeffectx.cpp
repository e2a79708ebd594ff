// AudioEffectX: the version 2 opcodes and the plug-in's queries to its host.
//
// dispatcher runs on the host thread (effProcessEvents on the audio thread); the host queries run
// on their caller's thread. Pointers and indices from the host are checked before any virtual
// sees them; opcodes not handled here fall through to AudioEffect::dispatcher.
#include "platform/vst/audioeffectx.h"

#include "platform/vst/aeffeditor.h"

namespace {

// The host sends the key modifiers as a float; converting a NaN or a value outside a byte's
// range straight to a byte is undefined, so such a value counts as no modifier.
unsigned char keyModifier(float opt) {
    return opt >= 0.0f && opt <= 255.0f ? static_cast<unsigned char>(opt) : 0;
}

}  // namespace

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : AudioEffect(audioMaster, numPrograms, numParams) {}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    const bool paramIndexValid = isHostParameter(index);
    switch (opcode) {
        case effProcessEvents:
            return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
        case effCanBeAutomated:
            return paramIndexValid && canParameterBeAutomated(index) ? 1 : 0;
        case effString2Parameter:
            return paramIndexValid && text && string2parameter(index, text) ? 1 : 0;
        case effGetProgramNameIndexed:
            // The index is the effect's to check (its bank may hold more programs than numPrograms),
            // and so is the text: an index it does not know leaves the host's buffer untouched.
            if (!text) return 0;
            return getProgramNameIndexed(static_cast<VstInt32>(value), index, text) ? 1 : 0;
        case effGetParameterProperties:
            return paramIndexValid && ptr && getParameterProperties(index, static_cast<VstParameterProperties*>(ptr))
                       ? 1
                       : 0;
        case effGetInputProperties:
            return ptr && getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
        case effGetOutputProperties:
            return ptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;

        case effGetPlugCategory:
            return getPlugCategory();
        case effSetBypass:
            return setBypass(value != 0) ? 1 : 0;
        case effGetEffectName:
        case effGetVendorString:
        case effGetProductString: {
            if (!text) return 0;
            text[0] = 0;
            bool known = opcode == effGetEffectName     ? getEffectName(text)
                         : opcode == effGetVendorString ? getVendorString(text)
                                                        : getProductString(text);
            return known ? 1 : 0;
        }
        case effGetVendorVersion:
            return getVendorVersion();
        case effVendorSpecific:
            return vendorSpecific(index, value, ptr, opt);
        case effCanDo:
            return text ? canDo(text) : 0;
        case effGetTailSize:
            return getGetTailSize();
        case effGetVstVersion:
            return getVstVersion();

        case effEditKeyDown:
        case effEditKeyUp: {
            if (!editor) return 0;
            VstKeyCode key{index, static_cast<unsigned char>(value), keyModifier(opt)};
            return (opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key)) ? 1 : 0;
        }
        case effSetEditKnobMode:
            return editor && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;

        case effBeginSetProgram:
            return beginSetProgram() ? 1 : 0;
        case effEndSetProgram:
            return endSetProgram() ? 1 : 0;
        case effStartProcess:
            return startProcess();
        case effStopProcess:
            return stopProcess();
        case effSetProcessPrecision:
            return setProcessPrecision(static_cast<VstInt32>(value)) ? 1 : 0;

        // Speaker arrangements are not supported: the answer 0 tells the host so.
        case effSetSpeakerArrangement:
            return 0;

        default:
            return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

void AudioEffectX::resume() {
    char receiveMidi[] = "receiveVstMidiEvent";
    if (canDo(receiveMidi) == 1) wantEvents();
}

void AudioEffectX::isSynth(bool state) {
    if (state)
        cEffect.flags |= effFlagsIsSynth;
    else
        cEffect.flags &= ~effFlagsIsSynth;
}

void AudioEffectX::noTail(bool state) {
    if (state)
        cEffect.flags |= effFlagsNoSoundInStop;
    else
        cEffect.flags &= ~effFlagsNoSoundInStop;
}
