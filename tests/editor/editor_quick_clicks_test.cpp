// Quick clicks on the controls whose pictures show what the effect tells the editor beside the host's
// parameters (the MIDI LEARN button; the meter mode switch with its lamps) or what the editor keeps
// itself (the LCD's edit row; the tap pad's sequence, with its TAP/TEMPO switch): once, twice within
// one block of 8192 frames (10 or 150 ms between a release and the next press, each press held 20 ms),
// twice across such a block, and twice with blocks between; LEARN also once before the host stops and
// starts processing. Whatever the host does (plays blocks of 512 or 8192 frames in real time, has
// paused, has just resumed), every mouse event leaves the window, what the host reads back and the
// texts it shows, and the host's chunk, as the same clicks with each change applied at once
// (suspended); the LEARN button is lit exactly while MIDI learn is on, and the meter mode switch shows
// the mode in effect. Then two controllers arrive, an unmapped one and one mapped to Mix (after the
// pad's taps, a tap on a MIDI pedal too), and a control is clicked: where learning is on, the click
// assigns the controller heard last and changes nothing; elsewhere the controller drives Mix, the
// unmapped one nothing, the pedal's tap joins the pad's sequence and the click edits.
//
// The cases run one after the other on one instance per path. Their clicks are placed on the fixture's
// clock around a block of the host that plays 8192 frames (the same moments in every path): "across a
// block" puts that block after the last idle pass before the second press, so that what the block tells
// the editor of the first press is delivered by the idle that the second press's button runs after its
// change. The sanitizer builds run the first cases only.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/cnew_buttons.h"
#include "controls/cnew_strips.h"
#include "effect/vek417.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/editor/window_clicks.h"

