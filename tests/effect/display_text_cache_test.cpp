// The texts a host reads again and again: each parameter's last text is kept with what it was made
// from and copied while those stay the same. Threads that read and make texts of one parameter at once
// (alternating inputs, as two hosts showing it do) never get a text made from other inputs. Run under
// ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "effect/display_text_cache.h"
#include "parameters/parameter_index.h"

namespace {

using tapestrine::effect::DisplayTextCache;
using tapestrine::effect::kParameterDisplayBytes;

// A text that names every input it was made from, as long as a parameter text may be.
std::string textOf(const DisplayTextCache::Inputs& in) {
    char text[kParameterDisplayBytes] = {};
    std::snprintf(text, sizeof text, "%x.%x.%x", in.value % 4096, in.rate % 16, in.feedbackMode % 16);
    return text;
}

TEST(DisplayTextCache, ThreadsThatReadAndKeepOneParameterEachGetTheTextOfTheirInputs) {
    auto cache = std::make_unique<DisplayTextCache>();
    constexpr int kThreads = 3;
    constexpr int kRounds = 200000;
    std::atomic<long> wrong{0}, found{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < kRounds; ++n) {
                // Each input three times in a row: a thread that runs alone for a while finds its own
                // texts too, and threads that interleave cross each other's inputs.
                const int pick = (n / 3 + t) % 6;
                const DisplayTextCache::Inputs in{uint32_t(pick), uint32_t(pick % 2), uint32_t(pick % 3)};
                char text[kParameterDisplayBytes + 4] = {};
                if (cache->find(5, in, text)) {
                    found.fetch_add(1);
                    if (textOf(in) != text) wrong.fetch_add(1);
                } else {
                    cache->keep(5, in, textOf(in).c_str());
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0) << "of " << found.load() << " texts found";
    EXPECT_GT(found.load(), 0);
    // Outside the host parameters nothing is kept or found.
    char text[kParameterDisplayBytes] = "unchanged";
    cache->keep(kNumParams, {1, 2, 3}, "x");
    EXPECT_FALSE(cache->find(kNumParams, {1, 2, 3}, text));
    EXPECT_FALSE(cache->find(-1, {1, 2, 3}, text));
    EXPECT_STREQ(text, "unchanged");
}

}  // namespace
