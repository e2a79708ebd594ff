// The changes other threads leave for the engine's owner: every change is taken once, in the order
// made, while the journal has room; past it each index waits at its latest change, taken among the
// journal's in the order of those latest changes, a step command's steps all counted; a walk that does
// not take them (the preview's) meets them in the order the next take applies them. With threads
// leaving, one taking and one walking at once, each thread's changes are taken in the order it made
// them and none is read torn. Run under ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "effect/pending_changes.h"

namespace {

using tapestrine::effect::ChangeJournal;
using tapestrine::effect::HostTempoAnswer;
using tapestrine::effect::PendingChanges;

struct Applied {
    int32_t index;
    float value;
    bool answered;
};

// Everything one take applies, in order.
std::vector<Applied> takeAll(PendingChanges& changes) {
    std::vector<Applied> applied;
    changes.take([&](int32_t index, float value, const HostTempoAnswer* arrival) {
        applied.push_back({index, value, arrival != nullptr});
    }, [](uint32_t) {});
    changes.releaseApplied();
    return applied;
}

// What a walk from where the owner stands would apply, without taking anything.
std::vector<Applied> walkAll(const PendingChanges& changes) {
    PendingChanges::Held held;
    changes.copyHeld(held);
    PendingChanges::Change past[PendingChanges::kSlots];
    const int32_t count = changes.pastJournal(past, held.pastJournal);
    std::vector<Applied> walked;
    changes.walk(held.journal, past, count, [&](const PendingChanges::Taken& taken) {
        const int32_t index = taken.change.index;
        const uint32_t times = taken.pastJournal && isStepCommand(index)
                                   ? changes.stepsSince(index, held.steps[index - kFirstStepCommand])
                                   : 1;
        for (uint32_t t = 0; t < times; ++t) walked.push_back({index, taken.change.value(), taken.answered});
    });
    return walked;
}

bool operator==(const Applied& a, const Applied& b) {
    return a.index == b.index && a.value == b.value && a.answered == b.answered;
}

TEST(PendingChanges, EveryChangeIsTakenInOrderAndPastTheJournalEachIndexAtItsLatest) {
    constexpr uint32_t kRoom = ChangeJournal::kCapacity;
    constexpr int32_t kStepUp = kDelayTimeTap0Up + 1;
    struct Left {
        int32_t index;
        float value;
    };
    struct Case {
        const char* name;
        uint32_t filler;          // distinct changes of Mix first (values 0, 1, 2, ...)
        std::vector<Left> then;   // then these
        std::vector<Left> taken;  // after the filler's, what one take applies
    };
    const std::vector<Case> cases = {
        {"an index set again around another", 0,
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}, {kCurrentTempo, 0.6f}},
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}, {kCurrentTempo, 0.6f}}},
        {"the journal's last room", kRoom - 2,
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}},
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}}},
        {"past the journal: each index at its latest, in the order of those", kRoom - 1,
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}, {kOutputMix, 0.5f}, {kCurrentTempo, 0.6f}},
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}, {kOutputMix, 0.5f}, {kCurrentTempo, 0.6f}}},
        {"past the journal, an index set again", kRoom,
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}, {kCurrentTempo, 0.6f}},
         {{kDelayTimeTap0, 0.3f}, {kCurrentTempo, 0.6f}}},
        {"past the journal, every step counts", kRoom,
         {{kStepUp, 1.0f}, {kOutputMix, 0.5f}, {kStepUp, 1.0f}, {kStepUp, 1.0f}},
         {{kOutputMix, 0.5f}, {kStepUp, 1.0f}, {kStepUp, 1.0f}, {kStepUp, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto changes = std::make_unique<PendingChanges>();
        // Taken once first, so the journal's positions do not start at zero.
        changes->leave(kOutputGain, 0.5f);
        ASSERT_EQ(takeAll(*changes).size(), 1u);
        std::vector<Applied> expected;
        for (uint32_t i = 0; i < c.filler; ++i) {
            changes->leave(kOutputMix, float(i));
            expected.push_back({kOutputMix, float(i), false});
        }
        for (const Left& left : c.then) changes->leave(left.index, left.value);
        // Past the journal the filler's last Mix change stands before its own later one.
        for (const Left& taken : c.taken) expected.push_back({taken.index, taken.value, false});
        const std::vector<Applied> walked = walkAll(*changes);
        const std::vector<Applied> applied = takeAll(*changes);
        ASSERT_EQ(applied.size(), expected.size());
        EXPECT_TRUE(applied == expected);
        EXPECT_TRUE(walked == applied) << "a walk meets them otherwise than the take";
        EXPECT_TRUE(takeAll(*changes).empty()) << "a change was taken twice";
        // Room again: the next ones are kept whole.
        changes->leave(kCurrentTempo, 0.1f);
        changes->leave(kCurrentTempo, 0.9f);
        const std::vector<Applied> again = takeAll(*changes);
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(again[0].value, 0.1f);
        EXPECT_EQ(again[1].value, 0.9f);
    }
}

TEST(PendingChanges, AChangeKeepsTheHostsTempoItsMakerAsked) {
    auto changes = std::make_unique<PendingChanges>();
    HostTempoAnswer asked;
    asked.asked = HostTempoAnswer::Asked::kYes;
    asked.reported = true;
    asked.bpm = 151.0f;
    changes->leave(kCurrentTempo, 0.3f, &asked);
    changes->leave(kTimeTempoSync, 1.0f);
    EXPECT_TRUE(changes->unansweredTempoRuleWaiting());
    std::vector<float> bpms;
    changes->take([&](int32_t, float, const HostTempoAnswer* arrival) { bpms.push_back(arrival ? arrival->bpm : -1.0f); },
                  [](uint32_t) {});
    EXPECT_EQ(bpms, (std::vector<float>{151.0f, -1.0f}));
    EXPECT_FALSE(changes->unansweredTempoRuleWaiting());
}

// A change's value tells which thread left it and its number on that thread, so a torn or misplaced
// read shows, and so does a thread's changes taken out of their order.
constexpr int kThreads = 2;
float valueOf(int thread, int n) {
    return float(thread * 1000000 + n);
}
int threadOf(float value) {
    return int(value) / 1000000;
}
int numberOf(float value) {
    return int(value) % 1000000;
}

TEST(PendingChanges, ThreadsLeavingBesideATakerAndAWalkerKeepEachThreadsOrder) {
#ifdef TAPESTRINE_SANITIZED
    constexpr int kPerThread = 20000;
#else
    constexpr int kPerThread = 200000;
#endif
    auto changes = std::make_unique<PendingChanges>();
    std::atomic<int> leaving{kThreads};
    std::atomic<long> torn{0}, walks{0}, takes{0};
    auto waitFor = [&](long walksAtLeast, long takesAtLeast) {
        while (walks.load() < walksAtLeast || takes.load() < takesAtLeast) std::this_thread::yield();
    };
    std::vector<std::thread> leavers;
    for (int t = 0; t < kThreads; ++t) {
        leavers.emplace_back([&, t] {
            // Each thread its own indices, in turn. Every eighth of the way each waits for one more walk
            // and take, so both surely run while changes are still coming, however the threads are
            // scheduled.
            for (int n = 0; n < kPerThread; ++n) {
                if (n % (kPerThread / 8) == 0) waitFor(walks.load() + 1, takes.load() + 1);
                changes->leave(kGainTap0 + 2 * (n % 4) + t, valueOf(t, n));
            }
            leaving.fetch_sub(1);
        });
    }
    // As the preview walks them: from where the owner stands, with the changes past the journal.
    std::thread walker([&] {
        std::vector<PendingChanges::Change> past(PendingChanges::kSlots);
        while (leaving.load() > 0) {
            const int32_t count = changes->pastJournal(past.data(), nullptr);
            changes->walk(changes->takenThrough(), past.data(), count, [&](const PendingChanges::Taken& taken) {
                const int32_t index = taken.change.index;
                if (index < kGainTap0 || index >= kGainTap0 + 8 || (index - kGainTap0) % 2 != threadOf(taken.change.value()))
                    torn.fetch_add(1);
            });
            walks.fetch_add(1);
        }
    });
    // The owner: this thread. What each thread left is taken in the order it made it; past the
    // journal each index at its latest, so numbers may be skipped but never go back.
    int last[kThreads] = {-1, -1};
    long outOfOrder = 0;
    auto takeOnce = [&] {
        changes->take([&](int32_t index, float value, const HostTempoAnswer*) {
            const int t = threadOf(value);
            if (t < 0 || t >= kThreads || (index - kGainTap0) % 2 != t) {
                torn.fetch_add(1);
                return;
            }
            if (numberOf(value) <= last[t]) ++outOfOrder;
            last[t] = numberOf(value);
        }, [](uint32_t) {});
        changes->releaseApplied();
        takes.fetch_add(1);
    };
    while (leaving.load() > 0) takeOnce();
    for (std::thread& leaver : leavers) leaver.join();
    walker.join();
    takeOnce();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(outOfOrder, 0);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(last[t], kPerThread - 1) << "thread " << t << "'s last change";
    EXPECT_GE(walks.load(), 8);
    EXPECT_GE(takes.load(), 9);
}

}  // namespace
