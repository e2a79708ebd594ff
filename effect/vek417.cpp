// VEK417: construction and destruction in their fixed order.
//
// Runs on the host thread that creates or closes the instance. The constructor calls back into the
// host (audioMasterVersion before it, audioMasterCanDo / audioMasterWantMidi through resume), into
// the registry (the MIDI controller map, start-up defaults, last paths) and creates the editor
// object. The destructor saves the MIDI controller map first.
#include "effect/vek417.h"

#include "effect/dsp/engine_timing.h"
#include "effect/processor_check.h"
#include "platform/os/debug_trace.h"
#include "preset/preset_types.h"

VEK417::VEK417(audioMasterCallback audioMaster, EffectEditorFactory makeEditor)
    : CPresetSystemEffect(audioMaster),
      saveBank(std::make_unique<tapestrine::PresetBank>()),
      saveView(std::make_unique<tapestrine::effect::FoldedView>(true, true)) {
    // The 32-bit build sets denormals-are-zero only where the processor and the system run SSE2.
    if (tapestrine::kBuildChecksProcessor) engine.mxcsrMask = tapestrine::denormalModeMask();
    // The engine state has been built with its start values, flags cleared and status 4
    // (constructed). Only these two AEffect functions scale ZoomDel for the host.
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    updateStallLimit();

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

    if (makeEditor) {
        const MadeEditor made = makeEditor(this);
        effectEditor = made.calls;
        setEditor(made.hostEditor);
    }
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    // Before the start-up defaults: their readers accept only blobs that carry this ID.
    setUniqueID(static_cast<VstInt32>(tapestrine::kPresetUniqueId));

    initPresetDefaults();
    selectPreset(0);
    engine.editorIdleBusy.store(0, std::memory_order_relaxed);
    publishShown();  // no other thread has the effect yet
    finishConstruction();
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

EffectEditor* VEK417::getEffectEditor() {
    // The only editor this effect is ever given is the one its factory made.
    return effectEditor;
}
