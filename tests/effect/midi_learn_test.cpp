// MIDI learn: the sequence the user goes through (learn button, controller, control), which
// controls can be learned and for which parameter, and the ways learning ends without a change.
#include <functional>

#include "tests/effect/midi_fixture.h"

namespace {

using tapestrine::effect::kUnassignedCc;

class MidiLearn : public MidiTest {
protected:
    // Learn button on, a controller moved, a control operated.
    void learn(uint8_t controller, VstInt32 tag) {
        learnOn();
        send({{0xB4, controller, 99}});
        effect->learnMidiForTag(tag);
    }

    bool learning() { return effect->getParameterInternal(kMIDILearnVEK417) != 0.0f; }
};

TEST_F(MidiLearn, ControllerGoesToTheControlsParameterAndLeavesEveryOther) {
    map().setEntry(10, kAmtTap3);
    map().setEntry(119, kAmtTap3);
    map().setEntry(0, kAmtTap3);
    map().setEntry(64, kGainTap0);
    drainEditor();

    learn(64, kAmtTap3Display);

    EXPECT_EQ(map().entry(64), kAmtTap3);
    EXPECT_EQ(map().entry(10), kUnassignedCc);
    EXPECT_EQ(map().entry(119), kUnassignedCc);
    EXPECT_EQ(map().entry(0), kAmtTap3);  // controller 0 is never visited by learning
    EXPECT_EQ(effect->findMidiCC(kAmtTap3), 64);
    EXPECT_EQ(effect->findMidiCC(kGainTap0), 128);
    // Learning is over and the learn button was told so.
    EXPECT_FALSE(learning());
    auto posted = drainEditor();
    ASSERT_EQ(posted.count(kMIDILearnVEK417), 1u);
    EXPECT_EQ(posted[kMIDILearnVEK417].value, 0.0f);

    // The learned controller now drives the parameter as automation; the events' owner has ended
    // learning in the engine before it (the controller heard is forgotten).
    host.clear();
    send({{0xB9, 64, 127}});
    EXPECT_EQ(automations(), (std::vector<std::pair<VstInt32, float>>{{kAmtTap3, 1.0f}}));
    EXPECT_EQ(effect->getEngine().learnedCc, 128);
}

// Which parameter each kind of control stands for when it is learned.
TEST_F(MidiLearn, TagsTranslateToTheParameterTheControlEdits) {
    const struct {
        VstInt32 tag;
        int32_t parameter;  // -1: learning ends with no assignment
    } cases[] = {
        {kOnOff, kOnOff},
        {kVARiationRev, kVARiationRev},
        {kTapPad, kTapPad},
        {kNumMod, kFreqMod},
        {kDenomMod, kFreqMod},
        {kGainTap0Display, kGainTap0},
        {kGainTap7Display, kGainTap7},
        {kAmtTap3Display, kAmtTap3},
        {kWidthTap0Display, kWidthTap0},
        {kPanTap7Display, kPanTap7},
        {kCutFilter0Display, kCutFilter0},
        {kGainFilter2Display, kGainFilter2},
        {kDepthFilter7Display, kDepthFilter7},
        {kSaturationDrv0Display, kSaturationDrv0},
        {kDryWetRev7Display, kDryWetRev7},
        {kCurrentNoteDown, kCurrentNote},
        {kCurrentNoteUp, kCurrentNote},
        {kCurrentTempoUp, kCurrentTempo},
        {kCurrentTempoDown, kCurrentTempo},
        {kDelayTimeTap0Down, kDelayTimeTap0},
        {kDelayTimeTap7Down, kDelayTimeTap7},
        {kDelayTimeTap3Up, kDelayTimeTap3},
        // Controls that cannot be learned.
        {kZoomDelay, -1},
        {kPhaseFilter0, -1},
        {kPhaseFilter7, -1},
        {kLinkTap4, -1},
        {kTapToFB0, -1},
        {kLinkPanFB, -1},
        {kZoomDelayPlus, -1},
        {kZoomDelayMinus, -1},
        {kMeterMode, -1},
        {kMIDILearnVEK417, -1},
        {kPanic, -1},
        {kVEK417, -1},
        // Indices that are no parameter.
        {kNumParams, -1},
        {kEndMIDIparameters, -1},
        {kResetOnOffKick, -1},
        {kAllParams, -1},
        {kLoadBankTag, -1},
        {-1, -1},
        {100000, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag);
        map().reset();
        learn(50, c.tag);
        EXPECT_EQ(map().entry(50), c.parameter < 0 ? kUnassignedCc : uint8_t(c.parameter));
        for (int32_t cc = 0; cc < tapestrine::effect::kMidiCcMapSize; ++cc) {
            if (cc != 50) {
                EXPECT_EQ(map().entry(cc), kUnassignedCc) << cc;
            }
        }
        EXPECT_FALSE(learning());
    }
}

// The editor's answer to "which parameter is being dragged" uses the same translation, without
// the list of controls that cannot be learned.
TEST_F(MidiLearn, EditedParameterUsesTheSameTranslation) {
    const std::pair<VstInt32, VstInt32> cases[] = {
        {0, 0},    {7, 7},    {9, 11},    {10, 11},   {11, 11},   {120, 120}, {219, 48},
        {230, 35}, {250, 71}, {290, 119}, {298, 151}, {306, 167}, {309, 6},   {312, 5},
        {313, 24}, {320, 31}, {328, 31},  {333, 333}, {429, 429},
    };
    for (const auto& [tag, parameter] : cases) {
        editor()->noteEditState(true, tag);
        EXPECT_EQ(editor()->getEditedParameter(), parameter) << tag;
    }
    editor()->noteEditState(false, 230);
    EXPECT_EQ(editor()->getEditedParameter(), kNumParams);
    editor()->noteEditState(true, -3);
    EXPECT_EQ(editor()->getEditedParameter(), kNumParams);
    editor()->noteEditState(true, 230);
    dispatch(effEditClose);
    EXPECT_EQ(editor()->getEditedParameter(), kNumParams);
}

// Ways learning ends without an assignment: the map stays exactly as it was.
TEST_F(MidiLearn, LearningEndsWithoutChangeWhenNothingUsableWasHeard) {
    const struct {
        const char* what;
        std::function<void()> steps;
    } cases[] = {
        {"no controller heard", [this] { learnOn(); }},
        {"only notes heard",
         [this] {
             learnOn();
             send({{0x90, 64, 100}});
         }},
        {"a channel-mode controller heard",
         [this] {
             learnOn();
             send({{0xB0, 121, 0}});
         }},
        {"a parameter change after the controller",
         [this] {
             learnOn();
             send({{0xB0, 64, 1}});
             effect->setParameter(kOutputMix, 0.3f);
         }},
        {"the learn button pressed again",
         [this] {
             learnOn();
             send({{0xB0, 64, 1}});
             effect->learnMidiForTag(kMIDILearnVEK417);
         }},
        {"learning never switched on",
         [this] {
             send({{0xB0, 64, 1}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        map().reset();
        map().setEntry(30, kGainTap2);
        c.steps();
        effect->learnMidiForTag(kGainTap2);
        EXPECT_EQ(map().entry(30), kGainTap2);
        EXPECT_EQ(map().entry(64), kUnassignedCc);
        EXPECT_EQ(effect->findMidiCC(kGainTap2), 30);
        EXPECT_FALSE(learning());
    }
}

// Controller 0 heard: the parameter leaves controllers 1..119 and nothing is assigned.
TEST_F(MidiLearn, ControllerZeroOnlyRemovesTheParameter) {
    map().setEntry(30, kGainTap2);
    map().setEntry(0, kGainTap2);
    learn(0, kGainTap2);
    EXPECT_EQ(map().entry(30), kUnassignedCc);
    EXPECT_EQ(map().entry(0), kGainTap2);
    EXPECT_EQ(effect->findMidiCC(kGainTap2), 128);
    // Controller 0 still drives it.
    send({{0xB0, 0, 127}});
    EXPECT_EQ(automations().back(), std::make_pair(VstInt32{kGainTap2}, 1.0f));
}

// Several controllers on one parameter (from a settings file): all drive it, the lowest is found.
TEST_F(MidiLearn, SeveralControllersDriveOneParameter) {
    for (int cc : {90, 5, 42}) map().setEntry(cc, kInputGain);
    EXPECT_EQ(effect->findMidiCC(kInputGain), 5);
    send({{0xB0, 90, 127}, {0xB0, 42, 0}, {0xB0, 5, 127}});
    EXPECT_EQ(automations().size(), 3u);
    effect->resetMidiMap();
    EXPECT_EQ(effect->findMidiCC(kInputGain), 128);
    map().setEntry(5, kInputGain);
    effect->clearMidiMap();
    EXPECT_EQ(map().entry(5), kUnassignedCc);
}

}  // namespace
