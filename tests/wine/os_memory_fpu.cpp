// Aligned blocks and the MXCSR scope on Windows (the i686 build does its float maths in SSE).
#include "platform/os/aligned_memory.h"
#include "platform/os/fpu.h"
#include "wine_check.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

using namespace tapestrine::os;

namespace {

// volatile forces the multiply at run time under the current MXCSR, so the compiler cannot fold
// the product to a constant.
float halve(float value) {
    volatile float v = value;
    return v * 0.5f;
}

void checkAlignedMemory() {
    // The sizes cover zero, odd and large requests. Each must come back non-null and aligned, the
    // zero-byte request included.
    for (size_t bytes : {size_t(0), size_t(1), size_t(17), size_t(4096), size_t(1) << 20}) {
        void* plain = alignedAlloc(bytes);
        auto* zeroed = static_cast<uint8_t*>(alignedAllocZeroed(bytes));
        WINE_CHECK(plain && reinterpret_cast<uintptr_t>(plain) % kBufferAlignment == 0);
        WINE_CHECK(zeroed && reinterpret_cast<uintptr_t>(zeroed) % kBufferAlignment == 0);
        bool allZero = true;
        for (size_t i = 0; zeroed && i < bytes; ++i) allZero = allZero && zeroed[i] == 0;
        WINE_CHECK(allZero);
        if (plain) std::memset(plain, 0x5A, bytes);
        alignedFree(plain);
        alignedFree(zeroed);
    }
    // Makes the second allocation from here fail, so first and third succeed and second is null.
    failNthAllocationForTesting(2);
    void* first = alignedAlloc(32);
    void* second = alignedAlloc(32);
    void* third = alignedAlloc(32);
    WINE_CHECK(first && !second && third);
    alignedFree(first);
    alignedFree(third);
}

void checkMxcsr() {
    constexpr uint32_t ftzDaz = kMxcsrFlushToZero | kMxcsrDenormalsAreZero;
    const uint32_t original = readMxcsr();
    // With FTZ and DAZ cleared, the denormal 1e-39f halves to a non-zero denormal. Inside the
    // scope, the same product becomes zero.
    writeMxcsr(original & ~ftzDaz);
    WINE_CHECK(halve(1e-39f) != 0.0f);
    const uint32_t before = readMxcsr();
    {
        ScopedMxcsrBits scope(ftzDaz | kMxcsrPrecisionMask);
        WINE_CHECK((readMxcsr() & (ftzDaz | kMxcsrPrecisionMask)) == (ftzDaz | kMxcsrPrecisionMask));
        WINE_CHECK(halve(1e-39f) == 0.0f);
    }
    // Leaving the scope must restore every bit it set, so MXCSR equals its value from before the
    // scope.
    WINE_CHECK(readMxcsr() == before);
    writeMxcsr(original);
}

}  // namespace

int main() {
    checkAlignedMemory();
    checkMxcsr();
    return winecheck::finish("os_memory_fpu");
}
