// The published set of what texts and read-backs show: one writer publishes sets whose values all
// carry the same number while readers copy whole sets; a reader that got half of one set and half
// of another would see two numbers at once. Run under ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "effect/shown_values.h"

namespace {

using tapestrine::effect::kShownCount;
using tapestrine::effect::ShownSet;
using tapestrine::effect::ShownValues;

TEST(ShownValues, ReadersAlwaysCopyOneWholeSet) {
    auto shown = std::make_unique<ShownValues>();
    std::atomic<bool> stop{false};
    std::atomic<long> mixed{0}, reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            auto set = std::make_unique<ShownSet>();
            while (!stop.load()) {
                shown->read(*set);
                for (int32_t k = 0; k < kShownCount; ++k) {
                    if (set->values[k] != set->rate) {
                        mixed.fetch_add(1);
                        break;
                    }
                }
                reads.fetch_add(1);
            }
        });
    }
    for (int n = 1; n <= 20000 || reads.load() < 1000; ++n) {
        const float number = float(n);
        shown->publish([number](int32_t) { return number; }, number);
    }
    stop.store(true);
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_GT(shown->value(0), 0.0f);
    EXPECT_EQ(shown->value(kShownCount), 0.0f);  // outside the set
    EXPECT_EQ(shown->value(-1), 0.0f);
}

}  // namespace
