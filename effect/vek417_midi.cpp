// VEK417: processEvents, MIDI learn and the controller map's accessors and registry steps.
//
// processEvents runs on the audio thread: no allocation, no lock, no registry; it reads the map's
// atomic entries and the learn flag, and calls the editor object only through its lock-free
// recording calls (the editor shows them in its idle on the GUI thread). It enters the engine as
// a block does; let in, it owns the engine's state and a learned controller runs the rules at its
// event. While a host or GUI thread holds the engine (a rate change or a program load) the
// controllers' changes are left pending instead (changeFromEvents), so none is lost: the holder
// or the next block start applies them. The host is told of the changes (automate) only after
// the events have let go of the engine, and asked its tempo only before they enter it: a turn that
// meets a TimeMode or Tempo change (or one that waits for it) ends before that change, asks, and
// the next turn applies it with the answer, as a block start does. Learning and the map accessors
// run on the GUI thread; loadMidiMap and saveMidiMap in the constructor and destructor.
#include "effect/control_tags.h"
#include "effect/dsp/engine_hold.h"
#include "effect/midi_cc_registry.h"
#include "effect/vek417.h"
#include "platform/os/clock.h"

namespace {

using tapestrine::effect::kFirstChannelModeCc;
using tapestrine::effect::kLastLearnableCc;
using tapestrine::effect::kNoController;

// A list longer than this is cut here: no host sends more per block, and a damaged count must not
// keep the audio thread walking memory.
constexpr VstInt32 kMaxEventsPerCall = 65536;
constexpr int kControlChangeStatus = 0xB0;
constexpr int kStatusTypeMask = 0xF0;
constexpr int kDataMask = 0x7F;
constexpr int kMaxData = 127;

// A control change whose data bytes are both 7-bit; anything else is not one.
struct ControlChange {
    bool valid = false;
    int32_t controller = 0;
    int32_t value = 0;
};

ControlChange controlChangeOf(const VstMidiEvent& event) noexcept {
    const int status = static_cast<unsigned char>(event.midiData[0]);
    const int data1 = static_cast<unsigned char>(event.midiData[1]);
    const int data2 = static_cast<unsigned char>(event.midiData[2]);
    if ((status & kStatusTypeMask) != kControlChangeStatus) return {};
    if ((data1 & ~kDataMask) != 0 || (data2 & ~kDataMask) != 0) return {};
    return {true, data1, data2};
}

}  // namespace

VstInt32 VEK417::processEvents(VstEvents* events) {
    if (!events || events->numEvents < 1) return 1;
    readerViews.processCalledHere();
    const VstInt32 count = events->numEvents < kMaxEventsPerCall ? events->numEvents : kMaxEventsPerCall;
    // The host hears of the learned controllers' changes only once the events have let go of the
    // engine (its answer may wait for a thread that waits for the engine): a turn takes the events
    // up to a batch of changes, or up to a change that needs the host's tempo, then calls the host.
    tapestrine::effect::HostTempoAnswer asked;
    for (VstInt32 next = 0; next < count;) {
        EventsTurn turn;
        turn.asked = asked;
        const bool owner = tapestrine::dsp::enterEvents(engine);
        if (owner) takeHostTempoAnswer(asked);
        next = applyMidiEvents(events, next, count, owner, turn);
        if (owner) {
            forgetHostTempoAnswer();
            if (engine.shownChanged) publishShown();
        }
        tapestrine::dsp::leaveBlock(engine);
        if (audioMaster)
            for (int i = 0; i < turn.told.count; ++i)
                audioMaster(&cEffect, audioMasterAutomate, turn.told.changes[i].index, 0, nullptr,
                            turn.told.changes[i].value);
        // Once per call: the next turn starts at the change that needs it.
        if (turn.needsHostTempo) asked = askHostTempo();
    }
    return 1;
}

