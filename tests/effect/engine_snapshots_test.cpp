// The engine's publications for the previews: readers (as many as may hold one at once) hold the
// latest publication while the owner publishes again and again. Each publication carries its
// generation in the engine's values (the rate, the processor mask, working and host values, a reverb
// switch), in what the owner had taken of the pending changes, and in its count: a reader finds it
// whole as it takes it, and finds it so still after the owner has published more times than there
// are slots, so the owner never wrote a slot held. A held publication is at least as new as the
// last one finished before the hold began. Run under ThreadSanitizer (label "threads"), which also
// reports a write to a held slot as a race.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "effect/dsp/engine_state.h"
#include "effect/engine_snapshots.h"
#include "effect/pending_changes.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/bounded_wait.h"

namespace {

using tapestrine::dsp::EngineState;
using tapestrine::effect::EngineSnapshot;
using tapestrine::effect::EngineSnapshots;
using tapestrine::effect::PendingChanges;

// The owner's values of generation g.
void markGeneration(EngineState& engine, uint32_t g) {
    const float number = float(g);
    engine.activeRate = number;
    engine.mxcsrMask = g;
    engine.working[0] = number;
    engine.working[kNumParams - 1] = number;
    engine.hostValues[kNumParams / 2] = number;
    engine.reverb.on = number;
}

// Which fields of a held publication do not carry its generation (empty: none).
std::string fieldsNotOf(const EngineSnapshot& held, uint32_t g) {
    const float number = float(g);
    std::ostringstream wrong;
    if (held.generation != g) wrong << " generation " << held.generation;
    if (held.engine.values.activeRate != number) wrong << " rate " << held.engine.values.activeRate;
    if (held.engine.values.mxcsrMask != g) wrong << " mask " << held.engine.values.mxcsrMask;
    if (float(held.engine.values.working[0]) != number) wrong << " first working value";
    if (float(held.engine.values.working[kNumParams - 1]) != number) wrong << " last working value";
    if (float(held.engine.values.hostValues[kNumParams / 2]) != number) wrong << " host value";
    if (held.engine.reverbOn != number) wrong << " reverb switch " << held.engine.reverbOn;
    // One change taken per generation: the journal position after it.
    if (held.held.journal != g) wrong << " journal position " << held.held.journal;
    return wrong.str();
}

TEST(EngineSnapshots, HeldPublicationsStayWholeWhileTheOwnerPublishesAgainAndAgain) {
    constexpr int kReaders = EngineSnapshots::kReaders;
    constexpr int kHolds = kSanitizedBuild ? 100 : 500;  // by each reader
    // Publications a reader waits for while it holds one: more than the slots, so that an owner that
    // wrote held slots would surely have written this one.
    constexpr uint32_t kPublishedMeanwhile = 16;
    auto engine = std::make_unique<EngineState>();
    auto changes = std::make_unique<PendingChanges>();
    auto snapshots = std::make_unique<EngineSnapshots>();
    std::atomic<uint32_t> published{0};
    std::atomic<int> readersDone{0};
    std::atomic<long> torn{0}, older{0}, ownerWaited{0};
    std::vector<std::string> firstWrong(kReaders);

    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            while (published.load() == 0) std::this_thread::yield();
            for (int h = 0; h < kHolds; ++h) {
                const uint32_t finished = published.load();
                const EngineSnapshots::Held held(*snapshots);
                const EngineSnapshot* snapshot = held.get();
                if (!snapshot) {
                    older.fetch_add(1);
                    continue;
                }
                const uint32_t g = snapshot->generation;
                if (g < finished) older.fetch_add(1);
                std::string wrong = fieldsNotOf(*snapshot, g);
                // Held while the owner publishes again and again (an owner that waited for the hold
                // would never get there).
                const uint32_t until = published.load() + kPublishedMeanwhile;
                if (!effecttest::doneOrGivenUp([&] { return published.load() >= until; })) {
                    ownerWaited.fetch_add(1);
                    break;
                }
                if (wrong.empty()) wrong = fieldsNotOf(*snapshot, g);
                if (!wrong.empty() && torn.fetch_add(1) == 0)
                    firstWrong[size_t(r)] = "generation " + std::to_string(g) + ":" + wrong;
            }
            readersDone.fetch_add(1);
        });
    }
    // The owner: this thread. Each generation takes one change and publishes.
    uint32_t g = 0;
    while (readersDone.load() < kReaders) {
        ++g;
        changes->leave(kOutputMix, float(g % 2));
        changes->take([](int32_t, float, const tapestrine::effect::HostTempoAnswer*) {}, [](uint32_t) {});
        markGeneration(*engine, g);
        snapshots->publish(*engine, *changes, g);
        changes->releaseApplied();
        published.store(g);
    }
    for (std::thread& reader : readers) reader.join();
    std::string report;
    for (const std::string& wrong : firstWrong)
        if (!wrong.empty()) report += "\n" + wrong;
    EXPECT_EQ(torn.load(), 0) << "held publications changed or torn, of " << kReaders * kHolds << report;
    EXPECT_EQ(older.load(), 0) << "holds of a publication older than the last finished before them";
    EXPECT_EQ(ownerWaited.load(), 0) << "holds the owner stopped publishing beside";
    EXPECT_GE(g, uint32_t(kHolds) * kPublishedMeanwhile);
}

}  // namespace
