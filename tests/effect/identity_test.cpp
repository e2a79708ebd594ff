// What the effect tells the host about itself, asked through the dispatcher as a host asks.
#include <cstring>
#include <string>

#include "editor/vek417_editor.h"
#include "tests/effect/effect_fixture.h"

namespace {

using IdentityTest = EffectTest;

TEST_F(IdentityTest, AEffectDescribesTheDelay) {
    createEffect();
    const AEffect* e = effect->getAeffect();
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->numPrograms, 1);
    EXPECT_EQ(e->numParams, 216);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->uniqueID, 0x56343137);  // "V417"
    EXPECT_EQ(e->initialDelay, 0);
    const VstInt32 wanted = effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks;
    EXPECT_EQ(e->flags & wanted, wanted);
    EXPECT_EQ(e->flags & effFlagsIsSynth, 0);
}

TEST_F(IdentityTest, NamesVendorVersionAndCategory) {
    createEffect();
    struct Case {
        VstInt32 opcode;
        const char* text;
    };
    const Case cases[] = {
        {effGetEffectName, "VEK 417 Tapestrine"},
        {effGetProductString, "VEK 417 Tapestrine - 8 tap delay plug-in"},
        {effGetVendorString, "vek-mirthwave.eu"},
    };
    for (const Case& c : cases) {
        char buffer[80];
        std::memset(buffer, 0x55, sizeof buffer);
        EXPECT_EQ(dispatch(c.opcode, 0, 0, buffer), 1) << c.opcode;
        EXPECT_STREQ(buffer, c.text) << c.opcode;
    }
    char vendor[80];
    dispatch(effGetVendorString, 0, 0, vendor);
    EXPECT_EQ(std::strlen(vendor), 16u);
    EXPECT_EQ(dispatch(effGetVendorVersion), 0x01070000);
    EXPECT_EQ(dispatch(effGetPlugCategory), kPlugCategEffect);
}

TEST_F(IdentityTest, VersionTextForTheAboutBox) {
    createEffect();
    char text[VEK417::kVersionTextSize];
    std::memset(text, 0x55, sizeof text);
    effect->getVersionText(text);
    EXPECT_STREQ(text, "1.7.0 build 394");
    // The editor asked for the same text while it was built.
    EXPECT_STREQ(editorObject()->getVersionText(), "1.7.0 build 394");
}

// We receive MIDI exactly when the host says it can send it, whatever non-zero answer it gives;
// every other question answers "don't know" (0), never "no".
TEST_F(IdentityTest, CanDoFollowsTheHostForMidiAndOtherwiseAnswersZero) {
    createEffect();
    struct Case {
        VstIntPtr hostAnswer;
        const char* asked;
        VstIntPtr expected;
    };
    const Case cases[] = {
        {1, "receiveVstMidiEvent", 1},
        {-1, "receiveVstMidiEvent", 1},
        {7, "receiveVstMidiEvent", 1},
        {0, "receiveVstMidiEvent", 0},
        {1, "sendVstMidiEvent", 0},
        {1, "receiveVstMidiEvents", 0},
        {1, "bypass", 0},
        {1, "", 0},
    };
    for (const Case& c : cases) {
        host.setCanDo("sendVstMidiEvent", c.hostAnswer);
        host.clear();
        char text[64];
        std::strcpy(text, c.asked);
        EXPECT_EQ(dispatch(effCanDo, 0, 0, text), c.expected) << c.asked << " host " << c.hostAnswer;
        const bool asksHost = std::strcmp(c.asked, "receiveVstMidiEvent") == 0;
        EXPECT_EQ(host.count(audioMasterCanDo), asksHost ? 1u : 0u) << c.asked;
    }
}

// Construction asks the host whether it sends MIDI, and asks for MIDI only when it does.
TEST(IdentityConstruction, WantsMidiOnlyFromAHostThatSendsIt) {
    tapestrine::os::MemoryRegistryStore registry;
    tapestrine::os::ManualClock clock;
    tapestrine::os::setRegistryForTesting(&registry);
    tapestrine::os::setClockForTesting(&clock);
    for (VstIntPtr answer : {0, 1}) {
        RecordingHost host;
        host.setCanDo("sendVstMidiEvent", answer);
        AudioEffect* effect = createEffectInstance(host.callback());
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(host.count(audioMasterVersion), 1u);
        EXPECT_GE(host.count(audioMasterCanDo), 1u);
        EXPECT_EQ(host.count(audioMasterWantMidi), answer ? 1u : 0u);
        AEffect* e = effect->getAeffect();
        e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
    }
    tapestrine::os::setClockForTesting(nullptr);
    tapestrine::os::setRegistryForTesting(nullptr);
}

TEST(IdentityConstruction, HostWithoutAVersionGetsNoEffect) {
    RecordingHost host;
    host.setAnswer(audioMasterVersion, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(createEffectInstance(host.callback()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(createEffectInstance(nullptr), nullptr);
}

}  // namespace
