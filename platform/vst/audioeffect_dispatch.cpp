// AudioEffect::dispatcher: the version 1 opcodes, each mapped to one virtual.
//
// Called on the host thread (through dispatchEffectClass, which catches exceptions). What the host
// passes is checked here: a null buffer or an index outside the program / parameter range is
// answered with 0 and reaches no virtual. Text buffers are emptied first, so an override that
// writes nothing, or an index outside the parameters, still leaves a terminated empty text and
// never the stale bytes of the host's buffer. Within the parameters the display buffer alone is
// handed over as it is.
#include "platform/vst/aeffeditor.h"
#include "platform/vst/audioeffect.h"

#include <cstdint>

namespace {

bool inRange(VstIntPtr value, VstInt32 count) {
    return value >= 0 && value < count;
}

}  // namespace

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effOpen:
            open();
            return 0;
        case effClose:
            // The host forgets the instance after this call, so it is deleted even when close fails.
            // Nothing of this object may be touched after the delete.
            try {
                close();
            } catch (...) {}
            delete this;
            return 1;

        case effSetProgram:
            if (inRange(value, numPrograms)) setProgram(static_cast<VstInt32>(value));
            return 0;
        case effGetProgram:
            return getProgram();
        case effSetProgramName:
            if (text) setProgramName(text);
            return 0;
        case effGetProgramName:
            if (!text) return 0;
            text[0] = 0;
            getProgramName(text);
            return 0;

        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName:
            if (!text) return 0;
            if (!inRange(index, numParams)) {
                text[0] = 0;
                return 0;
            }
            // A display buffer reaches the effect as the caller filled it: a caller may pass a
            // value to format in it. The display operation always writes a text.
            if (opcode != effGetParamDisplay) text[0] = 0;
            if (opcode == effGetParamLabel)
                getParameterLabel(index, text);
            else if (opcode == effGetParamDisplay)
                getParameterDisplay(index, text);
            else
                getParameterName(index, text);
            return 0;

        case effSetSampleRate:
            setSampleRate(opt);
            return 0;
        case effSetBlockSize:
            if (value < 0 || value > INT32_MAX) return 0;
            setBlockSize(static_cast<VstInt32>(value));
            return 0;
        case effMainsChanged:
            if (value)
                resume();
            else
                suspend();
            return 0;

        case effEditGetRect:
            if (!editor || !ptr) return 0;
            *static_cast<ERect**>(ptr) = nullptr;
            return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        case effEditOpen:
            return editor && editor->open(ptr) ? 1 : 0;
        case effEditClose:
            if (editor) editor->close();
            return 0;
        case effEditIdle:
            if (editor) editor->idle();
            return 0;

        case effGetChunk:
            if (!ptr) return 0;
            *static_cast<void**>(ptr) = nullptr;
            return getChunk(static_cast<void**>(ptr), index != 0);
        case effSetChunk:
            // A missing or impossible blob is refused the way the effect refuses a bad one.
            if (!ptr || value <= 0 || value > INT32_MAX) return -1;
            return setChunk(ptr, static_cast<VstInt32>(value), index != 0);

        default:
            return 0;
    }
}
