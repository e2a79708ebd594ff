// Basic types, result codes and enumerations of our own AAX interface layer.
//
// Declared from what the bridge uses of an AAX host boundary; the numbers that an AAX host and a
// plug-in must agree on (results, property numbers, stem formats, categories, container types) are
// the published ones, the rest are this layer's own. Plain data: nothing here allocates or runs code.
// Included by the bridge (aax/) and by the recording test host (platform/aax/testing).
#pragma once

#include <cstddef>
#include <cstdint>

typedef int32_t AAX_Result;
typedef uint32_t AAX_CTypeID;        // a four-character code, first character in the most significant byte
typedef const char* AAX_CParamID;    // a parameter identifier: a text of at most 31 characters
typedef int32_t AAX_CFieldIndex;     // index of a field of the processing context
typedef int32_t AAX_CPropertyValue;  // value of a description property
typedef int32_t AAX_CProcPtrID;      // which object a registered creation procedure makes
typedef uint32_t AAX_CSelector;      // host-side handle of a registered processing procedure
typedef float AAX_CSampleRate;

enum AAX_EError : AAX_Result {
    AAX_SUCCESS = 0,
    AAX_ERROR_INVALID_PARAMETER_ID = -20001,
    AAX_ERROR_INVALID_STRING_CONVERSION = -20002,
    AAX_ERROR_NULL_OBJECT = -20004,
    // This layer's own numbers.
    AAX_ERROR_INVALID_CHUNK_ID = -20100,
    AAX_ERROR_INVALID_ARGUMENT = -20101,
    AAX_ERROR_UNIMPLEMENTED = -20102,
};

// Maximum length of a parameter identifier, in characters (the terminating NUL not counted).
constexpr int32_t kAAX_ParameterIdentifierMaxSize = 31;

constexpr AAX_CTypeID AAX_FourCharCode(const char (&code)[5]) {
    return (AAX_CTypeID(uint8_t(code[0])) << 24) | (AAX_CTypeID(uint8_t(code[1])) << 16) |
           (AAX_CTypeID(uint8_t(code[2])) << 8) | AAX_CTypeID(uint8_t(code[3]));
}

// Field index of a member of a processing context made of pointer-sized fields.
#define AAX_FIELD_INDEX(context, field) AAX_CFieldIndex(offsetof(context, field) / sizeof(void*))

enum AAX_EStemFormat : int32_t {
    AAX_eStemFormat_None = 0,
    AAX_eStemFormat_Mono = 1,
    AAX_eStemFormat_Stereo = 0x10002,
};

// Channel count of a stem format (0 for an unknown one).
constexpr int32_t AAX_StemFormatChannelCount(AAX_EStemFormat format) {
    return int32_t(uint32_t(format) & 0xFFFFu);
}

enum AAX_EProperty : int32_t {
    AAX_eProperty_ManufacturerID = 11,
    AAX_eProperty_ProductID = 12,
    AAX_eProperty_PlugInID_Native = 13,
    AAX_eProperty_PlugInID_AudioSuite = 14,
    AAX_eProperty_InputStemFormat = 51,
    AAX_eProperty_OutputStemFormat = 52,
    AAX_eProperty_CanBypass = 60,
    AAX_eProperty_Constraint_MultiMonoSupport = 304,
};

enum AAX_EPlugInCategory : uint32_t {
    AAX_ePlugInCategory_Delay = 16,
};

enum AAX_EProcPtrID : AAX_CProcPtrID {
    kAAX_ProcPtrID_Create_EffectParameters = 0,
    kAAX_ProcPtrID_Create_EffectGUI = 1,
};

enum AAX_EDataInPortType : int32_t {
    AAX_eDataInPortType_Unbuffered = 0,
    AAX_eDataInPortType_Buffered = 1,
};

enum AAX_EMIDINodeType : int32_t {
    AAX_eMIDINodeType_LocalInput = 0,
};

enum AAX_EParameterType : int32_t {
    AAX_eParameterType_Discrete = 0,
    AAX_eParameterType_Continuous = 1,
};

enum AAX_EViewContainer_Type : int32_t {
    AAX_eViewContainer_Type_NULL = 0,
    AAX_eViewContainer_Type_NSView = 1,
    AAX_eViewContainer_Type_UIView = 2,
    AAX_eViewContainer_Type_HWND = 3,
    // This layer's own: an X11 window id, the native window of a Linux host.
    AAX_eViewContainer_Type_X11Window = 100,
};

enum AAX_EHighlightColor : int32_t {
    AAX_eHighlightColor_Red = 0,
    AAX_eHighlightColor_Blue = 1,
    AAX_eHighlightColor_Green = 2,
    AAX_eHighlightColor_Yellow = 3,
};

// A GUI size: height first, then width.
struct AAX_Point {
    float vert = 0.0f;
    float horz = 0.0f;
};

// A four-byte MIDI message with its sample position inside the block.
struct AAX_CMidiPacket {
    uint32_t mTimestamp;
    uint32_t mLength;
    unsigned char mData[4];
    bool mIsImmediate;
};

// The MIDI packets of one block, in time order.
struct AAX_CMidiStream {
    uint32_t mBufferSize;  // number of packets
    AAX_CMidiPacket* mBuffer;
};

// The MIDI node field of a processing context.
class AAX_IMIDINode {
public:
    virtual ~AAX_IMIDINode() = default;
    virtual AAX_CMidiStream* GetNodeBuffer() = 0;
};

// The native processing procedure: one context pointer per instance to process.
typedef void (*AAX_CProcessProc)(void* const instancesBegin[], const void* instancesEnd);
typedef int32_t (*AAX_CInstanceInitProc)(const void* instanceContext, int32_t action);
typedef int32_t (*AAX_CBackgroundProc)();
