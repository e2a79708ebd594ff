// VEK417: construction and destruction in their fixed order, and createEffectInstance.
//
// Runs on the host thread that creates or closes the instance. The constructor calls back into the
// host (audioMasterVersion before it, audioMasterCanDo / audioMasterWantMidi through resume), into
// the registry (the MIDI controller map, start-up defaults, last paths) and creates the editor
// object. The destructor saves the MIDI controller map first.
#include "effect/vek417.h"

#include <new>

#include "editor/vek417_editor.h"
#include "effect/dsp/engine_timing.h"
#include "platform/os/debug_trace.h"

namespace {

// "V417", first character in the most significant byte.
constexpr VstInt32 kUniqueId = ('V' << 24) | ('4' << 16) | ('1' << 8) | '7';

}  // namespace

VEK417::VEK417(audioMasterCallback audioMaster) : CPresetSystemEffect(audioMaster) {
    // The engine state has been built with its start values, flags cleared and status 4
    // (constructed). Only these two AEffect functions scale ZoomDel for the host.
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;

    // Without buffers this leaves the effect not ready with status 1; it sets the timing for the
    // start tempo, withdraws any reset request and asks the host for MIDI.
    VEK417::resume();

    tapestrine::dsp::computeSmoothing(engine, engine.activeRate);
    engine.meterMode = 0.5f;
    engine.peakMeters.fill(0.0f);
    engine.midiLearnFlag = 0.0f;
    engine.lastMidiTick = 0;
    engine.learnedCc = 128;
    midiCcMap.reset();
    loadMidiMap();

    setEditor(new VEK417Editor(this));
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    // Before the start-up defaults: their readers accept only blobs that carry this ID.
    setUniqueID(kUniqueId);

    initPresetDefaults();
    selectPreset(0);
    engine.editorIdleBusy.store(0, std::memory_order_relaxed);
}

VEK417::~VEK417() {
    saveMidiMap();
    engine.effectReady.store(0, std::memory_order_relaxed);
    engine.sampleRateValid.store(0, std::memory_order_relaxed);
    engine.effectStatus.store(tapestrine::dsp::kStatusConstructed, std::memory_order_relaxed);
    VEK417::freeBuffers();
    tapestrine::os::debugTrace("VEK 417 Tapestrine::stop effect");
    // The bases free the bank and the chunk buffer, then delete the editor.
}

VEK417Editor* VEK417::getEffectEditor() {
    // The only editor this effect is ever given is its own.
    return static_cast<VEK417Editor*>(editor);
}

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    VEK417* effect = nullptr;
    try {
        effect = new VEK417(audioMaster);
    } catch (...) {
        // Nothing may leave towards the host; a failed construction simply creates no effect.
        return nullptr;
    }
    tapestrine::os::debugTrace("VEK 417 Tapestrine::start effect");
    return effect;
}
