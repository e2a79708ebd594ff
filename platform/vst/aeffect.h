// Binary interface between a VST 2.4 host and a plug-in: types, structures, opcodes and flags.
//
// Our own declarations, written from the published facts of the interface (sizes, offsets and
// numbers); every layout is pinned by static_asserts for x86-64 and i686 below.
// Included by the base classes, the entry glue, the offline host and the tests. Plain data only:
// nothing here allocates or runs code.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#pragma pack(push, 8)
#endif

// Exactly 32 bits on both ABIs, as the first assert checks, so every integer field keeps one
// width.
typedef int32_t VstInt32;
// Pointer-sized, so the value argument and the return of both callback kinds can carry a pointer
// on either ABI.
typedef intptr_t VstIntPtr;

// Declared ahead because both callback types and every AEffect function pointer take an AEffect*.
struct AEffect;

// Host callback: plug-in -> host.
typedef VstIntPtr (*audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                         float opt);
// Function pointers of AEffect: host -> plug-in.
typedef VstIntPtr (*AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                           float opt);
// Both process forms take arrays of channel pointers, each channel sampleFrames samples long.
typedef void (*AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
typedef void (*AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames);
typedef void (*AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float parameter);
typedef float (*AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

// 'VstP' with the first character in the most significant byte.
constexpr VstInt32 kEffectMagic = 0x56737450;

// Field order and widths are the binary contract with the host; the asserts below pin every offset
// on both ABIs, so adding, removing or reordering a field stops the build instead of reaching a
// host.
struct AEffect {
    // Must equal kEffectMagic; AudioEffect::fromAeffect returns null for any struct without it.
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;  // deprecated accumulating form
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    // Holds VstAEffectFlags bits; AudioEffect sets and clears them one at a time.
    VstInt32 flags;
    // On x86-64 this starts at 64, after four padding bytes that follow flags at 56; on i686 it
    // follows directly at 40.
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;  // deprecated
    VstInt32 offQualities;   // deprecated
    float ioRatio;           // deprecated
    // AudioEffect stores this here and fromAeffect reads it back, which is how the static
    // trampolines reach the C++ object.
    void* object;            // the plug-in's own object
    void* user;              // free for the host
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Pads the struct out: 136 + 56 = 192 bytes on x86-64 and 88 + 56 = 144 on i686.
    char future[56];
};

// AEffect.flags
enum VstAEffectFlags : VstInt32 {
    // Each value is a single bit, so several combine in AEffect.flags; the bit positions are fixed
    // by the interface.
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Dispatcher opcodes (host -> plug-in).
enum AEffectOpcodes : VstInt32 {
    // The numbers are part of the binary interface; the gaps are numbers this header leaves
    // unnamed, so no value may be renumbered.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetProcessPrecision = 77,
};

// Host callback opcodes (plug-in -> host).
enum AudioMasterOpcodes : VstInt32 {
    // Sent as the opcode argument of audioMasterCallback; the numbers are fixed by the interface
    // just as the dispatcher's are.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Text lengths (characters, without the terminating NUL).
enum VstStringConstants : VstInt32 {
    kVstMaxProgNameLen = 24,  // the program name buffer holds 24 bytes including the NUL
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
};

// Answers to effGetPlugCategory.
enum VstPlugCategory : VstInt32 {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
};

// effSetProcessPrecision values.
enum VstProcessPrecision : VstInt32 {
    // Passed as the value of effSetProcessPrecision.
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1,
};

// Eight doubles then six 32-bit integers: 64 + 24 = 88 bytes with no padding on either ABI, so one
// size assert covers both.
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    // Holds VstTimeInfoFlags bits.
    VstInt32 flags;
};

enum VstTimeInfoFlags : VstInt32 {
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

enum VstEventTypes : VstInt32 {
    kVstMidiType = 1,
};

// The common header of an event; type tells which concrete layout the pointer leads to, and data
// pads every event to 32 bytes.
struct VstEvent {
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    char data[16];
};

// Shares its first four fields and its 32-byte size with VstEvent, so a VstEvent* whose type is
// kVstMidiType can be read as a VstMidiEvent.
struct VstMidiEvent {
    VstInt32 type;  // kVstMidiType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// The host allocates room for numEvents pointers; the array is declared with two.
struct VstEvents {
    // On x86-64 reserved starts at 8, after four padding bytes, and events at 16; on i686 they sit
    // at 4 and 8.
    VstInt32 numEvents;
    VstIntPtr reserved;
    // sizeof(VstEvents) therefore does not measure the block a host passes when numEvents exceeds
    // two.
    VstEvent* events[2];
};

// Editor rectangle in pixels.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

enum VstPinPropertiesFlags : VstInt32 {
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

// 64 + 4 + 4 + 8 + 48 = 128 bytes, checked by the last assert.
struct VstPinProperties {
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

// Key press passed with effEditKeyDown / effEditKeyUp (index, value, opt of the call).
struct VstKeyCode {
    VstInt32 character;
    unsigned char virt;
    unsigned char modifier;
};

// Known to the interface but not used by this plug-in; only pointers to it pass through.
struct VstParameterProperties;

#if defined(_WIN32)
#pragma pack(pop)
#endif

// Layout checks: a mismatch here means a host would read garbage.
#if INTPTR_MAX == INT64_MAX
#define TAPESTRINE_VST_ABI(off64, off32) (off64)
#else
// Any pointer width other than 64 bits takes the second column, the i686 offsets.
#define TAPESTRINE_VST_ABI(off64, off32) (off32)
#endif
static_assert(sizeof(VstInt32) == 4, "VstInt32");
static_assert(sizeof(VstIntPtr) == sizeof(void*), "VstIntPtr");
static_assert(sizeof(AEffect) == TAPESTRINE_VST_ABI(192, 144), "AEffect size");
static_assert(offsetof(AEffect, magic) == 0, "AEffect.magic");
// The gap after the 4-byte magic comes from pointer alignment: 8 on x86-64, 4 on i686.
static_assert(offsetof(AEffect, dispatcher) == TAPESTRINE_VST_ABI(8, 4), "AEffect.dispatcher");
static_assert(offsetof(AEffect, process) == TAPESTRINE_VST_ABI(16, 8), "AEffect.process");
static_assert(offsetof(AEffect, setParameter) == TAPESTRINE_VST_ABI(24, 12), "AEffect.setParameter");
static_assert(offsetof(AEffect, getParameter) == TAPESTRINE_VST_ABI(32, 16), "AEffect.getParameter");
static_assert(offsetof(AEffect, numPrograms) == TAPESTRINE_VST_ABI(40, 20), "AEffect.numPrograms");
static_assert(offsetof(AEffect, numParams) == TAPESTRINE_VST_ABI(44, 24), "AEffect.numParams");
static_assert(offsetof(AEffect, numInputs) == TAPESTRINE_VST_ABI(48, 28), "AEffect.numInputs");
static_assert(offsetof(AEffect, numOutputs) == TAPESTRINE_VST_ABI(52, 32), "AEffect.numOutputs");
static_assert(offsetof(AEffect, flags) == TAPESTRINE_VST_ABI(56, 36), "AEffect.flags");
// Here the columns differ by more than pointer size: x86-64 pads four bytes after flags before the
// next pointer-sized field.
static_assert(offsetof(AEffect, resvd1) == TAPESTRINE_VST_ABI(64, 40), "AEffect.resvd1");
static_assert(offsetof(AEffect, resvd2) == TAPESTRINE_VST_ABI(72, 44), "AEffect.resvd2");
static_assert(offsetof(AEffect, initialDelay) == TAPESTRINE_VST_ABI(80, 48), "AEffect.initialDelay");
static_assert(offsetof(AEffect, realQualities) == TAPESTRINE_VST_ABI(84, 52), "AEffect.realQualities");
static_assert(offsetof(AEffect, offQualities) == TAPESTRINE_VST_ABI(88, 56), "AEffect.offQualities");
static_assert(offsetof(AEffect, ioRatio) == TAPESTRINE_VST_ABI(92, 60), "AEffect.ioRatio");
static_assert(offsetof(AEffect, object) == TAPESTRINE_VST_ABI(96, 64), "AEffect.object");
static_assert(offsetof(AEffect, user) == TAPESTRINE_VST_ABI(104, 68), "AEffect.user");
static_assert(offsetof(AEffect, uniqueID) == TAPESTRINE_VST_ABI(112, 72), "AEffect.uniqueID");
static_assert(offsetof(AEffect, version) == TAPESTRINE_VST_ABI(116, 76), "AEffect.version");
static_assert(offsetof(AEffect, processReplacing) == TAPESTRINE_VST_ABI(120, 80), "AEffect.processReplacing");
static_assert(offsetof(AEffect, processDoubleReplacing) == TAPESTRINE_VST_ABI(128, 84),
              "AEffect.processDoubleReplacing");
static_assert(offsetof(AEffect, future) == TAPESTRINE_VST_ABI(136, 88), "AEffect.future");

static_assert(sizeof(VstTimeInfo) == 88, "VstTimeInfo size");
static_assert(offsetof(VstTimeInfo, samplePos) == 0, "VstTimeInfo.samplePos");
static_assert(offsetof(VstTimeInfo, sampleRate) == 8, "VstTimeInfo.sampleRate");
static_assert(offsetof(VstTimeInfo, nanoSeconds) == 16, "VstTimeInfo.nanoSeconds");
static_assert(offsetof(VstTimeInfo, ppqPos) == 24, "VstTimeInfo.ppqPos");
static_assert(offsetof(VstTimeInfo, tempo) == 32, "VstTimeInfo.tempo");
static_assert(offsetof(VstTimeInfo, barStartPos) == 40, "VstTimeInfo.barStartPos");
static_assert(offsetof(VstTimeInfo, cycleStartPos) == 48, "VstTimeInfo.cycleStartPos");
static_assert(offsetof(VstTimeInfo, cycleEndPos) == 56, "VstTimeInfo.cycleEndPos");
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64, "VstTimeInfo.timeSigNumerator");
static_assert(offsetof(VstTimeInfo, timeSigDenominator) == 68, "VstTimeInfo.timeSigDenominator");
static_assert(offsetof(VstTimeInfo, smpteOffset) == 72, "VstTimeInfo.smpteOffset");
static_assert(offsetof(VstTimeInfo, smpteFrameRate) == 76, "VstTimeInfo.smpteFrameRate");
static_assert(offsetof(VstTimeInfo, samplesToNextClock) == 80, "VstTimeInfo.samplesToNextClock");
static_assert(offsetof(VstTimeInfo, flags) == 84, "VstTimeInfo.flags");

// Four 32-bit fields (16 bytes) plus 16 data bytes give 32.
static_assert(sizeof(VstEvent) == 32, "VstEvent size");
static_assert(offsetof(VstEvent, data) == 16, "VstEvent.data");
// Six 32-bit fields (24 bytes), four MIDI bytes and four single chars give 32, matching VstEvent.
static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent size");
static_assert(offsetof(VstMidiEvent, deltaFrames) == 8, "VstMidiEvent.deltaFrames");
static_assert(offsetof(VstMidiEvent, noteLength) == 16, "VstMidiEvent.noteLength");
static_assert(offsetof(VstMidiEvent, noteOffset) == 20, "VstMidiEvent.noteOffset");
static_assert(offsetof(VstMidiEvent, midiData) == 24, "VstMidiEvent.midiData");
static_assert(offsetof(VstMidiEvent, detune) == 28, "VstMidiEvent.detune");
static_assert(offsetof(VstMidiEvent, noteOffVelocity) == 29, "VstMidiEvent.noteOffVelocity");
static_assert(offsetof(VstEvents, reserved) == TAPESTRINE_VST_ABI(8, 4), "VstEvents.reserved");
static_assert(offsetof(VstEvents, events) == TAPESTRINE_VST_ABI(16, 8), "VstEvents.events");

static_assert(sizeof(ERect) == 8, "ERect size");
static_assert(offsetof(ERect, top) == 0 && offsetof(ERect, left) == 2 && offsetof(ERect, bottom) == 4 &&
                  offsetof(ERect, right) == 6,
              "ERect order");
static_assert(sizeof(VstPinProperties) == 128, "VstPinProperties size");
#undef TAPESTRINE_VST_ABI
