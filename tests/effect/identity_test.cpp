// What the effect tells the host about itself, asked through the dispatcher as a host asks.
#include <algorithm>
#include <cstring>
#include <iterator>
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

// Until createEffectInstance returns the host has no effect to look at: construction only asks
// (its version, whether it sends MIDI), also when it applies stored start-up defaults. The host's
// resume then asks for MIDI, only from a host that sends it.
TEST(IdentityConstruction, OnlyQueriesReachTheHostUntilItHasTheEffect) {
    tapestrine::os::MemoryRegistryStore registry;
    tapestrine::os::ManualClock clock;
    tapestrine::os::setRegistryForTesting(&registry);
    tapestrine::os::setClockForTesting(&clock);
    const VstInt32 queries[] = {audioMasterVersion, audioMasterCanDo, audioMasterGetTime,
                                audioMasterGetSampleRate, audioMasterGetBlockSize, audioMasterGetVendorString,
                                audioMasterGetProductString, audioMasterGetVendorVersion, audioMasterGetLanguage,
                                audioMasterCurrentId, audioMasterGetDirectory};
    for (bool defaults : {false, true}) {
        for (VstIntPtr answer : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "start-up defaults " << defaults << ", host sends MIDI " << answer);
            RecordingHost host;
            host.setCanDo("sendVstMidiEvent", answer);
            AudioEffect* effect = createEffectInstance(host.callback());
            ASSERT_NE(effect, nullptr);
            for (const HostCall& call : host.calls())
                EXPECT_NE(std::find(std::begin(queries), std::end(queries), call.opcode), std::end(queries))
                    << "opcode " << call.opcode << " index " << call.index;
            EXPECT_EQ(host.count(audioMasterVersion), 1u);
            EXPECT_GE(host.count(audioMasterCanDo), 1u);
            AEffect* e = effect->getAeffect();
            e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
            EXPECT_EQ(host.count(audioMasterWantMidi), answer ? 1u : 0u);
            if (!defaults) {
                // The next instance starts from a stored default bank and preset.
                auto* editor = static_cast<tapestrine::CPresetSystemEditor*>(effect->getEditor());
                ASSERT_NE(editor, nullptr);
                editor->storeDefaultBank();
                editor->storeDefaultPreset();
            }
            e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
        }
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
