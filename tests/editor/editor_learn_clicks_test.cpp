// MIDI learn clicked in the window while the host plays, from a saved controller map with controller 20
// on Mix. LEARN, controller 22 moved, tap 1's filter switch: 22 now switches tap 1. Then LEARN and tap
// 2's switch with no controller moved (or LEARN on, off and on again, then tap 2's switch): that
// learning heard nothing, so 22 still switches tap 1 and tap 2 has no controller.
//
// The clicks come 10 ms apart, each press held 20 ms, so a host playing blocks of 8192 has taken
// neither the first learning's end nor the second's start when tap 2's switch is clicked. The host plays
// blocks of 512 or 8192, has paused, or is suspended (the reference: every change applied at once).
// After every mouse event the map, MIDI learn as the editor reads it and the LEARN button equal those of
// the same clicks suspended, and the button is lit exactly while learning is on; afterwards controller
// 22 at 0, then at 127, switches the same taps, and the map the instance saves as it closes is the same.
// Every case starts a new instance; the sanitizer builds run the first two.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "controls/cnew_buttons.h"
#include "effect/midi_cc_map.h"
#include "effect/midi_cc_registry.h"
#include "effect/vek417.h"
#include "platform/os/registry.h"
#include "preset/product_key.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/editor/window_clicks.h"

// A namespace of its own: the unity build puts this file beside others with the same short names.
namespace learnclicks {

using editortest::ControlOf;
using editortest::HostPath;
using editortest::kHoldMs;
using editortest::nameOf;
using tapestrine::effect::kFirstLearnableCc;
using tapestrine::effect::kLastLearnableCc;
using tapestrine::effect::kMidiCcMapSize;
using tapestrine::effect::kNoController;
using tapestrine::effect::midiCcValueName;

constexpr int kMixController = 20;
constexpr int kLearnedController = 22;
constexpr int32_t kTap1Filter = kActiveFilter0;
constexpr int32_t kTap2Filter = kActiveFilter0 + 1;
constexpr int32_t kBlockOf8192 = 8192;
constexpr uint32_t kGapMs = 10;  // from a release to the next press

CControl* learnButton(VEK417Editor& e) {
    return e.midi.midiLearnButton;
}
CControl* tap1FilterSwitch(VEK417Editor& e) {
    return e.taps.activeFilterButtons[0];
}
CControl* tap2FilterSwitch(VEK417Editor& e) {
    return e.taps.activeFilterButtons[1];
}

// Where controller 22 comes, against the LEARN click before it; where no block comes, alone at the
// moment a block would.
enum class Heard {
    kNextBlock,      // in the events of the host's next block
    kABlockLater,    // of the block after that, the first having taken the click
    kAfterARestart,  // of the next block, the host having stopped and started just before the click
};

struct Press {
    const char* what;
    ControlOf control;
};

struct LearnCase {
    std::string name;
    Heard heard;
    std::vector<Press> secondLearning;  // the clicks after tap 1's switch
};

std::vector<LearnCase> learnCases() {
    const Press learn{"LEARN", learnButton};
    const Press tap2{"tap 2's filter switch", tap2FilterSwitch};
    const std::pair<const char*, Heard> heard[] = {
        {"22 in the next block", Heard::kNextBlock},
        {"22 a block later", Heard::kABlockLater},
        {"22 right after a resume", Heard::kAfterARestart},
    };
    const std::pair<const char*, std::vector<Press>> seconds[] = {
        {"LEARN, tap 2", {learn, tap2}},
        {"LEARN on, off and on, tap 2", {learn, learn, learn, tap2}},
    };
    std::vector<LearnCase> cases;
    for (const auto& [where, h] : heard)
        for (const auto& [then, presses] : seconds)
            cases.push_back({std::string(where) + ", then " + then, h, presses});
    return cases;
}

std::string entryName(int64_t entry) {
    if (entry < 0) return "no 32-bit number";
    return std::to_string(entry) + (entry <= kAllParams ? std::string(" ") + parameterIndexName(int32_t(entry)) : "");
}

// The controllers whose entries differ, each with both entries; empty when none does.
template <typename Entry>
std::string differences(const std::vector<Entry>& seen, const std::vector<Entry>& expected, int firstController) {
    std::string listed;
    for (size_t i = 0; i < seen.size() && i < expected.size(); ++i)
        if (seen[i] != expected[i])
            listed += "\n  controller " + std::to_string(firstController + int(i)) + " on " + entryName(seen[i]) +
                      " where it is on " + entryName(expected[i]);
    if (seen.size() != expected.size()) listed += "\n  a map of another size";
    return listed;
}

// What one mouse event leaves.
struct Moment {
    std::string event;
    std::vector<uint8_t> map;  // every controller's entry
    int32_t tap1Controller = 0;
    int32_t tap2Controller = 0;
    bool learning = false;
    bool learnLit = false;
};
// Tap 1's and tap 2's filter switches as the host reads them back.
struct Filters {
    float tap1 = 0.0f;
    float tap2 = 0.0f;
    bool operator==(const Filters& other) const { return tap1 == other.tap1 && tap2 == other.tap2; }
};
void PrintTo(const Filters& f, std::ostream* out) {
    *out << "tap 1's filter " << f.tap1 << ", tap 2's " << f.tap2;
}
struct Outcome {
    std::vector<Moment> moments;
    Filters after22At0;
    Filters after22At127;
    std::vector<int64_t> saved;  // controllers 1..119 as the closed instance saved them
};

class LearnClicks : public editortest::PlayedClickTest {
protected:
    Outcome play(const LearnCase& c, HostPath path) {
        startFromTheSavedMap(path);
        Outcome seen;
        const bool restart = c.heard == Heard::kAfterARestart;
        // A block of 8192 comes just after LEARN's release, and none since a restart before the press.
        placeBlockOf(kBlockOf8192, (restart ? kRestartMs : 0) + kHoldMs + 5);
        if (restart) restartHost();
        click("LEARN", learnButton, seen);
        if (c.heard == Heard::kABlockLater) passToNextBlock();
        passToNextBlock({{kLearnedController, 64}});
        pass(kGapMs);
        click("tap 1's filter switch", tap1FilterSwitch, seen);
        for (const Press& press : c.secondLearning) {
            pass(kGapMs);
            click(press.what, press.control, seen);
        }
        pass(kGapMs);
        passToNextBlock({{kLearnedController, 0}});
        seen.after22At0 = filters();
        passToNextBlock({{kLearnedController, 127}});
        seen.after22At127 = filters();
        closeInstance();
        seen.saved = savedMap();
        return seen;
    }

