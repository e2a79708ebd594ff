// What an AAX host gives a plug-in instance: the controller (rate, channel formats, latency, the
// host's side of parameter automation), the transport and the native window a GUI draws into.
//
// The host implements these. Controller and transport calls may come from any plug-in thread,
// the audio thread included (the transport, PostSetValueRequest for automation the plug-in makes
// while processing), so host implementations must not block there.
#pragma once

#include "platform/aax/aax_types.h"

class AAX_ITransport {
public:
    virtual ~AAX_ITransport() = default;
    virtual AAX_Result GetCurrentTempo(double* beatsPerMinute) const = 0;
    virtual AAX_Result IsTransportPlaying(bool* isPlaying) const = 0;
    // Position of the current block in ticks, kAAX_TicksPerQuarter to a quarter note.
    virtual AAX_Result GetCurrentTickPosition(int64_t* ticks) const = 0;
};

constexpr int64_t kAAX_TicksPerQuarter = 960000;

class AAX_IController {
public:
    virtual ~AAX_IController() = default;
    virtual AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const = 0;
    virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const = 0;
    virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const = 0;
    virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
    // null when the host has no transport.
    virtual AAX_ITransport* GetTransport() = 0;
    // The plug-in changed a parameter itself (its own automation or a refresh): the host records
    // and shows the new value. The host does not call the plug-in back for it.
    virtual AAX_Result PostSetValueRequest(AAX_CParamID identifier, double normalizedValue) = 0;
};

// The host's window for a plug-in GUI.
class AAX_IViewContainer {
public:
    virtual ~AAX_IViewContainer() = default;
    virtual int32_t GetType() = 0;  // an AAX_EViewContainer_Type
    virtual void* GetPtr() = 0;     // the native window (HWND, X11 window id), or null
    // A GUI may ask the host to resize its window.
    virtual AAX_Result SetViewSize(const AAX_Point& size) = 0;
};
