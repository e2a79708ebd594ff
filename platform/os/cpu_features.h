// What the processor itself answers about its SIMD extensions: the CPUID instruction, and one
// instruction of an extension run inside a guarded region, so that a processor or operating system
// without it raises an exception that is caught and read as "not available" instead of ending the
// host. The product logic on top (which extensions a build needs, the model names) is in effect/.
//
// Windows: a vectored exception handler (MinGW has no __try/__except), installed for one call.
// Linux: a SIGILL handler, installed for one call (process-wide, so one caller at a time).
// Either handler steps over the faulting instruction only when it is one of the trial instructions
// of this file's implementation; any other fault goes on to the handlers before it.
// Callers: the host thread while it creates an effect; never the audio thread. No allocation.
// x86 and x86-64 only.
#pragma once

#include <cstdint>

namespace tapestrine::os {

struct CpuidRegisters {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

enum class SimdTrial {
    Mmx,   // clear an MMX register, then leave the MMX state
    Sse,   // clear an XMM register with a single-precision operation
    Sse2,  // the same with a double-precision operation
};

// CPUID with `leaf` in EAX (and 0 in ECX). False, with out untouched, when the instruction raised an
// exception (a processor without CPUID).
bool runCpuid(uint32_t leaf, CpuidRegisters& out) noexcept;

// Runs the extension's trial instruction. False when it raised an exception.
bool runSimdTrial(SimdTrial trial) noexcept;

// Test seam: plays a processor. nullptr restores the real one. The caller keeps ownership.
class ProcessorAccess {
public:
    virtual ~ProcessorAccess() = default;
    virtual bool cpuid(uint32_t leaf, CpuidRegisters& out) noexcept = 0;
    virtual bool simdTrial(SimdTrial trial) noexcept = 0;
};
void setProcessorAccessForTesting(ProcessorAccess* access);

// Runs an instruction that always faults (UD2) inside the same guard on the real processor; true
// when the guard caught it and execution went on. Lets a test see the guard work on a machine whose
// extensions never fault.
bool runFaultingTrialForTesting() noexcept;

}  // namespace tapestrine::os
