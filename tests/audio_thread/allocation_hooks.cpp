// The allocation and lock hooks of the thread watch (see thread_watch.h): replacements of the
// global operator new and delete, and, where no sanitizer owns them, of the C allocator and the
// pthread lock calls. Each counts for a watched thread and hands the work to the C library.
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

#include <cstdlib>
#include <new>

#include "tests/audio_thread/sanitizer_build.h"
#include "tests/audio_thread/thread_watch.h"

namespace detail = tapestrine::test::detail;

// The C library's own allocator, behind malloc and friends. A sanitizer's allocator stands in front
// of it and must stay there, so sanitized builds go through malloc itself.
#if !defined(TAPESTRINE_SANITIZED) && defined(__GLIBC__)
#define TAPESTRINE_HOOK_C_ALLOCATOR 1
extern "C" {
void* __libc_malloc(size_t bytes);
void* __libc_calloc(size_t count, size_t bytes);
void* __libc_realloc(void* block, size_t bytes);
void* __libc_memalign(size_t alignment, size_t bytes);
void __libc_free(void* block);
}
#endif

namespace {

void* rawAlloc(size_t bytes) noexcept {
#ifdef TAPESTRINE_HOOK_C_ALLOCATOR
    return __libc_malloc(bytes);
#else
    return std::malloc(bytes);
#endif
}

void* rawAlignedAlloc(size_t alignment, size_t bytes) noexcept {
#ifdef TAPESTRINE_HOOK_C_ALLOCATOR
    return __libc_memalign(alignment, bytes);
#else
    return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
#endif
}

void rawFree(void* block) noexcept {
#ifdef TAPESTRINE_HOOK_C_ALLOCATOR
    __libc_free(block);
#else
    std::free(block);
#endif
}

void* allocate(size_t bytes) noexcept {
    detail::countAllocation();
    return rawAlloc(bytes == 0 ? 1 : bytes);
}

void* allocateAligned(size_t bytes, std::align_val_t alignment) noexcept {
    detail::countAllocation();
    return rawAlignedAlloc(static_cast<size_t>(alignment), bytes == 0 ? 1 : bytes);
}

void* orThrow(void* block) {
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void release(void* block) noexcept {
    if (block == nullptr) return;
    detail::countFree();
    rawFree(block);
}

}  // namespace

void* operator new(size_t bytes) {
    return orThrow(allocate(bytes));
}
void* operator new[](size_t bytes) {
    return orThrow(allocate(bytes));
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    return allocate(bytes);
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
    return allocate(bytes);
}
void* operator new(size_t bytes, std::align_val_t a) {
    return orThrow(allocateAligned(bytes, a));
}
void* operator new[](size_t bytes, std::align_val_t a) {
    return orThrow(allocateAligned(bytes, a));
}
void* operator new(size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateAligned(bytes, a);
}
void* operator new[](size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateAligned(bytes, a);
}

void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
void operator delete(void* block, size_t) noexcept {
    release(block);
}
void operator delete[](void* block, size_t) noexcept {
    release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    release(block);
}

#ifdef TAPESTRINE_HOOK_C_ALLOCATOR
extern "C" {

void* malloc(size_t bytes) noexcept {
    detail::countAllocation();
    return __libc_malloc(bytes);
}

void* calloc(size_t count, size_t bytes) noexcept {
    detail::countAllocation();
    return __libc_calloc(count, bytes);
}

void* realloc(void* block, size_t bytes) noexcept {
    detail::countAllocation();
    return __libc_realloc(block, bytes);
}

void free(void* block) noexcept {
    if (block != nullptr) detail::countFree();
    __libc_free(block);
}

int posix_memalign(void** out, size_t alignment, size_t bytes) noexcept {
    detail::countAllocation();
    void* block = __libc_memalign(alignment, bytes);
    if (block == nullptr) return ENOMEM;
    *out = block;
    return 0;
}

void* aligned_alloc(size_t alignment, size_t bytes) noexcept {
    detail::countAllocation();
    return __libc_memalign(alignment, bytes);
}

void* memalign(size_t alignment, size_t bytes) noexcept {
    detail::countAllocation();
    return __libc_memalign(alignment, bytes);
}

}  // extern "C"
#endif

// Locks: the next definition along the library search order (the C library's, or a sanitizer's in
// front of it) does the work. ThreadSanitizer keeps its own hooks there.
#ifndef TAPESTRINE_THREAD_SANITIZED
#define TAPESTRINE_HOOK_LOCKS 1
namespace {

template <typename Function>
Function next(Function& cached, const char* name) noexcept {
    if (cached == nullptr) cached = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    return cached;
}

}  // namespace

// The pthread calls are declared not to throw; sem_wait, a cancellation point, is not.
#define TAPESTRINE_LOCK_HOOK(name, Object, ...)       \
    extern "C" int name(Object* object) __VA_ARGS__ { \
        static int (*real)(Object*) = nullptr;        \
        tapestrine::test::detail::countLock();        \
        return next(real, #name)(object);             \
    }

TAPESTRINE_LOCK_HOOK(pthread_mutex_lock, pthread_mutex_t, noexcept)
TAPESTRINE_LOCK_HOOK(pthread_mutex_trylock, pthread_mutex_t, noexcept)
TAPESTRINE_LOCK_HOOK(pthread_rwlock_rdlock, pthread_rwlock_t, noexcept)
TAPESTRINE_LOCK_HOOK(pthread_rwlock_wrlock, pthread_rwlock_t, noexcept)
TAPESTRINE_LOCK_HOOK(pthread_spin_lock, pthread_spinlock_t, noexcept)
TAPESTRINE_LOCK_HOOK(sem_wait, sem_t)
#endif

namespace tapestrine::test::detail {

bool cAllocatorHooked() noexcept {
#ifdef TAPESTRINE_HOOK_C_ALLOCATOR
    return true;
#else
    return false;
#endif
}

bool locksHooked() noexcept {
#ifdef TAPESTRINE_HOOK_LOCKS
    return true;
#else
    return false;
#endif
}

}  // namespace tapestrine::test::detail
