// VEK417: the operations that carry nothing but the parameter table: host names and labels, the
// defaults, and the hover hints. Thin wrappers over parameters/parameter_table.h and parameter_hints.h.
//
// Callers: the dispatcher (host thread), the editor base (GUI thread). No allocation.
// setDefaultParameters holds the engine as a program load does (it may wait for a block to end).
#include "effect/parameter_application.h"
#include "effect/parameter_hints.h"
#include "effect/vek417.h"
#include "parameters/parameter_table.h"

void VEK417::getParameterName(VstInt32 index, char* text) {
    getParameterNameText(index, text);
}

void VEK417::getParameterLabel(VstInt32 index, char* label) {
    getParameterLabelText(index, label);
}

void VEK417::setDefaultParameters() {
    // Held like a program load: the defaults arrive whole, between two blocks.
    const tapestrine::effect::GateHold hold(gate);
    tapestrine::effect::endMidiLearn(engine);
    // Every filter type of the defaults is then applied in full, even where it equals the last one.
    // Only the engine's owner may mark them; a block that outlasted the hold applies the defaults
    // as changes of their own.
    if (hold.quiet()) tapestrine::effect::markFilterTypesStale(engine);
    // Through setParameter, as a host change would arrive, so every derived state follows.
    DefaultStep steps[kDefaultStepCount];
    fillDefaultSteps(steps);
    for (const DefaultStep& step : steps) setParameter(step.index, step.value);
    tapestrine::effect::endMidiLearn(engine);
}

void VEK417::getParameterHint(VstInt32 tag, char* text) {
    ::getParameterHint(tag, text);
}