// A namespace of its own: the unity build puts this file beside others with the same short names.
namespace quickclicks {

using editortest::ControlOf;
using editortest::HostPath;
using editortest::kHoldMs;
using editortest::nameOf;
using editortest::ShownAndSaved;
using editortest::Writes;

constexpr int32_t kBlockOf8192 = 8192;
// Controllers the map holds before the clicks.
constexpr int kMixController = 20;
constexpr int kTapPadController = 21;
constexpr int kUnmappedController = 22;
// The pad's mode switch, top to bottom: TAP, TEMPO.
constexpr float kTapPosition = 0.25f;
constexpr float kTempoPosition = 0.75f;

CControl* learnButton(VEK417Editor& e) {
    return e.midi.midiLearnButton;
}
CControl* meterModeSwitch(VEK417Editor& e) {
    return e.meters.meterModeSwitch;
}
CControl* editRowRight(VEK417Editor& e) {
    return e.rows.lcdRightButton;
}
CControl* editRowLeft(VEK417Editor& e) {
    return e.rows.lcdLeftButton;
}
CControl* tapPad(VEK417Editor& e) {
    return e.globals.tapPadButton;
}
CControl* tapPadModeSwitch(VEK417Editor& e) {
    return e.globals.tapTempoPadSwitch;
}
// The control clicked after the controller: tap 1's filter switch, learnable as itself.
CControl* tap1FilterSwitch(VEK417Editor& e) {
    return e.taps.activeFilterButtons[0];
}

struct Press {
    const char* what;
    ControlOf control;
    float down = 0.5f;      // where it lands, as a fraction of the control's height (a switch's positions)
    uint32_t msBefore = 0;  // since the previous release
};

struct ClickCase {
    std::string name;
    std::vector<Press> presses;
    // How long after the first press the next block of a host playing 8192 frames comes, with no idle
    // pass between that block and the moment it is placed at.
    uint32_t blockAfterFirstPressMs;
    bool learningAfter = false;   // MIDI learn on once the presses are done
    bool midiTap = false;         // a tap on a MIDI pedal follows the controller
    uint32_t restBeforeMs = 300;  // since the case before
    // Texts the host shows once the case is done, where its presses set values.
    std::vector<std::pair<VstInt32, std::string>> textsAfter = {};
    bool hostRestarts = false;  // the host stops and starts processing after the presses (a resume ends learning)
};

// How two presses fall against the host's blocks of 8192 (186 ms).
enum class Twice {
    kWithinABlock,  // the block after both presses
    kAcrossABlock,  // the block just before the second press
    kBlocksBetween,
};

// Two presses `gapMs` apart (from the first's release), placed against a block as `twice` says.
ClickCase twice(const std::string& name, Press first, Press second, uint32_t gapMs, Twice how,
                bool learningAfter = false) {
    second.msBefore = gapMs;
    const uint32_t secondPress = kHoldMs + gapMs;
    const uint32_t block = how == Twice::kWithinABlock   ? secondPress + 5
                           : how == Twice::kAcrossABlock ? secondPress
                                                         : 5;
    const char* where = how == Twice::kWithinABlock   ? " within one block"
                        : how == Twice::kAcrossABlock ? " across a block"
                                                      : " with blocks between";
    return {name + ", " + std::to_string(gapMs) + " ms apart" + where, {first, second}, block, learningAfter};
}

std::vector<ClickCase> clickCases() {
    const Press learn{"LEARN", learnButton};
    std::vector<ClickCase> cases;
    cases.push_back({"LEARN once", {learn}, 5, true});
    for (const Twice how : {Twice::kWithinABlock, Twice::kAcrossABlock}) {
        cases.push_back(twice("LEARN twice", learn, learn, 10, how));
        cases.push_back(twice("LEARN twice", learn, learn, 150, how));
    }
    cases.push_back(twice("LEARN twice", learn, learn, 400, Twice::kBlocksBetween));
    ClickCase restarted{"LEARN once, then the host stops and starts", {learn}, 5};
    restarted.hostRestarts = true;
    cases.push_back(restarted);

    // The switch's three positions, top to bottom: INPUT, OUTPUT (the default), COMPARE.
    const Press input{"meter mode INPUT", meterModeSwitch, 1.0f / 6};
    const Press compare{"meter mode COMPARE", meterModeSwitch, 5.0f / 6};
    cases.push_back({"meter mode INPUT once", {input}, 5, false});
    cases.push_back(twice("meter mode INPUT, then COMPARE", input, compare, 10, Twice::kAcrossABlock));
    cases.push_back(twice("meter mode INPUT, then COMPARE", input, compare, 150, Twice::kAcrossABlock));
    cases.push_back(twice("meter mode INPUT, then COMPARE", input, compare, 400, Twice::kBlocksBetween));
    // Learning ends with the click on the switch, which returns to the mode in effect.
    cases.push_back(twice("LEARN, then meter mode INPUT", learn, input, 150, Twice::kAcrossABlock));

    const Press right{"edit row right", editRowRight};
    const Press left{"edit row left", editRowLeft};
    cases.push_back(twice("the edit row right twice", right, right, 10, Twice::kAcrossABlock));
    cases.push_back(twice("the edit row right, then left", right, left, 150, Twice::kWithinABlock));

    // The pad switched to TEMPO 10 ms before it is tapped: the taps set the tempo (300 BPM) from the
    // first on, and the MIDI tap goes on with them.
    const Press tempo{"TEMPO", tapPadModeSwitch, kTempoPosition};
    const Press tapAfter10{"the tap pad", tapPad, 0.5f, 10};
    const Press tapAfter180{"the tap pad", tapPad, 0.5f, 180};
    ClickCase tempoTaps{"TEMPO, then the tap pad three times, across a block",
                        {tempo, tapAfter10, tapAfter180, tapAfter180},
                        kHoldMs + 10};
    tempoTaps.midiTap = true;
    tempoTaps.textsAfter = {{kTapTempoPad, "Tempo"}, {kCurrentTempo, "300.0"}};
    cases.push_back(tempoTaps);
    // TAP once the tempo's taps are over: the second and third taps set the delays of taps 1 and 2,
    // the MIDI tap tap 3's.
    const Press tapMode{"TAP", tapPadModeSwitch, kTapPosition};
    const Press tapAfter150{"the tap pad", tapPad, 0.5f, 150};
    ClickCase delayTaps{"TAP, then the tap pad three times, 150 ms apart, across a block",
                        {tapMode, tapAfter150, tapAfter150, tapAfter150},
                        kHoldMs + 150};
    delayTaps.midiTap = true;
    delayTaps.restBeforeMs = 2100;
    delayTaps.textsAfter = {
        {kTapTempoPad, "Tap"}, {kDelayTimeTap0, "150"}, {kDelayTimeTap0 + 1, "350"}, {kDelayTimeTap0 + 2, "400"}};
    cases.push_back(delayTaps);
    return cases;
}

class QuickClicks : public editortest::PlayedClickTest {
protected:
    // What the window shows after one mouse event, with the learn state and the meter mode the editor
    // reads then.
    struct Moment {
        std::string event;
        ShownAndSaved seen;
        bool learning = false;
        bool learnLit = false;
        float meterMode = 0.0f;
        float meterModeShown = 0.0f;
    };
    // What one case left.
    struct Outcome {
        std::vector<Moment> moments;
        bool learningAfterPresses = false;
        uint8_t mixControllerEntry = 0;
        uint8_t unmappedControllerEntry = 0;
        float mixReadBack = 0.0f;
        std::vector<std::string> textsAfter;
    };
    struct Run {
        std::vector<Outcome> cases;
        ShownAndSaved atTheEnd;
    };

