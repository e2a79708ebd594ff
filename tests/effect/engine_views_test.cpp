// What the engine's owner publishes: one owner publishes sets in which every working value, the rate
// and the place held carry the publication's number, while readers read some values, whole shown sets
// and whole copies of the engine's values; a reader that got part of one set and part of another would
// see two numbers at once.
//
// An owner stopped midway through a publication (its shown values written, the engine's values not
// yet), in each of the slots in turn: readers on other threads read again and again meanwhile, and
// every read returns, with the whole set published before; once the owner goes on they read the new
// one. Run under ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "effect/engine_views.h"
#include "tests/effect/bounded_wait.h"

namespace {

using tapestrine::effect::EngineView;
using tapestrine::effect::EngineViews;
using tapestrine::effect::kRateOfView;
using tapestrine::effect::PendingChanges;
using tapestrine::effect::ShownSet;

// The owner's side of publication n: every value carries n.
struct Publication {
    std::unique_ptr<tapestrine::dsp::EngineValues> values = std::make_unique<tapestrine::dsp::EngineValues>();
    std::unique_ptr<PendingChanges::Held> held = std::make_unique<PendingChanges::Held>();

    void publish(EngineViews& views, int n) {
        const float number = float(n);
        for (float& v : values->working) v = number;
        // The working values kept in fields of their own.
        values->timeMode = number;
        values->zoomDelay = number;
        for (float& v : values->tapDelayValue) v = number;
        values->shownRate = number;
        held->place = uint32_t(n);
        held->journal = uint32_t(n);
        for (uint64_t& word : held->pastJournal) word = uint64_t(n);
        held->pastTakes = uint32_t(n);
        views.publish(*values, *held);
    }
};

// Every way a reader reads: it shows publication n whole (0: the all-zero set before the first).
bool showsWhole(const EngineViews& views, ShownSet& set, EngineView& view, int n) {
    const float number = float(n);
    bool whole = views.read(set) == uint32_t(n) && set.rate == number;
    for (int32_t k = 0; k < kNumParams; ++k) whole = whole && set.values[k] == number;
    const int32_t indices[] = {0, kNumParams / 2, kNumParams - 1, kRateOfView};
    float some[std::size(indices)] = {};
    whole = whole && views.read(indices, int32_t(std::size(indices)), some) == uint32_t(n);
    for (float v : some) whole = whole && v == number;
    views.copyLatest(view, [](const PendingChanges::Held&) { return true; });
    whole = whole && view.generation == uint32_t(n) && view.held.place == uint32_t(n) &&
            view.held.journal == uint32_t(n) && view.values.shownRate == number;
    for (uint64_t word : view.held.pastJournal) whole = whole && word == uint64_t(n);
    for (int32_t k = 0; k < kNumParams; ++k) whole = whole && view.values.working[k] == number;
    return whole && views.heldPlace() == uint32_t(n);
}

TEST(EngineViews, ReadersAlwaysCopyOneWholeSet) {
    auto views = std::make_unique<EngineViews>();
    std::atomic<bool> stop{false};
    std::atomic<long> mixed{0}, reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&, r] {
            auto set = std::make_unique<ShownSet>();
            auto view = std::make_unique<EngineView>();
            while (!stop.load()) {
                bool whole = true;
                if (r == 0) {
                    const uint32_t held = views->read(*set);
                    for (int32_t k = 0; k < kNumParams; ++k) whole = whole && set->values[k] == float(held);
                    whole = whole && set->rate == float(held);
                } else {
                    views->copyLatest(*view, [](const PendingChanges::Held&) { return true; });
                    const float number = float(view->generation);
                    whole = view->held.place == view->generation && view->values.shownRate == number &&
                            view->held.pastJournal[PendingChanges::kSlots - 1] == view->generation;
                    for (int32_t k = 0; k < kNumParams; ++k) whole = whole && view->values.working[k] == number;
                    whole = whole && view->values.timeMode == number && view->values.tapDelayValue[7] == number;
                }
                if (!whole) mixed.fetch_add(1);
                reads.fetch_add(1);
            }
        });
    }
    Publication owner;
    for (int n = 1; n <= 5000 || reads.load() < 1000; ++n) owner.publish(*views, n);
    stop.store(true);
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(mixed.load(), 0) << "of " << reads.load() << " reads mixed two publications";
}

