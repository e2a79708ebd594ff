// AudioEffect / AudioEffectX as the effect uses them: the AEffect they build, the flag setters,
// the parameter and audio trampolines, and every notice and query sent to the host.
#include "tests/platform_vst/probe_effect.h"
#include "tests/support/recording_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// The effect is held by unique_ptr since these tests never send effClose; aeffect is read from it
// at construction, which works because effect is declared first.
struct EffectFixture : ::testing::Test {
    RecordingHost host;
    std::unique_ptr<ProbeEffect> effect{new ProbeEffect(host.callback())};
    AEffect* aeffect = effect->getAeffect();
};

// The AEffect carries the magic, the program and parameter counts given to the constructor and all
// four audio and dispatch entry points; flags start at 0 and the sample rate at 44100.
TEST_F(EffectFixture, ConstructorBuildsAnAeffectThatLeadsBackToTheObject) {
    EXPECT_EQ(0x56737450, aeffect->magic);
    EXPECT_EQ(ProbeEffect::kPrograms, aeffect->numPrograms);
    EXPECT_EQ(ProbeEffect::kParams, aeffect->numParams);
    // fromAeffect maps the AEffect back to this very C++ object.
    EXPECT_EQ(effect.get(), AudioEffect::fromAeffect(aeffect));
    EXPECT_NE(nullptr, aeffect->dispatcher);
    EXPECT_NE(nullptr, aeffect->process);
    EXPECT_NE(nullptr, aeffect->processReplacing);
    EXPECT_NE(nullptr, aeffect->processDoubleReplacing);
    EXPECT_EQ(0, aeffect->flags);
    EXPECT_EQ(44100.0f, effect->getSampleRate());
    EXPECT_EQ(2400, aeffect->dispatcher(aeffect, effGetVstVersion, 0, 0, nullptr, 0.0f));
    // The constructor asks the host nothing: the effect decides when to talk to it.
    EXPECT_TRUE(host.calls().empty());
}

// Each flag setter must add or remove only its own bit, leaving effFlagsHasEditor, set beforehand,
// untouched; the plain setters copy their values straight into the AEffect fields.
TEST_F(EffectFixture, SettersWriteTheAeffectFields) {
    const struct {
        const char* what;
        std::function<void(bool)> set;
        VstInt32 flag;
    } flags[] = {
        {"canProcessReplacing", [&](bool on) { effect->canProcessReplacing(on); }, effFlagsCanReplacing},
        {"canDoubleReplacing", [&](bool on) { effect->canDoubleReplacing(on); }, effFlagsCanDoubleReplacing},
        {"programsAreChunks", [&](bool on) { effect->programsAreChunks(on); }, effFlagsProgramChunks},
        {"isSynth", [&](bool on) { effect->isSynth(on); }, effFlagsIsSynth},
        {"noTail", [&](bool on) { effect->noTail(on); }, effFlagsNoSoundInStop},
    };
    for (const auto& f : flags) {
        SCOPED_TRACE(f.what);
        aeffect->flags = effFlagsHasEditor;
        f.set(true);
        EXPECT_EQ(effFlagsHasEditor | f.flag, aeffect->flags);
        f.set(false);
        EXPECT_EQ(effFlagsHasEditor, aeffect->flags);
    }
    effect->setUniqueID(0x56343137);
    effect->setNumInputs(2);
    effect->setNumOutputs(2);
    effect->setInitialDelay(64);
    EXPECT_EQ(0x56343137, aeffect->uniqueID);
    EXPECT_EQ(2, aeffect->numInputs);
    EXPECT_EQ(2, aeffect->numOutputs);
    EXPECT_EQ(64, aeffect->initialDelay);
}

// Index 4 is in range, so getParameter returns the probe's 0.25 * 4 = 1.0; indices at kParams or
// below 0 are dropped by the trampolines and read as 0.0f, leaving only the two valid calls in the
// log.
TEST_F(EffectFixture, ParameterTrampolinesPassValidIndicesOnly) {
    aeffect->setParameter(aeffect, 4, 0.5f);
    EXPECT_EQ(1.0f, aeffect->getParameter(aeffect, 4));
    aeffect->setParameter(aeffect, ProbeEffect::kParams, 0.5f);
    aeffect->setParameter(aeffect, -1, 0.5f);
    EXPECT_EQ(0.0f, aeffect->getParameter(aeffect, ProbeEffect::kParams));
    EXPECT_EQ(0.0f, aeffect->getParameter(aeffect, -3));
    EXPECT_EQ((std::vector<std::string>{"setParameter(4,0.500000)", "getParameter(4)"}), effect->log);
}