VstInt32 VEK417::applyMidiEvents(VstEvents* events, VstInt32 first, VstInt32 count, bool owner,
                                 EventsTurn& turn) noexcept {
    const auto learningPublished = [this] {
        float learn = 0.0f;
        views.read(kMIDILearnVEK417, learn);
        return learn != 0.0f;
    };
    EffectEditor* editor = getEffectEditor();
    // Asked once per turn: a controller driving the parameter being dragged is left alone.
    const VstInt32 edited = editor ? editor->getEditedParameter() : kEndMIDIparameters;
    HostAutomations& told = turn.told;

    // The host allocates the pointer array past the two entries VstEvents declares.
    VstEvent* const* list = events->events;
    for (VstInt32 i = first; i < count; ++i) {
        if (told.full()) return i;
        const VstEvent* event = list[i];
        // A hole in the list means its count cannot be trusted either: nothing past it is read.
        if (!event) return count;
        if (event->type != kVstMidiType) continue;
        const ControlChange cc = controlChangeOf(*reinterpret_cast<const VstMidiEvent*>(event));
        // Whether a controller is learned or drives its parameter follows every change made before
        // it (LEARN clicked on or off, any change ending learning): the events' owner applies what
        // waits first, as the block start would, once it has the host's tempo where their rules need it.
        if (cc.valid && owner && pendingChanges.waiting()) {
            if (turn.asked.asked == tapestrine::effect::HostTempoAnswer::Asked::kNo &&
                pendingChanges.unansweredTempoRuleWaiting()) {
                turn.needsHostTempo = true;
                return i;
            }
            applyPendingChanges();
        }
        // The events' owner's own flag; without the engine (a host thread holds it), learning as its
        // owner last published it, and a controller heard then is not kept (the holder's own change,
        // a program load, ends learning anyway).
        const bool learning = owner ? engine.midiLearnFlag != 0.0f : learningPublished();
        const int32_t target =
            cc.valid && !learning && cc.controller < kFirstChannelModeCc ? midiCcMap.target(cc.controller) : -1;
        const bool applies = target >= 0 && target != edited;
        // The host's tempo is asked before the events enter the engine: this event starts the next
        // turn, which has the answer (a TimeMode or Tempo change left for the owner keeps it too).
        const bool unasked = turn.asked.asked == tapestrine::effect::HostTempoAnswer::Asked::kNo;
        if (applies && unasked &&
            (owner ? needsHostTempoAnswer(target) : tapestrine::effect::ruleReadsHostTempo(target))) {
            turn.needsHostTempo = true;
            return i;
        }
        // Every MIDI message lights the editor's activity light, whatever its status.
        if (editor) {
            editor->setParameter(kMIDIEvents, 1.0f);
            engine.lastMidiTick.store(tapestrine::os::tickCountMs(), std::memory_order_relaxed);
        }
        if (!cc.valid) continue;
        if (learning) {
            // Heard while this learning is on: the owner keeps it with learning, and publishes both.
            if (owner) {
                engine.learnedCc = static_cast<uint8_t>(cc.controller);
                engine.shownChanged = true;
            }
            continue;
        }
        if (!applies) continue;
        if (target == kTapPad) {
            const float tap = cc.value == kMaxData ? 1.0f : 0.0f;
            tellTap(tap);
            changeFromEvents(kTapPad, tap, owner, turn.asked);
        } else if (target == kZoomDelay) {
            // ZoomDel is held 0..18 inside while the host sees 0..1, as at the AEffect boundary.
            const float hostValue = static_cast<float>(cc.value) / kMaxData;
            changeFromEvents(kZoomDelay, hostValue * zoomDelayScale, owner, turn.asked);
            told.add(kZoomDelay, hostValue);
        } else {
            // The host hears of the change as these events end, also when it waits for the next
            // block start.
            const float value = static_cast<float>(cc.value) / kMaxData;
            changeFromEvents(target, value, owner, turn.asked);
            told.add(target, value);
        }
        if (editor) editor->markMidiChange();
    }
    return count;
}

void VEK417::learnMidiCC(VstInt32 parameter) {
    // Learning and the controller heard while it was on, from one view, the latest: every click
    // before this one counted (a LEARN click that waits forgets what the last learning heard).
    const int32_t indices[] = {kMIDILearnVEK417, tapestrine::effect::kHeardCcOfView};
    float read[2] = {};
    readShown(indices, 2, read);
    const auto heard = static_cast<int32_t>(read[1]);
    if (read[0] != 0.0f && heard <= kLastLearnableCc) midiCcMap.learn(parameter, heard);
    // Ended as a change, in its place after the clicks that turned learning on: applied at once while
    // suspended, by the next block start (or the events before it) otherwise; the editor hears it.
    setParameter(kMIDILearnVEK417, 0.0f);
}

void VEK417::learnMidiForTag(VstInt32 tag) {
    const int32_t parameter = tapestrine::effect::learnableParameterForTag(tag);
    // A control that cannot be learned still ends learning, with the map unchanged.
    learnMidiCC(parameter < 0 ? kEndMIDIparameters : parameter);
}

VstInt32 VEK417::findMidiCC(VstInt32 parameter) {
    return midiCcMap.find(parameter);
}

tapestrine::effect::MidiCcMap* VEK417::getMidiMap() {
    return &midiCcMap;
}

void VEK417::resetMidiMap() {
    midiCcMap.reset();
}

void VEK417::clearMidiMap() {
    midiCcMap.reset();
}

void VEK417::loadMidiMap() {
    tapestrine::effect::loadMidiMap(midiCcMap);
}

void VEK417::saveMidiMap() {
    tapestrine::effect::saveMidiMap(midiCcMap);
}
