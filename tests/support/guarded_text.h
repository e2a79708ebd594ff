// A text buffer with a guard behind it, for the suites that check the texts the plug-in writes
// into a caller's fixed-size buffer (names, labels, display texts, the text helpers). Test code
// only; it allocates freely.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace tapestrine::test {

// Calls `write` on a buffer of `size` bytes followed by canary bytes; returns the text and checks
// that nothing was written past the buffer and that the text ends inside it.
template <typename Write>
std::string writeGuarded(std::size_t size, Write write) {
    constexpr unsigned char kCanary = 0xA5;
    constexpr std::size_t kCanaryBytes = 8;
    std::vector<char> buffer(size + kCanaryBytes, static_cast<char>(kCanary));
    write(buffer.data());
    for (std::size_t i = size; i < buffer.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(buffer[i]), kCanary)
            << "byte " << i << " written past a buffer of " << size;
    const void* nul = std::memchr(buffer.data(), 0, size);
    EXPECT_NE(nul, nullptr) << "text not ended inside its buffer";
    return nul ? std::string(buffer.data()) : std::string();
}

}  // namespace tapestrine::test
