// Whether this translation unit is built under a sanitizer, for the hooks that must step aside:
// TAPESTRINE_SANITIZED under any of AddressSanitizer, ThreadSanitizer and MemorySanitizer,
// TAPESTRINE_THREAD_SANITIZED under ThreadSanitizer. GCC says so with its own macros, clang through
// __has_feature. UndefinedBehaviorSanitizer alone leaves both undefined. kSanitizedBuild says the first
// to plain code, for suites that play a representative few of their cases there.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAPESTRINE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TAPESTRINE_SANITIZED 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define TAPESTRINE_THREAD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAPESTRINE_THREAD_SANITIZED 1
#endif
#endif

#ifdef TAPESTRINE_SANITIZED
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
