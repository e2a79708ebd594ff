// The bridge's AAX description: the exact calls, values and order a host sees, the three channel
// configurations, and the cases where the host's collection gives no descriptor.
#include <gtest/gtest.h>

#include "aax/bridge_description.h"
#include "aax/juce_aax_processor.h"
#include "platform/aax/testing/recording_description.h"
#include "tests/aax/bridge_fixture.h"

namespace tapestrine::bridge::testing {
namespace {

using aax_testing::RecordingCollection;
using Log = std::vector<std::string>;

// The calls that describe configuration (native ID, AudioSuite ID, input and output stems).
Log configurationCalls(const char* native, const char* audioSuite, const char* inStem, const char* outStem) {
    // Eighteen calls per channel configuration. Only the native ID, the AudioSuite ID and the two
    // stem properties vary between configurations.
    return {"NewComponentDescriptor",
            "AddAudioIn(0)",
            "AddAudioOut(1)",
            "AddAudioBufferLength(2)",
            "AddDataInPort(3,4,1)",
            "AddMIDINode(4,0,VEK 417 Tapestrine,0xffff)",
            "AddPrivateData(5,8,0)",
            "NewPropertyMap",
            "AddProperty(11,0x56454b6d)",  // 'VEKm'
            "AddProperty(12,0x56343137)",  // 'V417'
            "AddProperty(60,0x1)",
            std::string("AddProperty(51,") + inStem + ")",
            std::string("AddProperty(52,") + outStem + ")",
            std::string("AddProperty(13,") + native + ")",
            std::string("AddProperty(14,") + audioSuite + ")",
            "AddProperty(304,0x0)",
            "AddProcessProc_Native(proc,map,null,null,null)",
            "AddComponent"};
}

// Mono and mono-to-stereo differ in native ID and output stem but share the AudioSuite ID. Stereo
// uses stem 0x10002 on both sides.
const Log kMono = configurationCalls("0x34313773", "0x34313761", "0x1", "0x1");              // 417s, 417a
const Log kMonoToStereo = configurationCalls("0x34313778", "0x34313761", "0x1", "0x10002");  // 417x, 417a
const Log kStereo = configurationCalls("0x3431376d", "0x34313762", "0x10002", "0x10002");    // 417m, 417b

// Concatenates the parts in the order given, keeping duplicates.
Log join(std::initializer_list<Log> parts) {
    Log all;
    for (const Log& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The effect-level calls before any configuration. The name is added twice, and proc pointer 1 is
// added before 0.
const Log kHead = {"NewDescriptor",   "AddName(VEK 417 Tapestrine)", "AddName(VEK 417 Tapestrine)",
                   "AddCategory(16)", "AddProcPtr(proc,1)",          "AddProcPtr(proc,0)"};
// Package-level calls after all three configurations. The package name is added twice, as in the
// head.
const Log kTail = {"AddEffect(\"eu.vek-mirthwave.aax.v417\")", "SetManufacturerName(VEKmirthwave)",
                   "AddPackageName(VEK 417 Tapestrine)", "AddPackageName(VEK 417 Tapestrine)",
                   "SetPackageVersion(0x10601)"};

// The full log must be the head, then mono, mono-to-stereo and stereo in that order, then the
// tail. Description must also load no file from the relocated module.
TEST(AaxDescription, CallsInOrderWithEveryValue) {
    RelocatedModule module(kFakeMainFolder);
    RecordingCollection collection;
    EXPECT_EQ(GetEffectDescriptions(&collection), AAX_SUCCESS);
    EXPECT_EQ(collection.log.entries(), join({kHead, kMono, kMonoToStereo, kStereo, kTail}));
    // Describing loads nothing.
    EXPECT_TRUE(module.loadedPaths.empty());

    ASSERT_EQ(collection.effects.size(), 1u);
    const auto& effect = *collection.effects[0].second;
    EXPECT_EQ(effect.procs.at(kAAX_ProcPtrID_Create_EffectParameters),
              reinterpret_cast<void*>(&JuceAAX_Processor::Create));
    // Each of the three components uses the same process function. Its field count equals the
    // number of pointer-sized slots in JuceAAX_ProcessContext.
    ASSERT_EQ(effect.components.size(), 3u);
    for (const auto* c : effect.components) {
        EXPECT_EQ(c->processProc, &JuceAAX_Processor::AlgorithmProcessFunction);
        EXPECT_EQ(c->fieldCount(), int32_t(sizeof(JuceAAX_ProcessContext) / sizeof(void*)));
    }
}

// When the collection refuses the effect descriptor, the call fails with AAX_ERROR_NULL_OBJECT and
// logs nothing beyond the refused request. A null collection fails the same way.
TEST(AaxDescription, NoEffectDescriptorDescribesNothing) {
    RecordingCollection collection(false);
    EXPECT_EQ(GetEffectDescriptions(&collection), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(collection.log.entries(), Log{"NewDescriptor -> null"});
    EXPECT_EQ(GetEffectDescriptions(nullptr), AAX_ERROR_NULL_OBJECT);
}

// Refused indexes select configurations: 0 is mono, 1 is mono-to-stereo and 2 is stereo. Each
// refused one shrinks to a single null line while the head and tail stay, and the call still
// succeeds even when all three are refused.
TEST(AaxDescription, ConfigurationWithoutComponentDescriptorIsLeftOut) {
    struct Case {
        std::set<int> refused;
        Log middle;
    } cases[] = {
        {{0}, join({{"NewComponentDescriptor -> null"}, kMonoToStereo, kStereo})},
        {{1}, join({kMono, {"NewComponentDescriptor -> null"}, kStereo})},
        {{0, 1, 2},
         {"NewComponentDescriptor -> null", "NewComponentDescriptor -> null", "NewComponentDescriptor -> null"}},
    };
    // Each case uses a fresh collection, so logs from earlier cases do not accumulate.
    for (const Case& c : cases) {
        RecordingCollection collection(true, c.refused);
        EXPECT_EQ(GetEffectDescriptions(&collection), AAX_SUCCESS);
        EXPECT_EQ(collection.log.entries(), join({kHead, c.middle, kTail}));
    }
}

}  // namespace
}  // namespace tapestrine::bridge::testing
