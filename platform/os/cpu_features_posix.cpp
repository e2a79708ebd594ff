// Guarded trials on Linux: a SIGILL handler, installed for the length of one trial, that steps over
// a faulting trial instruction. Any other SIGILL gets the action that was there before.
#include <signal.h>
#include <ucontext.h>

#include "platform/os/cpu_trials.h"

namespace tapestrine::os::detail {
namespace {

#if defined(__x86_64__)
constexpr int kInstructionPointer = REG_RIP;
#else
constexpr int kInstructionPointer = REG_EIP;
#endif

struct sigaction previousAction;

void onIllegalInstruction(int signal, siginfo_t*, void* context) {
    auto* machine = static_cast<ucontext_t*>(context);
    const auto at = static_cast<uintptr_t>(machine->uc_mcontext.gregs[kInstructionPointer]);
    if (const uintptr_t resume = resumeAfterTrialFault(at)) {
        machine->uc_mcontext.gregs[kInstructionPointer] = static_cast<greg_t>(resume);
        return;
    }
    // Not ours: returning re-runs the instruction under the previous action.
    sigaction(signal, &previousAction, nullptr);
}

}  // namespace

bool runGuarded(Trial trial, void* context) noexcept {
    TrialState& state = trialState();
    struct sigaction action {};
    action.sa_sigaction = onIllegalInstruction;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGILL, &action, &previousAction) != 0) return false;
    state.faulted = false;
    state.armed = true;
    trial(context);
    state.armed = false;
    sigaction(SIGILL, &previousAction, nullptr);
    return !state.faulted;
}

}  // namespace tapestrine::os::detail
