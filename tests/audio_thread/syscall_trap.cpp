// The system call watch of the thread watch (see thread_watch.h), Linux x86-64 only.
//
// A seccomp filter on the watched thread turns each of its system calls into a SIGSYS, except those
// made from one instruction: the syscall in passThroughSyscall below. The handler counts the call
// (while the thread is watched) and makes it from there, with the registers the thread had, so the
// thread goes on as if nothing happened, and the filter can stay until the thread ends. Returning
// from the handler (rt_sigreturn) passes too.
//
// Not in sanitizer builds: their runtimes make system calls of their own on the thread (a first
// dynamic type check probes memory through a pipe, for one).
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/audio_thread/thread_watch.h"

#if defined(__linux__) && defined(__x86_64__) && !defined(TAPESTRINE_SANITIZED)
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" long passThroughSyscall(long number, long a1, long a2, long a3, long a4, long a5, long a6);
extern "C" char passThroughSyscallReturn[];

// number, then the six arguments in the kernel's registers (the fourth in r10, the sixth from the
// stack), then the call; the label after it is the address the filter lets through.
asm(R"(
    .text
    .globl passThroughSyscall
    .type passThroughSyscall, @function
passThroughSyscall:
    mov %rdi, %rax
    mov %rsi, %rdi
    mov %rdx, %rsi
    mov %rcx, %rdx
    mov %r8, %r10
    mov %r9, %r8
    mov 8(%rsp), %r9
    syscall
    .globl passThroughSyscallReturn
passThroughSyscallReturn:
    ret
    .size passThroughSyscall, . - passThroughSyscall
)");

namespace tapestrine::test::detail {
namespace {

void onTrappedCall(int, siginfo_t* info, void* context) {
    greg_t* r = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    countSyscall(info->si_syscall);
    r[REG_RAX] =
        passThroughSyscall(info->si_syscall, r[REG_RDI], r[REG_RSI], r[REG_RDX], r[REG_R10], r[REG_R8], r[REG_R9]);
}

bool installHandler() noexcept {
    static std::atomic<bool> installed{false};
    if (installed.load()) return true;
    struct sigaction action {};
    action.sa_sigaction = onTrappedCall;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGSYS, &action, nullptr) != 0) return false;
    installed = true;
    return true;
}

}  // namespace

bool trapSystemCalls() noexcept {
    if (!installHandler()) return false;
    const auto pass = reinterpret_cast<uintptr_t>(passThroughSyscallReturn);
    const uint32_t ipLow = offsetof(seccomp_data, instruction_pointer);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rt_sigreturn, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ipLow),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(pass), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ipLow + 4),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(pass >> 32), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

}  // namespace tapestrine::test::detail

#else

namespace tapestrine::test::detail {

bool trapSystemCalls() noexcept {
    return false;
}

}  // namespace tapestrine::test::detail

#endif