    // The map of an earlier session in the registry as the instance starts: controller 20 on Mix, every
    // other unassigned. The instance before saves its own as it closes, so it is written after that.
    void startFromTheSavedMap(HostPath path) {
        closeInstance();
        auto key = registry.createKey(tapestrine::kMidiSubKeyPath);
        ASSERT_NE(key, nullptr);
        for (int32_t cc = kFirstLearnableCc; cc <= kLastLearnableCc; ++cc)
            ASSERT_TRUE(tapestrine::os::setDwordValue(*key, midiCcValueName(cc),
                                                      cc == kMixController ? kOutputMix : kEndMIDIparameters));
        start(kSetUp, path);
    }

    std::vector<int64_t> savedMap() const {
        std::vector<int64_t> saved;
        for (int32_t cc = kFirstLearnableCc; cc <= kLastLearnableCc; ++cc) {
            const auto* value = registry.find(tapestrine::kMidiSubKeyPath, midiCcValueName(cc));
            uint32_t word = 0;
            const bool number =
                value && value->type == tapestrine::os::RegType::Dword && value->bytes.size() == sizeof word;
            if (number) std::memcpy(&word, value->bytes.data(), sizeof word);
            saved.push_back(number ? int64_t(word) : -1);
        }
        return saved;
    }

    Filters filters() {
        AEffect* e = effect->getAeffect();
        return {e->getParameter(e, kTap1Filter), e->getParameter(e, kTap2Filter)};
    }

    void click(const std::string& what, ControlOf control, Outcome& seen) {
        clickAndLook(what, control, 0.5f, [&](const std::string& event) { moment(seen, event); });
    }

    void moment(Outcome& seen, const std::string& event) {
        Moment m;
        m.event = event;
        const tapestrine::effect::MidiCcMap& map = *effect->getMidiMap();
        for (int32_t cc = 0; cc < kMidiCcMapSize; ++cc) m.map.push_back(map.entry(cc));
        m.tap1Controller = effect->findMidiCC(kTap1Filter);
        m.tap2Controller = effect->findMidiCC(kTap2Filter);
        m.learning = learning();
        m.learnLit = editor()->midi.midiLearnButton->getValue() != 0.0f;
        seen.moments.push_back(std::move(m));
    }

