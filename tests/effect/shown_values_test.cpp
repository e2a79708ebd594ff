// The published set of what texts and read-backs show: one writer publishes sets whose values all
// carry the same number while readers copy whole sets; a reader that got half of one set and half
// of another would see two numbers at once.
//
// A writer stopped midway through a publication (inside its values, at the first, a middle or the
// last index, in each of the set's slots in turn): readers on other threads read again and again
// meanwhile, and every read returns, with the whole set published before; once the writer goes on
// they read the new one. Run under ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "effect/shown_values.h"
#include "tests/effect/bounded_wait.h"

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

// Every way a reader reads the set: it shows publication `number` whole (its values and rate carry
// the number, its `held` too).
bool showsWhole(const ShownValues& shown, ShownSet& set, float number) {
    bool whole = shown.read(set) == uint32_t(number) && set.rate == number;
    for (int32_t k = 0; k < kShownCount; ++k) whole = whole && set.values[k] == number;
    const int32_t indices[] = {0, kShownCount / 2, kShownCount - 1, ShownValues::kRateOfSet};
    float some[std::size(indices)] = {};
    whole = whole && shown.read(indices, int32_t(std::size(indices)), some) == uint32_t(number);
    for (float v : some) whole = whole && v == number;
    float one = -1.0f;
    whole = whole && shown.read(kShownCount - 1, one) == uint32_t(number) && one == number;
    for (int32_t k = 0; k < kShownCount; ++k) whole = whole && shown.value(k) == number;
    return whole && shown.rate() == number && shown.held() == uint32_t(number);
}

TEST(ShownValues, ReadersNeverWaitForAWriterStoppedMidway) {
    constexpr int kReaders = 2;
    constexpr int kReads = 200;  // by each reader while the writer is stopped
    // Eight publications in a row: each of the slots holds the one being written twice.
    constexpr int kPublications = 8;
    const int32_t stopsAt[] = {0, kShownCount / 2, kShownCount - 1};
    bool gaveUp = false;
    for (const int32_t stopAt : stopsAt) {
        SCOPED_TRACE("the writer stops at index " + std::to_string(stopAt));
        auto shown = std::make_unique<ShownValues>();
        // Publication 0 stands for the first: every value, the rate and held 0. The writer begins
        // publication n once allowed, so that it is stopped in no other while readers read.
        std::atomic<int> allowed{0}, stopped{0}, released{0}, published{0};
        std::thread writer([&] {
            for (int n = 1; n <= kPublications; ++n) {
                while (allowed.load() < n) std::this_thread::yield();
                const float number = float(n);
                shown->publish(
                    [&](int32_t k) {
                        if (k == stopAt) {
                            stopped.store(n);
                            while (released.load() < n) std::this_thread::yield();
                        }
                        return number;
                    },
                    number, uint32_t(n));
                published.store(n);
            }
        });
        for (int n = 1; n <= kPublications; ++n) {
            SCOPED_TRACE("publication " + std::to_string(n));
            allowed.store(n);
            const bool reached = effecttest::doneOrGivenUp([&] { return stopped.load() == n; });
            // Readers that start while the writer is stopped: each read returns, with the set before.
            std::atomic<int> finished{0}, torn{0};
            std::vector<std::thread> readers;
            for (int r = 0; r < kReaders; ++r) {
                readers.emplace_back([&] {
                    auto set = std::make_unique<ShownSet>();
                    for (int i = 0; i < kReads; ++i)
                        if (!showsWhole(*shown, *set, float(n - 1))) torn.fetch_add(1);
                    finished.fetch_add(1);
                });
            }
            const bool returned = effecttest::doneOrGivenUp([&] { return finished.load() == kReaders; });
            const bool writerStillStopped = published.load() == n - 1;
            released.store(n);
            for (std::thread& reader : readers) reader.join();
            const bool wentOn = effecttest::doneOrGivenUp([&] { return published.load() == n; });
            auto set = std::make_unique<ShownSet>();
            const bool newSet = showsWhole(*shown, *set, float(n));
            EXPECT_TRUE(reached) << "the writer never asked for the stopped value";
            EXPECT_TRUE(returned) << "readers waited for the writer";
            EXPECT_TRUE(writerStillStopped);
            EXPECT_EQ(torn.load(), 0) << "of " << kReaders * kReads << " reads showed other than the set before";
            EXPECT_TRUE(wentOn);
            EXPECT_TRUE(newSet) << "the finished publication does not show";
            gaveUp = !reached || !returned || !wentOn;
            if (gaveUp) break;
        }
        allowed.store(kPublications);
        released.store(kPublications);
        writer.join();
        if (gaveUp) return;
    }
}

}  // namespace