// A negative frame count is not forwarded, so only the 8-frame block is logged. The probe does not
// override the double version, and with two outputs set the base one clears both output buffers,
// which the 0.75 fill makes visible.
TEST_F(EffectFixture, ProcessTrampolinesForwardBlocksAndDoubleDefaultsToSilence) {
    float left[8] = {}, right[8] = {};
    float* channels[2] = {left, right};
    aeffect->processReplacing(aeffect, channels, channels, 8);
    aeffect->processReplacing(aeffect, channels, channels, -8);
    EXPECT_EQ(std::vector<std::string>{"processReplacing(8)"}, effect->log);

    effect->setNumOutputs(2);
    double in[8], outLeft[8], outRight[8];
    for (int i = 0; i < 8; ++i) in[i] = outLeft[i] = outRight[i] = 0.75;
    double* inputs[2] = {in, in};
    double* outputs[2] = {outLeft, outRight};
    aeffect->processDoubleReplacing(aeffect, inputs, outputs, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(0.0, outLeft[i]);
        EXPECT_EQ(0.0, outRight[i]);
    }
    // The deprecated accumulating form leaves the host's buffers alone.
    left[0] = 0.5f;
    aeffect->process(aeffect, channels, channels, 8);
    EXPECT_EQ(0.5f, left[0]);
}

// setParameter must have run when the host hears of the change, so that a host reading the value
// back from inside audioMasterAutomate sees the new one.
TEST_F(EffectFixture, SetParameterAutomatedSetsThenTellsTheHostTheSameIndexAndValue) {
    // This setParameter counts the automate notices already sent; a count of 0 afterwards proves
    // it ran before audioMasterAutomate, and the start value of 99 shows whether it ran at all.
    struct Watching : ProbeEffect {
        using ProbeEffect::ProbeEffect;
        RecordingHost* host = nullptr;
        size_t automatesBefore = 99;
        void setParameter(VstInt32 index, float value) override { automatesBefore = host->count(audioMasterAutomate); }
    } watching(host.callback());
    watching.host = &host;
    // The single audioMasterAutomate must carry the effect's own AEffect, the index, and the value
    // in opt.
    watching.setParameterAutomated(3, 0.625f);
    EXPECT_EQ(0u, watching.automatesBefore);
    auto automates = host.callsOf(audioMasterAutomate);
    ASSERT_EQ(1u, automates.size());
    EXPECT_EQ(watching.getAeffect(), automates[0].effect);
    EXPECT_EQ(3, automates[0].index);
    EXPECT_EQ(0.625f, automates[0].opt);
}

