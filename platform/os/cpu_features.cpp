// Processor seam and the guarded trial instructions, common to both platforms. See cpu_features.h.
#include "platform/os/cpu_features.h"

#include <cstring>

#include "platform/os/cpu_trials.h"
#include "platform/os/test_seam.h"

namespace tapestrine::os {

namespace detail {
namespace {

// The only instructions a handler ever steps over; the trials below emit exactly these.
struct TrialInstruction {
    uint8_t bytes[4];
    size_t length;
};
constexpr TrialInstruction kTrialInstructions[] = {
    {{0x0F, 0xA2}, 2},              // cpuid
    {{0x0F, 0xEF, 0xC0}, 3},        // pxor %mm0, %mm0
    {{0x0F, 0x77}, 2},              // emms
    {{0x0F, 0x57, 0xC0}, 3},        // xorps %xmm0, %xmm0
    {{0x66, 0x0F, 0x57, 0xC0}, 4},  // xorpd %xmm0, %xmm0
    {{0x0F, 0x0B}, 2},              // ud2 (the self-test)
};

// noinline: each trial stays one small function whose only faulting instructions are the ones above.
// The memory clobbers keep the arming of the guard before each trial and the disarming after it.
__attribute__((noinline)) void cpuidTrial(void* context) {
    auto& r = *static_cast<CpuidRegisters*>(context);
    uint32_t a = r.eax, b, c = 0, d;
    __asm__ volatile("cpuid" : "+a"(a), "=b"(b), "+c"(c), "=d"(d)::"memory");
    r = CpuidRegisters{a, b, c, d};
}

__attribute__((noinline)) void mmxTrial(void*) {
    __asm__ volatile("pxor %%mm0, %%mm0\n\temms" ::: "mm0", "st", "memory");
}

__attribute__((noinline)) void sseTrial(void*) {
    __asm__ volatile("xorps %%xmm0, %%xmm0" ::: "xmm0", "memory");
}

__attribute__((noinline)) void sse2Trial(void*) {
    __asm__ volatile("xorpd %%xmm0, %%xmm0" ::: "xmm0", "memory");
}

__attribute__((noinline)) void faultingTrial(void*) {
    __asm__ volatile("ud2" ::: "memory");
}

}  // namespace

size_t trialInstructionLength(const uint8_t* code) noexcept {
    for (const TrialInstruction& instruction : kTrialInstructions)
        if (std::memcmp(code, instruction.bytes, instruction.length) == 0) return instruction.length;
    return 0;
}

TrialState& trialState() noexcept {
    static thread_local TrialState state;
    return state;
}

uintptr_t resumeAfterTrialFault(uintptr_t faultAddress) noexcept {
    TrialState& state = trialState();
    if (!state.armed || faultAddress == 0) return 0;
    const size_t length = trialInstructionLength(reinterpret_cast<const uint8_t*>(faultAddress));
    if (length == 0) return 0;
    state.faulted = true;
    return faultAddress + length;
}

}  // namespace detail

namespace {

TestSeam<ProcessorAccess> testProcessor;

}  // namespace

bool runCpuid(uint32_t leaf, CpuidRegisters& out) noexcept {
    if (ProcessorAccess* access = testProcessor.get()) return access->cpuid(leaf, out);
    CpuidRegisters registers;
    registers.eax = leaf;
    if (!detail::runGuarded(detail::cpuidTrial, &registers)) return false;
    out = registers;
    return true;
}

bool runSimdTrial(SimdTrial trial) noexcept {
    if (ProcessorAccess* access = testProcessor.get()) return access->simdTrial(trial);
    switch (trial) {
        case SimdTrial::Mmx:
            return detail::runGuarded(detail::mmxTrial, nullptr);
        case SimdTrial::Sse:
            return detail::runGuarded(detail::sseTrial, nullptr);
        case SimdTrial::Sse2:
            return detail::runGuarded(detail::sse2Trial, nullptr);
    }
    return false;
}

void setProcessorAccessForTesting(ProcessorAccess* access) {
    testProcessor.set(access);
}

bool runFaultingTrialForTesting() noexcept {
    return !detail::runGuarded(detail::faultingTrial, nullptr);
}

}  // namespace tapestrine::os
