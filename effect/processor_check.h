// What the 32-bit build asks of the processor: the start-up check before an effect is created, and
// the denormal mode its blocks run in. The x86-64 build checks nothing: every x86-64 processor has
// SSE2, and so does every operating system that runs 64-bit programs.
//
// Callers: createEffectInstance and the VEK417 constructor, on the host thread. showMessageBox may
// allocate; nothing else does.
#pragma once

#include <cstdint>

namespace tapestrine {

#if defined(__i386__) || defined(_M_IX86)
constexpr bool kBuildChecksProcessor = true;
#else
constexpr bool kBuildChecksProcessor = false;
#endif

// Probes the processor. True when it and the operating system run both SSE and SSE2, which the
// build's signal path uses throughout; otherwise shows the refusal message box (no owner window,
// error icon) and answers false.
bool admitProcessor();

// The MXCSR bits a block runs with: flush-to-zero and the precision mask, plus denormals-are-zero
// when the processor and the operating system run SSE2.
uint32_t denormalModeMask();

}  // namespace tapestrine