// The host knows numParams parameters: an index outside them (an editor's private command) still
// reaches the effect's own setParameter, but no edit call carries it to the host.
TEST_F(EffectFixture, IndicesOutsideTheParametersReachTheEffectButNeverTheHost) {
    // Each in-range index sends begin, automate and end, three host calls; an out-of-range index
    // sends none, and beginEdit and endEdit then return false.
    const struct {
        VstInt32 index;
        size_t hostCalls;  // of automate, begin and end together
    } cases[] = {{0, 3}, {ProbeEffect::kParams - 1, 3}, {ProbeEffect::kParams, 0}, {329, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        host.clear();
        effect->log.clear();
        const bool begun = effect->beginEdit(c.index);
        effect->setParameterAutomated(c.index, 0.25f);
        const bool ended = effect->endEdit(c.index);
        // In every case setParameter itself runs once, with the index exactly as given.
        EXPECT_EQ(effect->log, std::vector<std::string>{"setParameter(" + std::to_string(c.index) + ",0.250000)"});
        EXPECT_EQ(host.calls().size(), c.hostCalls);
        if (c.hostCalls == 0) {
            EXPECT_FALSE(begun || ended);
        }
    }
}

// The host's canDo answer is read as a bool: 1, -1 and 2 all mean yes and only 0 means no; each
// query sends exactly one audioMasterCanDo carrying the text.
TEST_F(EffectFixture, CanHostDoTakesAnyNonZeroAnswerAsYes) {
    const struct {
        VstIntPtr answer;
        bool yes;
    } cases[] = {{1, true}, {-1, true}, {2, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        host.clear();
        host.setCanDo("sendVstMidiEvent", c.answer);
        EXPECT_EQ(c.yes, effect->canHostDo("sendVstMidiEvent"));
        auto asked = host.callsOf(audioMasterCanDo);
        ASSERT_EQ(1u, asked.size());
        EXPECT_EQ("sendVstMidiEvent", asked[0].text);
    }
}

// resume asks the host for MIDI with audioMasterWantMidi and value 1 only when the effect's canDo
// answers 1; answers of 0 and -1 send nothing.
TEST_F(EffectFixture, ResumeAsksForMidiOnlyWhenTheEffectCanReceiveIt) {
    const struct {
        VstInt32 canDo;
        size_t wantMidi;
    } cases[] = {{1, 1}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canDo);
        host.clear();
        effect->canDoAnswer = c.canDo;
        aeffect->dispatcher(aeffect, effMainsChanged, 0, 1, nullptr, 0.0f);
        EXPECT_EQ(c.wantMidi, host.count(audioMasterWantMidi));
        if (c.wantMidi) {
            EXPECT_EQ(1, host.callsOf(audioMasterWantMidi)[0].value);
        }
    }
}

// Each notice is exactly one host call carrying the effect's AEffect; sizeWindow sends the width
// as index and the height as value, and getTimeInfo sends its filter mask as value.
TEST_F(EffectFixture, NoticesReachTheHostWithTheirArguments) {
    const struct {
        const char* what;
        std::function<void()> send;
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
    } cases[] = {
        {"beginEdit", [&] { effect->beginEdit(3); }, audioMasterBeginEdit, 3, 0},
        {"endEdit", [&] { effect->endEdit(3); }, audioMasterEndEdit, 3, 0},
        {"updateDisplay", [&] { effect->updateDisplay(); }, audioMasterUpdateDisplay, 0, 0},
        {"wantEvents", [&] { effect->wantEvents(); }, audioMasterWantMidi, 0, 1},
        {"ioChanged", [&] { effect->ioChanged(); }, audioMasterIOChanged, 0, 0},
        {"sizeWindow", [&] { effect->sizeWindow(870, 583); }, audioMasterSizeWindow, 870, 583},
        {"getTimeInfo", [&] { effect->getTimeInfo(kVstTempoValid); }, audioMasterGetTime, 0, kVstTempoValid},
        {"getMasterVersion", [&] { effect->getMasterVersion(); }, audioMasterVersion, 0, 0},
        {"getCurrentProcessLevel", [&] { effect->getCurrentProcessLevel(); }, audioMasterGetCurrentProcessLevel, 0, 0},
        {"getAutomationState", [&] { effect->getAutomationState(); }, audioMasterGetAutomationState, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear();
        c.send();
        auto calls = host.calls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(c.opcode, calls[0].opcode);
        EXPECT_EQ(aeffect, calls[0].effect);
        EXPECT_EQ(c.index, calls[0].index);
        EXPECT_EQ(c.value, calls[0].value);
    }
}

// Until the recording host has time info, getTimeInfo gives null; afterwards the returned pointer
// reads the host's tempo of 133.
TEST_F(EffectFixture, TimeInfoIsTheHostsOwnStructureOrNull) {
    EXPECT_EQ(nullptr, effect->getTimeInfo(kVstTempoValid));
    VstTimeInfo info{};
    info.tempo = 133.0;
    info.flags = kVstTempoValid;
    host.setTimeInfo(info);
    VstTimeInfo* got = effect->getTimeInfo(kVstTempoValid);
    ASSERT_NE(nullptr, got);
    EXPECT_EQ(133.0, got->tempo);
}

// The vendor buffer is 8 bytes longer than the limit plus terminator and filled with '#': a
// 100-character answer must be cut to kVstMaxVendorStrLen characters plus a terminator, leaving
// the byte after the terminator untouched.
TEST_F(EffectFixture, HostTextsAreCutToTheirLimit) {
    host.setText(audioMasterGetVendorString, std::string(100, 'v'));
    char vendor[kVstMaxVendorStrLen + 1 + 8];
    std::memset(vendor, '#', sizeof(vendor));
    EXPECT_TRUE(effect->getHostVendorString(vendor));
    EXPECT_EQ(std::string(kVstMaxVendorStrLen, 'v'), vendor);
    EXPECT_EQ('#', vendor[kVstMaxVendorStrLen + 1]);

    // With no product text set, the query reports false and still leaves an empty string.
    char product[kVstMaxProductStrLen + 1];
    EXPECT_FALSE(effect->getHostProductString(product));
    EXPECT_STREQ("", product);
}

// With a null host callback every query reports false, null or 0, yet setParameterAutomated still
// reaches setParameter and getHostVendorString still empties the buffer.
TEST(EffectWithoutHost, AnswersEveryQueryWithNothingAndStillSetsParameters) {
    ProbeEffect effect(nullptr);
    effect.setParameterAutomated(1, 0.5f);
    EXPECT_EQ(std::vector<std::string>{"setParameter(1,0.500000)"}, effect.log);
    EXPECT_FALSE(effect.canHostDo("sendVstMidiEvent"));
    EXPECT_FALSE(effect.wantEvents());
    EXPECT_FALSE(effect.beginEdit(0));
    EXPECT_FALSE(effect.endEdit(0));
    EXPECT_FALSE(effect.updateDisplay());
    EXPECT_FALSE(effect.sizeWindow(10, 10));
    EXPECT_EQ(nullptr, effect.getTimeInfo(0));
    EXPECT_EQ(0, effect.getMasterVersion());
    char text[80] = "old";
    EXPECT_FALSE(effect.getHostVendorString(text));
    EXPECT_STREQ("", text);
}

// The effect owns its editor: destroying the effect at the end of the block deletes it.
TEST(EffectDestruction, DeletesTheEditor) {
    bool editorDeleted = false;
    {
        ProbeEffect effect(nullptr);
        effect.setEditor(new ProbeEditor(&effect, &editorDeleted));
    }
    EXPECT_TRUE(editorDeleted);
}

}  // namespace
