// The 32-bit build's processor check. See processor_check.h.
#include "effect/processor_check.h"

#include "effect/processor_probe.h"
#include "platform/os/fpu.h"
#include "platform/os/message_box.h"

namespace tapestrine {
namespace {

// Set in both masks: the processor reports it and the operating system ran it.
bool runs(const CpuInfo& info, uint32_t feature) {
    return (info.features & feature) != 0 && (info.osSupport & feature) != 0;
}

}  // namespace

bool admitProcessor() {
    CpuInfo info;
    probeCpu(&info);
    if (runs(info, kCpuSse) && runs(info, kCpuSse2)) return true;
    os::showMessageBox(nullptr, u"You need pocessor compatible with SSE technology !!!\n Plugin will be close ...",
                       u"VEK 417 Tapestrine error ...", os::MessageBoxIcon::Error);
    return false;
}

uint32_t denormalModeMask() {
    CpuInfo info;
    probeCpu(&info);
    const uint32_t mask = os::kMxcsrFlushToZero | os::kMxcsrPrecisionMask;
    return runs(info, kCpuSse2) ? mask | os::kMxcsrDenormalsAreZero : mask;
}

}  // namespace tapestrine
