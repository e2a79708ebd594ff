// The processor probe and the start-up check on played processors: what each kind of processor is
// reported as, whether the effect may be created, the refusal message and the denormal mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect/dsp/engine_state.h"
#include "effect/processor_check.h"
#include "effect/processor_probe.h"
#include "tests/effect_probe/processor_fakes.h"

namespace tapestrine {
namespace {

using test::kEdxMmx;
using test::kEdxSse;
using test::kEdxSse2;
using test::PlayedProcessor;
using test::RecordingMessageBox;

// Each row plays one processor: cpuid says whether CPUID answers, edx is the leaf-1 feature word,
// the three Runs flags say which trial instructions run, features and osSupport are what the probe
// should report, admitted is the start-up verdict, and mxcsrMask is the denormal mode expected.
// The rows show that admission needs SSE and SSE2 both in osSupport while MMX does not matter, and
// that the mask has the extra 0x40 bit exactly in the rows whose osSupport includes kCpuSse2.
TEST(ProcessorCheck, PlayedProcessorsAgainstFeaturesAdmissionAndDenormalMode) {
    constexpr uint32_t kFtzOnly = 0x8800, kFtzDaz = 0x8840;
    const struct {
        const char* what;
        bool cpuid;
        uint32_t edx;
        bool mmxRuns, sseRuns, sse2Runs;
        uint32_t features, osSupport;
        bool admitted;
        uint32_t mxcsrMask;
    } cases[] = {
        {"no CPUID", false, 0, true, true, true, 0, 0, false, kFtzOnly},
        {"no extensions", true, 0, true, true, true, 0, 0, false, kFtzOnly},
        {"MMX only", true, kEdxMmx, true, true, true, kCpuMmx, kCpuMmx, false, kFtzOnly},
        // The signal path is SSE2 throughout: a processor without it would fail later, so it is
        // refused with the same message.
        {"SSE without SSE2", true, kEdxMmx | kEdxSse, true, true, true, kCpuMmx | kCpuSse, kCpuMmx | kCpuSse, false,
         kFtzOnly},
        {"SSE the system does not enable", true, kEdxMmx | kEdxSse | kEdxSse2, true, false, true, 7, kCpuMmx | kCpuSse2,
         false, kFtzDaz},
        {"SSE2 the system does not enable", true, kEdxMmx | kEdxSse | kEdxSse2, true, true, false, 7, kCpuMmx | kCpuSse,
         false, kFtzOnly},
        {"SSE and SSE2 without MMX", true, kEdxSse | kEdxSse2, true, true, true, kCpuSse | kCpuSse2, kCpuSse | kCpuSse2,
         true, kFtzDaz},
        {"full", true, kEdxMmx | kEdxSse | kEdxSse2, true, true, true, 7, 7, true, kFtzDaz},
    };
    // Every row gets fresh fakes, so each probe starts with no processor or message box left over
    // from the row before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayedProcessor processor;
        processor.hasCpuid = c.cpuid;
        processor.edx = c.edx;
        processor.mmxRuns = c.mmxRuns;
        processor.sseRuns = c.sseRuns;
        processor.sse2Runs = c.sse2Runs;
        RecordingMessageBox box;

        CpuInfo info;
        // Filling the record with 0xAB bytes means a field the probe forgot to write would fail
        // its check, including checksDone in the row without CPUID, where it must come out 0.
        std::memset(&info, 0xAB, sizeof info);
        EXPECT_EQ(probeCpu(&info), c.features);
        // The record is optional: a null pointer still returns the same feature bits.
        EXPECT_EQ(probeCpu(nullptr), c.features);
        EXPECT_EQ(info.features, c.features);
        EXPECT_EQ(info.osSupport, c.osSupport);
        EXPECT_EQ(info.checksDone, c.cpuid ? 15 : 0);

        // A refusal must show exactly one message, with no owner window and the error icon;
        // RecordingMessageBox only keeps those two flags true if every show call had them.
        EXPECT_EQ(admitProcessor(), c.admitted);
        if (c.admitted) {
            EXPECT_TRUE(box.shown.empty());
        } else {
            ASSERT_EQ(box.shown.size(), 1u);
            EXPECT_EQ(box.shown[0], test::kProcessorRefusal);
            EXPECT_TRUE(box.ownerless);
            EXPECT_TRUE(box.errorIcon);
        }
        // The mode is checked after admitProcessor in every row, admitted or not, so it depends
        // only on what the probe found.
        EXPECT_EQ(denormalModeMask(), c.mxcsrMask);
    }
}

// Only SSE is reported in edx, so of the three trials only the SSE one may run, and trials must
// stay at 1.
TEST(ProcessorProbe, OnlyReportedExtensionsAreTried) {
    PlayedProcessor processor;
    processor.edx = kEdxSse;
    probeCpu(nullptr);
    EXPECT_EQ(processor.trials, 1);
    // Feature values that name no extension are reported as enabled without a trial, which the
    // unchanged counter proves.
    EXPECT_EQ(isOsFeatureEnabled(8), 1);  // names no extension: nothing runs, nothing faults
    EXPECT_EQ(isOsFeatureEnabled(0), 1);
    EXPECT_EQ(processor.trials, 1);
}

// Decoding traced: 0x0000068A gives stepping 0xA = 10, model 8 and family 6, and the vendor and
// signature together choose the model name.
TEST(ProcessorProbe, RecordCarriesVendorSignatureFieldsAndModelName) {
    const struct {
        const char* vendor;
        uint32_t signature;
        int family, model, stepping;
        const char* name;
    } cases[] = {
        {"GenuineIntel", 0x00000F07, 15, 0, 7, "INTEL Pentium-4"},
        {"GenuineIntel", 0x00000F29, 15, 2, 9, "Unknown"},
        // Family 15 takes in the extended family bits: (0x00100000 | 0x000F0000) >> 16.
        {"AuthenticAMD", 0x00100F21, 31, 2, 1, "Unknown"},
        {"AuthenticAMD", 0x00000F48, 15, 4, 8, "Unknown"},
        {"AuthenticAMD", 0x00000662, 6, 6, 2, "AMD ATHLON"},
        {"GenuineIntel", 0x0000068A, 6, 8, 10, "INTEL Pentium-III"},
        {"CentaurHauls", 0x000006A9, 6, 10, 9, "Centaur"},
    };
    // The trace label joins the vendor with the decimal signature so a failing row can be told
    // apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vendor + std::to_string(c.signature));
        PlayedProcessor processor;
        processor.vendor = c.vendor;
        processor.signature = c.signature;
        CpuInfo info;
        probeCpu(&info);
        EXPECT_STREQ(info.vendor, c.vendor);
        EXPECT_EQ(info.family, c.family);
        EXPECT_EQ(info.model, c.model);
        EXPECT_EQ(info.stepping, c.stepping);
        EXPECT_STREQ(info.modelName, c.name);
    }
}

