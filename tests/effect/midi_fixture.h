// MIDI tests on the real effect: builds host event lists, reads what the effect posted to its
// editor and what it automated towards the host. Test code only; it allocates freely.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "editor/vek417_editor.h"
#include "tests/effect/effect_fixture.h"

// Raw bytes of one MIDI message.
using MidiBytes = std::array<uint8_t, 3>;

// A host's event list, laid out as a host lays it out: the VstEvents head followed by its pointers.
class EventList {
public:
    // Each message becomes one VstMidiEvent with the given delta frames (all 0 when none given).
    explicit EventList(const std::vector<MidiBytes>& messages, const std::vector<VstInt32>& deltas = {}) {
        events_.resize(messages.size());
        for (size_t i = 0; i < messages.size(); ++i) {
            VstMidiEvent& e = events_[i];
            e = VstMidiEvent{};
            e.type = kVstMidiType;
            e.byteSize = sizeof(VstMidiEvent);
            e.deltaFrames = i < deltas.size() ? deltas[i] : 0;
            for (int b = 0; b < 3; ++b) e.midiData[b] = static_cast<char>(messages[i][size_t(b)]);
        }
        storage_.assign(offsetof(VstEvents, events) + (messages.size() + 2) * sizeof(VstEvent*), 0);
        list()->numEvents = static_cast<VstInt32>(messages.size());
        VstEvent** slots = list()->events;  // the pointers run past the two VstEvents declares
        for (size_t i = 0; i < messages.size(); ++i) slots[i] = reinterpret_cast<VstEvent*>(&events_[i]);
    }

    VstEvents* list() { return reinterpret_cast<VstEvents*>(storage_.data()); }
    VstMidiEvent& event(size_t i) { return events_[i]; }

private:
    std::vector<VstMidiEvent> events_;
    std::vector<uint8_t> storage_;
};

class MidiTest : public EffectTest {
protected:
    void SetUp() override {
        createEffect();
        host.clear();
    }

    VEK417Editor* editor() { return editorObject(); }
    tapestrine::effect::MidiCcMap& map() { return *effect->getMidiMap(); }

    VstIntPtr send(EventList& events) { return dispatch(effProcessEvents, 0, 0, events.list()); }
    VstIntPtr send(const std::vector<MidiBytes>& messages) {
        EventList events(messages);
        return send(events);
    }

    // The parameter indices and values the effect automated towards the host, in order.
    std::vector<std::pair<VstInt32, float>> automations() const {
        std::vector<std::pair<VstInt32, float>> found;
        for (const HostCall& call : host.callsOf(audioMasterAutomate)) found.emplace_back(call.index, call.opt);
        return found;
    }

    // Everything the editor's idle would show now (index -> item), emptying the mailbox.
    std::map<int32_t, tapestrine::editor::EditorMailbox::Item> drainEditor() {
        std::map<int32_t, tapestrine::editor::EditorMailbox::Item> posted;
        editor()->refreshMailbox().drain([&](const tapestrine::editor::EditorMailbox::Item& item) {
            if (item.kind == tapestrine::editor::EditorMailbox::Kind::kParameter) posted[item.index] = item;
        });
        return posted;
    }

    void learnOn() { effect->setParameter(kMIDILearnVEK417, 1.0f); }
};