// Stops the owner midway through publication `stopAt` until released.
class StoppingWatch final : public tapestrine::effect::PublishWatch {
public:
    void midway() noexcept override {
        const int n = ++publication;
        stopped.store(n);
        while (released.load() < n) std::this_thread::yield();
    }
    int publication = 0;  // the owner's own count
    std::atomic<int> stopped{0}, released{0};
};

TEST(EngineViews, ReadersNeverWaitForAnOwnerStoppedMidway) {
    constexpr int kReaders = 2;
    constexpr int kReads = 100;  // by each reader while the owner is stopped
    // Eight publications in a row: each of the slots holds the one being written twice.
    constexpr int kPublications = 8;
    auto views = std::make_unique<EngineViews>();
    StoppingWatch watch;
    views->watchForTesting(&watch);
    std::atomic<int> allowed{0}, published{0};
    std::thread owner([&] {
        Publication publication;
        for (int n = 1; n <= kPublications; ++n) {
            while (allowed.load() < n) std::this_thread::yield();
            publication.publish(*views, n);
            published.store(n);
        }
    });
    bool gaveUp = false;
    for (int n = 1; n <= kPublications && !gaveUp; ++n) {
        SCOPED_TRACE("publication " + std::to_string(n));
        allowed.store(n);
        const bool reached = effecttest::doneOrGivenUp([&] { return watch.stopped.load() == n; });
        // Readers that start while the owner is stopped: each read returns, with the set before.
        std::atomic<int> finished{0}, torn{0};
        std::vector<std::thread> readers;
        for (int r = 0; r < kReaders; ++r) {
            readers.emplace_back([&] {
                auto set = std::make_unique<ShownSet>();
                auto view = std::make_unique<EngineView>();
                for (int i = 0; i < kReads; ++i)
                    if (!showsWhole(*views, *set, *view, n - 1)) torn.fetch_add(1);
                finished.fetch_add(1);
            });
        }
        const bool returned = effecttest::doneOrGivenUp([&] { return finished.load() == kReaders; });
        const bool ownerStillStopped = published.load() == n - 1;
        watch.released.store(n);
        for (std::thread& reader : readers) reader.join();
        const bool wentOn = effecttest::doneOrGivenUp([&] { return published.load() == n; });
        auto set = std::make_unique<ShownSet>();
        auto view = std::make_unique<EngineView>();
        EXPECT_TRUE(reached) << "the owner never reached the middle of its publication";
        EXPECT_TRUE(returned) << "readers waited for the owner";
        EXPECT_TRUE(ownerStillStopped);
        EXPECT_EQ(torn.load(), 0) << "of " << kReaders * kReads << " reads showed other than the set before";
        EXPECT_TRUE(wentOn);
        EXPECT_TRUE(showsWhole(*views, *set, *view, n)) << "the finished publication does not show";
        gaveUp = !reached || !returned || !wentOn;
    }
    allowed.store(kPublications);
    watch.released.store(kPublications);
    owner.join();
    views->watchForTesting(nullptr);
}

// The owner publishes the engine's values as bytes while other threads write the engine's own flags:
// none of those may lie within the values' bytes (the tail padding of a base can hold a member).
TEST(EngineViews, TheEngineValuesBytesHoldNoneOfTheEnginesOwnFields) {
    auto engine = std::make_unique<tapestrine::dsp::EngineState>();
    const auto* values = reinterpret_cast<const char*>(static_cast<const tapestrine::dsp::EngineValues*>(engine.get()));
    const auto* first = reinterpret_cast<const char*>(&engine->effectReady);
    EXPECT_GE(first - values, std::ptrdiff_t(sizeof(tapestrine::dsp::EngineValues)));
}

}  // namespace
