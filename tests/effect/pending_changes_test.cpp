// The changes other threads leave for the engine's owner: every change is taken once, in the order
// made, while the journal has room; past it each index waits at its latest change, taken among the
// journal's in the order of those latest changes, a step command's steps all counted; a walk that does
// not take them (a reader's) meets them in the order the next take applies them. With threads
// leaving, one taking and one walking at once, each thread's changes are taken in the order it made
// them and none is read torn.
//
// A change whose maker is stopped between the claim of its place and its entry written whole (the
// leave watch, a test seam): a walk that cannot wait seals it and applies the changes after it, and
// its maker leaves it again after them; the owner's take stops at it instead, and passes it once it is
// sealed. Either way the owner applies every change once, in the order the table gives, with the
// count of changes left and the hint of a timing change waiting without the host's tempo following
// each step. Threads leaving beside a taker and a walker that seals, the leavers stopped between claim
// and write again and again so that seals happen: nothing lost, torn or applied twice, each thread's
// changes in its order, in every walk too. Run under ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "effect/pending_changes.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/bounded_wait.h"

namespace {

using tapestrine::effect::ChangeJournal;
using tapestrine::effect::HostTempoAnswer;
using tapestrine::effect::LeaveWatch;
using tapestrine::effect::PendingChanges;
using tapestrine::effect::ruleReadsHostTempo;

struct Applied {
    int32_t index;
    float value;
    bool answered;
};

// Everything one take applies, in order.
std::vector<Applied> takeAll(PendingChanges& changes) {
    std::vector<Applied> applied;
    changes.take(
        [&](int32_t index, float value, const HostTempoAnswer* arrival) {
            applied.push_back({index, value, arrival != nullptr});
        },
        [](uint32_t) {});
    changes.releaseTaken();
    return applied;
}

// How a walk meets an entry still being written: it stops there (the owner's may wait for its next
// take), or it seals it and goes on (a reader's, which never waits).
enum class Walker { kMayWait, kNeverWaits };

// What a walk from where the owner stands would apply, without taking anything.
std::vector<Applied> walkAll(PendingChanges& changes, Walker walker = Walker::kMayWait) {
    PendingChanges::Held held;
    changes.copyHeld(held);
    PendingChanges::Change past[PendingChanges::kSlots];
    const int32_t count = changes.pastJournal(past, held.pastJournal);
    std::vector<Applied> walked;
    const auto visit = [&](const PendingChanges::Taken& taken) {
        const int32_t index = taken.change.index;
        const uint32_t times = taken.pastJournal && isStepCommand(index)
                                   ? changes.stepsSince(index, held.steps[index - kFirstStepCommand])
                                   : 1;
        for (uint32_t t = 0; t < times; ++t) walked.push_back({index, taken.change.value(), taken.answered});
    };
    if (walker == Walker::kNeverWaits) {
        changes.walkSealing(held.journal, past, count, visit);
    } else {
        changes.walk(held.journal, past, count, visit);
    }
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
        {"an index set again around another",
         0,
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}, {kCurrentTempo, 0.6f}},
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}, {kCurrentTempo, 0.6f}}},
        {"the journal's last room",
         kRoom - 2,
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}},
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}}},
        {"past the journal: each index at its latest, in the order of those",
         kRoom - 1,
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}, {kOutputMix, 0.5f}, {kCurrentTempo, 0.6f}},
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}, {kOutputMix, 0.5f}, {kCurrentTempo, 0.6f}}},
        {"past the journal, an index set again",
         kRoom,
         {{kCurrentTempo, 0.2f}, {kDelayTimeTap0, 0.3f}, {kCurrentTempo, 0.6f}},
         {{kDelayTimeTap0, 0.3f}, {kCurrentTempo, 0.6f}}},
        {"past the journal, every step counts",
         kRoom,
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
    changes->take(
        [&](int32_t, float, const HostTempoAnswer* arrival) { bpms.push_back(arrival ? arrival->bpm : -1.0f); },
        [](uint32_t) {});
    EXPECT_EQ(bpms, (std::vector<float>{151.0f, -1.0f}));
    EXPECT_FALSE(changes->unansweredTempoRuleWaiting());
}

// Stops the first change its armed thread leaves between the claim of its place and its entry
// written, until released; counts that thread's claims (a change left again claims anew).
class ClaimStop final : public LeaveWatch {
public:
    void arm(std::thread::id thread) { thread_.store(thread); }
    void claimed(int32_t, float) noexcept override {
        if (thread_.load() != std::this_thread::get_id()) return;
        claims_.fetch_add(1);
        if (reached_.exchange(true)) return;
        while (!released_.load()) std::this_thread::yield();
    }
    bool reached() const { return reached_.load(); }
    int claims() const { return claims_.load(); }
    void release() { released_.store(true); }

private:
    std::atomic<std::thread::id> thread_{};
    std::atomic<int> claims_{0};
    std::atomic<bool> reached_{false};
    std::atomic<bool> released_{false};
};

