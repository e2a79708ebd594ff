// The processor probe on Windows: the real processor through the vectored exception guard, and the
// effect's creation on played processors. The 32-bit build refuses a processor without SSE or SSE2
// before it asks the host anything and picks its denormal mode from the probe; the x86-64 build
// checks nothing.
#include <memory>

#include "effect/processor_check.h"
#include "effect/processor_probe.h"
#include "effect/vek417.h"
#include "platform/os/cpu_features.h"
#include "tests/effect_probe/processor_fakes.h"
#include "wine_check.h"

using namespace tapestrine;

namespace {

int hostCalls = 0;

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    ++hostCalls;
    return opcode == audioMasterVersion ? 2400 : 0;
}

void checkRealProcessor() {
    WINE_CHECK(os::runFaultingTrialForTesting());  // the guard catches a fault and goes on
    WINE_CHECK(isCpuidAvailable() == 1);
    CpuInfo info;
    const uint32_t all = kCpuMmx | kCpuSse | kCpuSse2;
    WINE_CHECK(probeCpu(&info) == all);
    WINE_CHECK(info.osSupport == all);
    WINE_CHECK(info.vendor[0] != '\0' && info.modelName[0] != '\0' && info.checksDone == 15);
    WINE_CHECK(admitProcessor());
    WINE_CHECK(os::runFaultingTrialForTesting());
}

// Creates an effect on a processor with the given CPUID feature bits; expects refusal or not.
void checkCreation(uint32_t edx, bool refused, uint32_t mxcsrMask) {
    test::PlayedProcessor processor;
    processor.edx = edx;
    test::RecordingMessageBox box;
    hostCalls = 0;
    AudioEffect* effect = createEffectInstance(hostCallback);
    WINE_CHECK((effect == nullptr) == refused);
    if (refused) {
        WINE_CHECK(hostCalls == 0);
        WINE_CHECK(box.shown.size() == 1 && box.shown[0] == test::kProcessorRefusal);
    } else {
        WINE_CHECK(box.shown.empty());
    }
    delete effect;
    // The constructor's own choice, also where creation would refuse the processor (no editor needed).
    const std::unique_ptr<VEK417> direct(new VEK417(hostCallback, nullptr));
    WINE_CHECK(direct->getEngine().mxcsrMask == mxcsrMask);
}

}  // namespace

int main() {
    checkRealProcessor();
    using test::kEdxMmx;
    using test::kEdxSse;
    using test::kEdxSse2;
    const bool checks = kBuildChecksProcessor;
#if defined(_WIN64)
    WINE_CHECK(!checks);
#else
    WINE_CHECK(checks);
#endif
    checkCreation(kEdxMmx | kEdxSse | kEdxSse2, false, 0x8840);
    checkCreation(kEdxMmx | kEdxSse, checks, checks ? 0x8800 : 0x8840);
    checkCreation(kEdxMmx, checks, checks ? 0x8800 : 0x8840);
    return winecheck::finish("processor_check");
}
