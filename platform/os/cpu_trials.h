// Internal to platform/os: the guarded instructions behind cpu_features.h and what the platform
// exception handlers need to step over one of them.
//
// Each trial is a short inline-assembly sequence of the instructions listed in
// trialInstructionLength; a handler that finds the faulting address on one of those bytes sequences
// while this thread has a trial armed resumes after it and marks the trial as faulted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os/cpu_features.h"

namespace tapestrine::os::detail {

// Length of the trial instruction that starts at code, or 0 when the bytes are none of ours.
size_t trialInstructionLength(const uint8_t* code) noexcept;

struct TrialState {
    volatile bool armed = false;
    volatile bool faulted = false;
};
// This thread's state (thread-local, touched before the handler can need it).
TrialState& trialState() noexcept;

// Where execution resumes after a fault at faultAddress, and the trial marked as faulted; 0 when the
// fault is not one of ours (nothing armed on this thread, or other code).
uintptr_t resumeAfterTrialFault(uintptr_t faultAddress) noexcept;

using Trial = void (*)(void* context);
// Runs trial(context) with this thread's trial armed and the platform handler installed. True when
// nothing faulted. One implementation per platform.
bool runGuarded(Trial trial, void* context) noexcept;

}  // namespace tapestrine::os::detail