TEST(PendingChanges, AChangeStoppedBetweenClaimAndWriteIsSealedByAWalkThatCannotWaitAndLeftAgainAfterIt) {
    struct Left {
        int32_t index;
        float value;
        bool asked = false;  // its maker asked the host's tempo
    };
    enum class Look { kWalkSealing, kTake };
    struct Step {
        Look look;
        std::vector<Left> meets;  // what it walks over or applies, in order
    };
    struct Case {
        const char* name;
        std::vector<Left> before;  // left before the stopped change
        Left stopped;              // left on another thread, stopped after its claim
        std::vector<Left> after;   // left while it is stopped
        std::vector<Step> looks;   // in turn, while it is stopped
        bool sealed;
        std::vector<Left> then;  // once its maker has gone on: the owner's next take
    };
    const Left mix{kOutputMix, 0.1f}, gain{kOutputGain, 0.4f}, delay{kDelayTimeTap0, 0.2f};
    const Left tempo{kCurrentTempo, 0.3f}, tempoAsked{kCurrentTempo, 0.3f, true};
    const Left delayAgain{kDelayTimeTap0, 0.7f};
    const std::vector<Case> cases = {
        {"a walk that cannot wait seals it and goes on; its maker leaves it again after the walk",
         {mix},
         tempo,
         {delay, gain},
         {{Look::kWalkSealing, {mix, delay, gain}}},
         true,
         {mix, delay, gain, tempo}},
        {"the owner's take stops at it, and takes it in its own place once it is written",
         {mix},
         tempo,
         {delay, gain},
         {{Look::kTake, {mix}}},
         false,
         {tempo, delay, gain}},
        {"the owner takes what stands before it, then a walk seals it",
         {mix},
         tempo,
         {delay, gain},
         {{Look::kTake, {mix}}, {Look::kWalkSealing, {delay, gain}}},
         true,
         {delay, gain, tempo}},
        {"the owner's take passes a sealed entry; a second walk finds nothing to seal",
         {mix},
         tempo,
         {delay, gain},
         {{Look::kWalkSealing, {mix, delay, gain}}, {Look::kTake, {mix, delay, gain}}, {Look::kWalkSealing, {}}},
         true,
         {tempo}},
        {"its index set again after it: the stopped change ends as the latest",
         {},
         delayAgain,
         {delay},
         {{Look::kWalkSealing, {delay}}},
         true,
         {delay, delayAgain}},
        {"nothing after it: sealed at the journal's end, left again with the host's tempo its maker asked",
         {},
         tempoAsked,
         {},
         {{Look::kWalkSealing, {}}},
         true,
         {tempoAsked}},
    };
    const auto applied = [](const std::vector<Left>& left) {
        std::vector<Applied> list;
        for (const Left& l : left) list.push_back({l.index, l.value, l.asked});
        return list;
    };
    HostTempoAnswer answer;
    answer.asked = HostTempoAnswer::Asked::kYes;
    answer.reported = true;
    answer.bpm = 133.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto changes = std::make_unique<PendingChanges>();
        // Taken once first, so the journal's positions do not start at zero.
        changes->leave(kOutputGain, 0.5f);
        ASSERT_EQ(takeAll(*changes).size(), 1u);
        const uint32_t leftFirst = changes->leftSoFar();
        for (const Left& l : c.before) changes->leave(l.index, l.value, l.asked ? &answer : nullptr);

        ClaimStop stop;
        changes->watchForTesting(&stop);
        std::atomic<bool> leftWhole{false};
        std::thread maker([&] {
            stop.arm(std::this_thread::get_id());
            changes->leave(c.stopped.index, c.stopped.value, c.stopped.asked ? &answer : nullptr);
            leftWhole.store(true);
        });
        while (!stop.reached() && !leftWhole.load()) std::this_thread::yield();
        const bool reached = stop.reached();
        // Its claim is the last one so far.
        const uint32_t claimedAt = changes->nextPlace() - 1;
        for (const Left& l : c.after) changes->leave(l.index, l.value, l.asked ? &answer : nullptr);
        const uint32_t leftBeside = changes->leftSoFar() - leftFirst;
        // The looks, on a third thread (the owner's or a reader's), one after the other while the maker
        // is stopped: none may wait for it.
        std::vector<std::vector<Applied>> met;
        std::atomic<bool> looked{false};
        std::thread looker([&] {
            for (const Step& step : c.looks)
                met.push_back(step.look == Look::kTake ? takeAll(*changes) : walkAll(*changes, Walker::kNeverWaits));
            looked.store(true);
        });
        const bool lookedWhileStopped = effecttest::doneOrGivenUp([&] { return looked.load(); });
        const uint32_t leftAfterLooks = changes->leftSoFar() - leftFirst;
        const uint32_t placeAtRelease = changes->nextPlace();
        const bool wholeWhileStopped = leftWhole.load();
        stop.release();
        maker.join();
        looker.join();
        changes->watchForTesting(nullptr);

        ASSERT_TRUE(reached) << "the watch never saw the change between its claim and its write";
        ASSERT_TRUE(lookedWhileStopped) << "a look waited for the stopped change";
        EXPECT_FALSE(wholeWhileStopped);
        const uint32_t others = uint32_t(c.before.size() + c.after.size());
        EXPECT_EQ(leftBeside, others) << "counted as left before it was written";
        for (size_t i = 0; i < c.looks.size(); ++i)
            EXPECT_TRUE(met[i] == applied(c.looks[i].meets))
                << "look " << i + 1 << " met " << met[i].size() << " changes";
        EXPECT_EQ(leftAfterLooks, others + (c.sealed ? 1u : 0u)) << "a seal ends a claim: counted once";
        EXPECT_EQ(stop.claims(), c.sealed ? 2 : 1) << "claims of the stopped change";
        EXPECT_EQ(changes->leftSoFar() - leftFirst, others + 1 + (c.sealed ? 1u : 0u));
        // Met by a walk at the place it was left at last: after every look, when a look sealed it.
        uint32_t metAt = 0;
        int metTimes = 0;
        changes->walk(changes->takenThrough(), nullptr, 0, [&](const PendingChanges::Taken& taken) {
            if (taken.change.index != c.stopped.index || taken.change.value() != c.stopped.value) return;
            metAt = taken.change.place();
            ++metTimes;
        });
        EXPECT_EQ(metTimes, 1);
        EXPECT_EQ(metAt, c.sealed ? placeAtRelease : claimedAt);

        bool unansweredWaits = false;
        for (const Left& l : c.then) unansweredWaits = unansweredWaits || (ruleReadsHostTempo(l.index) && !l.asked);
        EXPECT_EQ(changes->unansweredTempoRuleWaiting(), unansweredWaits);
        EXPECT_TRUE(walkAll(*changes, Walker::kNeverWaits) == applied(c.then))
            << "a walk meets them otherwise than the take";
        const std::vector<Applied> taken = takeAll(*changes);
        EXPECT_EQ(taken.size(), c.then.size());
        EXPECT_TRUE(taken == applied(c.then));
        EXPECT_FALSE(changes->unansweredTempoRuleWaiting())
            << "a timing change left without the host's tempo still counts";
        EXPECT_TRUE(takeAll(*changes).empty()) << "a change was taken twice";
        EXPECT_EQ(changes->leftSoFar() - leftFirst, others + 1 + (c.sealed ? 1u : 0u));
    }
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