    // Tap 1's filter on, so that controller 22 at 0 shows whether it reaches tap 1.
    inline static const editortest::Writes kSetUp = {{kTap1Filter, 1.0f}};
};

// What of a moment differs from the one expected: MIDI learn, the map, the controllers found for the
// taps; empty when nothing does.
std::string differences(const Moment& seen, const Moment& expected) {
    std::string listed;
    if (seen.learning != expected.learning)
        listed += std::string("\n  MIDI learn reads ") + (seen.learning ? "on" : "off") + " where it is " +
                  (expected.learning ? "on" : "off");
    listed += differences(seen.map, expected.map, 0);
    if (seen.tap1Controller != expected.tap1Controller)
        listed += "\n  findMidiCC(tap 1's filter) " + std::to_string(seen.tap1Controller) + " where it is " +
                  std::to_string(expected.tap1Controller);
    if (seen.tap2Controller != expected.tap2Controller)
        listed += "\n  findMidiCC(tap 2's filter) " + std::to_string(seen.tap2Controller) + " where it is " +
                  std::to_string(expected.tap2Controller);
    return listed;
}

// What the suspended clicks leave: 22 on tap 1, 20 still on Mix, nothing else; so it is saved.
void expectLearnedOnce(const Outcome& suspended) {
    std::vector<uint8_t> map(static_cast<size_t>(kMidiCcMapSize), uint8_t{kEndMIDIparameters});
    map[kMixController] = kOutputMix;
    map[kLearnedController] = kTap1Filter;
    ASSERT_FALSE(suspended.moments.empty());
    Moment learnedOnce{"", map, kLearnedController, kNoController};
    EXPECT_EQ(differences(suspended.moments.back(), learnedOnce), "") << "once the clicks are done";
    EXPECT_EQ(suspended.after22At0, (Filters{0.0f, 0.0f})) << "controller 22 at 0 switches tap 1 off";
    EXPECT_EQ(suspended.after22At127, (Filters{1.0f, 0.0f})) << "controller 22 at 127 switches tap 1 on";
    const std::vector<int64_t> saved(map.begin() + kFirstLearnableCc, map.begin() + kLastLearnableCc + 1);
    EXPECT_EQ(differences(suspended.saved, saved, kFirstLearnableCc), "") << "the saved map";
}

void expectLitExactlyWhileLearning(const Outcome& seen) {
    for (const Moment& m : seen.moments)
        EXPECT_EQ(m.learnLit, m.learning)
            << "the LEARN button lit (1) while MIDI learn is on (1), or neither, after " << m.event;
}

void expectAsSuspended(const Outcome& seen, const Outcome& suspended) {
    ASSERT_EQ(seen.moments.size(), suspended.moments.size());
    // The first event that goes otherwise says enough: what follows inherits it.
    for (size_t n = 0; n < seen.moments.size(); ++n) {
        const std::string listed = differences(seen.moments[n], suspended.moments[n]);
        if (listed.empty()) continue;
        ADD_FAILURE() << "otherwise than suspended after " << seen.moments[n].event << ":" << listed;
        break;
    }
    EXPECT_EQ(seen.after22At0, suspended.after22At0) << "after controller 22 at 0";
    EXPECT_EQ(seen.after22At127, suspended.after22At127) << "after controller 22 at 127";
    EXPECT_EQ(differences(seen.saved, suspended.saved, kFirstLearnableCc), "") << "the map saved as it closes";
}

TEST_F(LearnClicks, AControllerIsLearnedOnlyIfHeardWhileThatLearningIsOn) {
    std::vector<LearnCase> cases = learnCases();
    if (kSanitizedBuild) cases.resize(2);
    for (const LearnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome suspended = play(c, HostPath::kSuspended);
        {
            SCOPED_TRACE(nameOf(HostPath::kSuspended));
            expectLearnedOnce(suspended);
            expectLitExactlyWhileLearning(suspended);
        }
        for (const HostPath path : {HostPath::kBlocksOf512, HostPath::kBlocksOf8192, HostPath::kPaused}) {
            SCOPED_TRACE(nameOf(path));
            const Outcome seen = play(c, path);
            expectLitExactlyWhileLearning(seen);
            expectAsSuspended(seen, suspended);
        }
    }
}

}  // namespace learnclicks