    // Every case in turn on one instance (the window and the host's work as a user meets them one
    // after the other), then the host plays on.
    Run run(const std::vector<ClickCase>& cases, HostPath path) {
        start(kSetUp, path);
        Run seen;
        for (size_t i = 0; i < cases.size(); ++i) {
            pass(cases[i].restBeforeMs);
            seen.cases.push_back(play(cases[i], int(kMixValueOfFirstCase + i)));
        }
        playOn();
        seen.atTheEnd = look();
        return seen;
    }

    // The presses, then the controller moved to mixValue (and a tap on a MIDI pedal) as a host's audio
    // thread hands them over, then a click on tap 1's filter switch.
    Outcome play(const ClickCase& c, int mixValue) {
        tapestrine::effect::MidiCcMap& map = *effect->getMidiMap();
        map.setEntry(kMixController, kOutputMix);
        map.setEntry(kTapPadController, kTapPad);
        map.setEntry(kUnmappedController, kEndMIDIparameters);
        placeBlockOf(kBlockOf8192, c.blockAfterFirstPressMs);
        Outcome seen;
        for (const Press& press : c.presses) {
            pass(press.msBefore);
            click(press.what, press.control, press.down, seen);
        }
        if (c.hostRestarts) {
            restartHost();
            moment(seen, "the host's stop and start");
        }
        seen.learningAfterPresses = learning();
        pass(60);
        sendControlChange(kUnmappedController, mixValue);
        sendControlChange(kMixController, mixValue);
        if (c.midiTap) {
            sendControlChange(kTapPadController, 127);
            sendControlChange(kTapPadController, 0);
        }
        pass(45);
        click("tap 1's filter switch", tap1FilterSwitch, 0.5f, seen);
        seen.mixControllerEntry = map.entry(kMixController);
        seen.unmappedControllerEntry = map.entry(kUnmappedController);
        for (const auto& [index, expected] : c.textsAfter) seen.textsAfter.push_back(text(index));
        seen.mixReadBack = effect->getAeffect()->getParameter(effect->getAeffect(), kOutputMix);
        return seen;
    }

    void moment(Outcome& seen, const std::string& event) {
        Moment m;
        m.event = event;
        m.seen = look(false);
        m.learning = learning();
        m.learnLit = editor()->midi.midiLearnButton->getValue() != 0.0f;
        m.meterMode = editorReads(kMeterMode);
        m.meterModeShown = editor()->meters.meterModeSwitch->getValue();
        seen.moments.push_back(std::move(m));
    }

    // Press, hold, release, as a hand does; the window is looked at after the press and the release.
    void click(const std::string& what, ControlOf control, float down, Outcome& seen) {
        clickAndLook(what, control, down, [&](const std::string& event) { moment(seen, event); });
    }