// Holds every 1024th claim on each leaving thread until the walker has begun two walks since (the
// second began after the claim), so that walks that cannot wait meet entries being written. A walker
// that waited for the held entry would never walk on: given up on, and no claim is held after that.
class StalledClaims final : public LeaveWatch {
public:
    explicit StalledClaims(const std::atomic<long>& walks) : walks_(walks) {}
    void claimed(int32_t, float) noexcept override {
        thread_local unsigned claims = 0;
        if (++claims % 1024 != 0 || walkerWaited.load()) return;
        const long until = walks_.load() + 2;
        if (!effecttest::doneOrGivenUp([&] { return walks_.load() >= until || walkerWaited.load(); }))
            walkerWaited.store(true);
    }
    std::atomic<bool> walkerWaited{false};

private:
    const std::atomic<long>& walks_;
};

// kThreads threads leave changes while this thread takes them and another walks them. A walker that
// never waits seals the entries it finds being written (the leavers are stalled after their claims
// now and then, so it does); each is left again later. Within the journal the leavers keep less
// than its room ahead of the owner, so every change is applied; else they may run past it.
enum class Room { kWithinTheJournal, kPastItToo };
void leaveBesideATakerAndAWalker(Walker walker, Room room) {
    constexpr int kPerThread = kSanitizedBuild ? 20000 : 200000;
    auto changes = std::make_unique<PendingChanges>();
    std::atomic<int> leaving{kThreads};
    std::atomic<long> torn{0}, walks{0}, takes{0}, walkedOutOfOrder{0};
    StalledClaims stalls(walks);
    if (walker == Walker::kNeverWaits) changes->watchForTesting(&stalls);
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
                // Places are positions while no change went past the journal: half its room at most.
                while (room == Room::kWithinTheJournal &&
                       changes->nextPlace() - changes->takenThrough() >= ChangeJournal::kCapacity / 2)
                    std::this_thread::yield();
                changes->leave(kGainTap0 + 2 * (n % 4) + t, valueOf(t, n));
            }
            leaving.fetch_sub(1);
        });
    }
    // As a reader walks them: from where the owner stands, with the changes past the journal. One
    // walk meets each thread's changes in the order made, as the take applies them.
    std::thread walking([&] {
        std::vector<PendingChanges::Change> past(PendingChanges::kSlots);
        while (leaving.load() > 0) {
            const int32_t count = changes->pastJournal(past.data(), nullptr);
            int lastInWalk[kThreads] = {-1, -1};
            const auto visit = [&](const PendingChanges::Taken& taken) {
                const int32_t index = taken.change.index;
                const int t = threadOf(taken.change.value());
                if (index < kGainTap0 || index >= kGainTap0 + 8 || (index - kGainTap0) % 2 != t) {
                    torn.fetch_add(1);
                    return;
                }
                if (numberOf(taken.change.value()) <= lastInWalk[t]) walkedOutOfOrder.fetch_add(1);
                lastInWalk[t] = numberOf(taken.change.value());
            };
            if (walker == Walker::kNeverWaits) {
                changes->walkSealing(changes->takenThrough(), past.data(), count, visit);
            } else {
                changes->walk(changes->takenThrough(), past.data(), count, visit);
            }
            walks.fetch_add(1);
            // Lets a stalled leaver on where it shares a core with this thread.
            if (walker == Walker::kNeverWaits) std::this_thread::yield();
        }
    });
    // The owner: this thread. What each thread left is taken in the order it made it; past the
    // journal each index at its latest, so numbers may be skipped but never go back.
    int last[kThreads] = {-1, -1};
    long outOfOrder = 0, applied = 0;
    auto takeOnce = [&] {
        changes->take(
            [&](int32_t index, float value, const HostTempoAnswer*) {
                const int t = threadOf(value);
                if (t < 0 || t >= kThreads || (index - kGainTap0) % 2 != t) {
                    torn.fetch_add(1);
                    return;
                }
                if (numberOf(value) <= last[t]) ++outOfOrder;
                last[t] = numberOf(value);
                ++applied;
            },
            [](uint32_t) {});
        changes->releaseTaken();
        takes.fetch_add(1);
        if (walker == Walker::kNeverWaits) std::this_thread::yield();
    };
    while (leaving.load() > 0) takeOnce();
    for (std::thread& leaver : leavers) leaver.join();
    walking.join();
    changes->watchForTesting(nullptr);
    takeOnce();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(outOfOrder, 0) << "taken out of the order made, or twice";
    EXPECT_EQ(walkedOutOfOrder.load(), 0) << "met by a walk out of the order made, or twice";
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(last[t], kPerThread - 1) << "thread " << t << "'s last change";
    // Only a change past the journal may be skipped, replaced by a later one of its index.
    constexpr long kLeft = long(kThreads) * kPerThread;
    if (room == Room::kWithinTheJournal) {
        EXPECT_EQ(changes->pastStoredSoFar(), 0u);
        EXPECT_EQ(applied, kLeft) << "changes lost";
    } else {
        EXPECT_LE(kLeft - applied, long(changes->pastStoredSoFar()))
            << "changes lost: " << kLeft - applied << " not applied";
    }
    // Every leave counts once, and so does every seal.
    const long seals = long(changes->leftSoFar()) - kLeft;
    if (walker == Walker::kNeverWaits) {
        EXPECT_FALSE(stalls.walkerWaited.load()) << "a walk waited for an entry being written";
        EXPECT_GT(seals, 0) << "no walk met an entry being written";
    } else {
        EXPECT_EQ(seals, 0) << "a walk that may wait sealed an entry";
    }
    EXPECT_TRUE(takeAll(*changes).empty()) << "a change was taken twice";
    EXPECT_GE(walks.load(), 8);
    EXPECT_GE(takes.load(), 9);
}

TEST(PendingChanges, ThreadsLeavingBesideATakerAndAWalkerKeepEachThreadsOrder) {
    leaveBesideATakerAndAWalker(Walker::kMayWait, Room::kPastItToo);
}

TEST(PendingChanges, ThreadsLeavingBesideATakerAndASealingWalkerLoseNothingAndKeepEachThreadsOrder) {
    {
        SCOPED_TRACE("within the journal");
        leaveBesideATakerAndAWalker(Walker::kNeverWaits, Room::kWithinTheJournal);
    }
    SCOPED_TRACE("past the journal too");
    leaveBesideATakerAndAWalker(Walker::kNeverWaits, Room::kPastItToo);
}

}  // namespace