// The table walks the name lookup across vendors, families and models, including gaps such as
// Intel 4/6 and 6/2 that fall to "Unknown", and Centaur, which is named whatever its family and
// model.
TEST(ProcessorProbe, ModelNamesByVendorFamilyAndModel) {
    const struct {
        const char* vendor;
        int family, model;
        const char* name;
    } cases[] = {
        {"AuthenticAMD", 4, 9, "AMD Am486"},
        {"AuthenticAMD", 5, 0, "AMD K5"},
        {"AuthenticAMD", 5, 3, "AMD K5"},
        {"AuthenticAMD", 5, 4, "Unknown"},
        {"AuthenticAMD", 5, 5, "Unknown"},
        {"AuthenticAMD", 5, 6, "AMD K6"},
        {"AuthenticAMD", 5, 7, "AMD K6"},
        {"AuthenticAMD", 5, 8, "AMD K6-2"},
        {"AuthenticAMD", 5, 9, "AMD K6-3"},
        {"AuthenticAMD", 5, 15, "AMD K6-3"},
        {"AuthenticAMD", 6, 0, "AMD ATHLON"},
        {"AuthenticAMD", 15, 0, "Unknown"},
        {"GenuineIntel", 4, 0, "INTEL 486DX"},
        {"GenuineIntel", 4, 1, "INTEL 486DX"},
        {"GenuineIntel", 4, 2, "INTEL 486SX"},
        {"GenuineIntel", 4, 3, "INTEL 486DX2"},
        {"GenuineIntel", 4, 4, "INTEL 486SL"},
        {"GenuineIntel", 4, 5, "INTEL 486SX2"},
        {"GenuineIntel", 4, 6, "Unknown"},
        {"GenuineIntel", 4, 7, "INTEL 486DX2E"},
        {"GenuineIntel", 4, 8, "INTEL 486DX4"},
        {"GenuineIntel", 5, 0, "Unknown"},
        {"GenuineIntel", 5, 1, "INTEL Pentium"},
        {"GenuineIntel", 5, 3, "INTEL Pentium"},
        {"GenuineIntel", 5, 4, "INTEL Pentium-MMX"},
        {"GenuineIntel", 6, 1, "INTEL Pentium-Pro"},
        {"GenuineIntel", 6, 2, "Unknown"},
        {"GenuineIntel", 6, 3, "INTEL Pentium-II"},
        {"GenuineIntel", 6, 5, "INTEL Pentium-II"},
        {"GenuineIntel", 6, 6, "INTEL Celeron"},
        {"GenuineIntel", 6, 7, "INTEL Pentium-III"},
        {"GenuineIntel", 6, 8, "INTEL Pentium-III"},
        {"GenuineIntel", 6, 9, "Unknown"},
        {"GenuineIntel", 6, 10, "INTEL Pentium-III"},
        {"GenuineIntel", 15, 0, "INTEL Pentium-4"},
        {"GenuineIntel", 15, 2, "Unknown"},
        {"CyrixInstead", 4, 9, "Cyrix"},
        {"CentaurHauls", 99, 99, "Centaur"},
        {"GenuineIntelX", 6, 6, "INTEL Celeron"},  // only the first twelve characters count
        {"GenuineIntl", 6, 6, "Unknown"},
        {"HygonGenuine", 6, 6, "Unknown"},
        {"", 6, 6, "Unknown"},
    };
    // The buffer is filled with 'x' beforehand, so EXPECT_STREQ only passes if nameCpuModel writes
    // its own terminator.
    for (const auto& c : cases) {
        char name[30];
        std::memset(name, 'x', sizeof name);
        nameCpuModel(c.family, c.model, c.vendor, name);
        EXPECT_STREQ(name, c.name) << c.vendor << " " << c.family << "/" << c.model;
    }
}