    // Taps 2 and 3 on, so that the pad's delays reach the sound; NOTE mode, so that its tempo does.
    inline static const Writes kSetUp = {{kOnOffTap0 + 1, 1.0f}, {kOnOffTap0 + 2, 1.0f}, {kTimeTempoSync, 0.5f}};
    // Each case moves the controller to a value of its own, so its Mix tells whether it drove it.
    static constexpr int kMixValueOfFirstCase = 40;
};

int failuresSoFar() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

TEST_F(QuickClicks, ShowLearnAndTakeTheControllerAsWithEachChangeAppliedAtOnce) {
    std::vector<ClickCase> cases = clickCases();
    if (kSanitizedBuild) cases.resize(3);
    const Run reference = run(cases, HostPath::kSuspended);
    for (const HostPath path : {HostPath::kSuspended, HostPath::kBlocksOf512, HostPath::kBlocksOf8192,
                                HostPath::kPaused, HostPath::kRightAfterAResume}) {
        SCOPED_TRACE(nameOf(path));
        const Run seen = path == HostPath::kSuspended ? reference : run(cases, path);
        ASSERT_EQ(seen.cases.size(), cases.size());
        // The first event that goes wrong says enough: what follows inherits it.
        bool wrong = false;
        for (size_t i = 0; i < cases.size(); ++i) {
            const ClickCase& c = cases[i];
            const Outcome& outcome = seen.cases[i];
            SCOPED_TRACE(c.name);
            // Learning where the clicks leave it; the last controller learned only then, else driving Mix.
            EXPECT_EQ(outcome.learningAfterPresses, c.learningAfter) << "MIDI learn once the presses are done";
            EXPECT_EQ(outcome.mixControllerEntry, c.learningAfter ? uint8_t(kActiveFilter0) : uint8_t(kOutputMix))
                << "what the controller drives";
            EXPECT_EQ(outcome.unmappedControllerEntry, uint8_t(kEndMIDIparameters))
                << "the controller heard before the last one is learned";
            EXPECT_EQ(outcome.mixReadBack == float(kMixValueOfFirstCase + int(i)) / 127, !c.learningAfter)
                << "Mix reads back " << outcome.mixReadBack;
            for (size_t t = 0; t < c.textsAfter.size(); ++t)
                EXPECT_EQ(outcome.textsAfter[t], c.textsAfter[t].second) << parameterIndexName(c.textsAfter[t].first);
            const std::vector<Moment>& expected = reference.cases[i].moments;
            ASSERT_EQ(outcome.moments.size(), expected.size());
            for (size_t n = 0; n < outcome.moments.size() && !wrong; ++n) {
                const Moment& m = outcome.moments[n];
                SCOPED_TRACE("after " + m.event);
                const int failuresBefore = failuresSoFar();
                EXPECT_EQ(m.learnLit, m.learning) << "the LEARN button lit (1) while MIDI learn is on (1), or neither";
                EXPECT_EQ(m.meterModeShown, m.meterMode) << "the meter mode switch shows the mode in effect";
                if (path != HostPath::kSuspended) expectAlike(m.seen, expected[n].seen, nameOf(HostPath::kSuspended));
                wrong = failuresSoFar() != failuresBefore;
            }
        }
        if (path == HostPath::kSuspended || wrong) continue;
        SCOPED_TRACE("at the end");
        expectAlike(seen.atTheEnd, reference.atTheEnd, nameOf(HostPath::kSuspended));
    }
}

// The host taps the pad (its own index, as a MIDI pedal mapped to it does): every tap counts once, at
// the moment the host makes it, whichever path applies the change, so the pad's sequence and the
// delays it sets are the same taps made while suspended.
TEST_F(QuickClicks, TapsTheHostSendsThePadCountOnceAsTheyAreMade) {
    struct Seen {
        int taps;
        std::vector<std::string> delays;
    };
    auto run = [&](HostPath path) {
        start(kSetUp, path);
        AEffect* e = effect->getAeffect();
        for (int t = 0; t < 3; ++t) {
            e->setParameter(e, kTapPad, 1.0f);
            pass(20);
            e->setParameter(e, kTapPad, 0.0f);
            pass(180);
        }
        pass(400);
        return Seen{int(editor()->pad.tapCount),
                    {text(kDelayTimeTap0), text(kDelayTimeTap0 + 1), text(kDelayTimeTap0 + 2)}};
    };
    const Seen reference = run(HostPath::kSuspended);
    EXPECT_EQ(reference.taps, 3);
    for (const HostPath path :
         {HostPath::kBlocksOf512, HostPath::kBlocksOf8192, HostPath::kPaused, HostPath::kRightAfterAResume}) {
        SCOPED_TRACE(nameOf(path));
        const Seen seen = run(path);
        EXPECT_EQ(seen.taps, reference.taps);
        EXPECT_EQ(seen.delays, reference.delays);
    }
}

}  // namespace quickclicks
