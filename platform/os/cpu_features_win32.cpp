// Guarded trials on Windows: a vectored exception handler, added for the length of one trial, that
// steps over a faulting trial instruction. Other exceptions go on to the process's other handlers.
#include <windows.h>

#include "platform/os/cpu_trials.h"

namespace tapestrine::os::detail {
namespace {

LONG CALLBACK onException(EXCEPTION_POINTERS* exception) {
    const auto at = reinterpret_cast<uintptr_t>(exception->ExceptionRecord->ExceptionAddress);
    const uintptr_t resume = resumeAfterTrialFault(at);
    if (resume == 0) return EXCEPTION_CONTINUE_SEARCH;
#if defined(_WIN64)
    exception->ContextRecord->Rip = resume;
#else
    exception->ContextRecord->Eip = static_cast<DWORD>(resume);
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

bool runGuarded(Trial trial, void* context) noexcept {
    TrialState& state = trialState();
    void* handler = AddVectoredExceptionHandler(1, onException);
    if (handler == nullptr) return false;
    state.faulted = false;
    state.armed = true;
    trial(context);
    state.armed = false;
    RemoveVectoredExceptionHandler(handler);
    return !state.faulted;
}

}  // namespace tapestrine::os::detail