// This machine runs the x86-64 build, so it has every extension the 32-bit build asks for.
TEST(ProcessorProbe, RealProcessorRunsEveryExtensionAndIsAdmitted) {
    // The box is installed so that a refusal from admitProcessor would be recorded, and the empty
    // record at the end shows none was shown.
    RecordingMessageBox box;
    EXPECT_EQ(isCpuidAvailable(), 1);
    for (int feature : {kCpuMmx, kCpuSse, kCpuSse2}) EXPECT_EQ(isOsFeatureEnabled(feature), 1) << feature;
    CpuInfo info;
    EXPECT_EQ(probeCpu(&info), kCpuMmx | kCpuSse | kCpuSse2);
    EXPECT_EQ(info.osSupport, kCpuMmx | kCpuSse | kCpuSse2);
    // The vendor field holds the twelve CPUID characters and a terminator.
    EXPECT_EQ(std::strlen(info.vendor), 12u);
    EXPECT_GT(std::strlen(info.modelName), 0u);
    EXPECT_EQ(info.checksDone, 15);
    EXPECT_TRUE(admitProcessor());
    EXPECT_TRUE(box.shown.empty());
    // A processor with all three extensions must get the engine's default denormal mode.
    EXPECT_EQ(denormalModeMask(), dsp::kDefaultMxcsrMask);
}

}  // namespace
}  // namespace tapestrine
