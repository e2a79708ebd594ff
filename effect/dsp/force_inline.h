// TAPESTRINE_FORCE_INLINE: for the per-sample steps the block processors must inline whatever
// GCC's size limits say. Left as a call, such a step costs the sample loop more than its own work:
// every vector register the loop keeps live is caller-saved and spilled around the call.
//
// Header only; no code of its own.
#pragma once

#if defined(__GNUC__)
#define TAPESTRINE_FORCE_INLINE inline __attribute__((always_inline))
#else
#define TAPESTRINE_FORCE_INLINE inline
#endif
