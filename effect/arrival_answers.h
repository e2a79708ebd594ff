// ArrivalAnswers: the host's tempo as the thread that left a TimeMode or Tempo change asked it when it
// made the change, kept beside the change where it waits past the journal (effect/pending_changes.h;
// the journal keeps it in the change's own entry). Whoever applies the change
// later (the next block start, a hold, a reader's view) runs its rules with the tempo of
// its arrival, so it ends as if it had been applied at once, whichever path takes it and whatever the
// host's tempo has become since: the block start then takes the host's newer tempo over, as after
// any change.
//
// One word per parameter whose rules read the host's tempo: the answer and the place of the change it
// belongs to (its low 30 bits), so a taker never pairs an answer with another change. Any thread
// keeps; the engine's owner or a reader's view reads. Lock-free, allocation-free.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "effect/host_tempo.h"

namespace tapestrine::effect {

class ArrivalAnswers {
public:
    ArrivalAnswers() noexcept {
        for (auto& word : words_) word.store(kNone, std::memory_order_relaxed);
    }
    ArrivalAnswers(const ArrivalAnswers&) = delete;
    ArrivalAnswers& operator=(const ArrivalAnswers&) = delete;

    // The leaver, before it stores the change at `place`: the answer it asked (one that was not
    // asked keeps nothing, and forgets an older change's). Other indices are ignored.
    void keep(int32_t index, uint32_t place, const HostTempoAnswer* answer) noexcept {
        const int slot = hostTempoRuleSlot(index);
        if (slot < 0) return;
        words_[slot].store(answer && answer->asked == HostTempoAnswer::Asked::kYes ? wordOf(place, *answer) : kNone,
                           std::memory_order_relaxed);
    }

    // The answer kept for the change of index at `place`: false when none was (or a newer change's
    // replaced it).
    bool answerOf(int32_t index, uint32_t place, HostTempoAnswer& answer) const noexcept {
        const int slot = hostTempoRuleSlot(index);
        if (slot < 0) return false;
        const uint64_t word = words_[slot].load(std::memory_order_relaxed);
        if ((word & kPresent) == 0 || ((word >> 32) & kPlaceMask) != (place & kPlaceMask)) return false;
        const auto bits = static_cast<uint32_t>(word);
        std::memcpy(&answer.bpm, &bits, sizeof bits);
        answer.reported = (word & kReported) != 0;
        answer.asked = HostTempoAnswer::Asked::kYes;
        return true;
    }

private:
    static constexpr uint64_t kNone = 0;
    static constexpr uint64_t kPresent = uint64_t{1} << 63;
    static constexpr uint64_t kReported = uint64_t{1} << 62;
    static constexpr uint64_t kPlaceMask = 0x3fffffffu;

    static uint64_t wordOf(uint32_t place, const HostTempoAnswer& answer) noexcept {
        uint32_t bits = 0;
        std::memcpy(&bits, &answer.bpm, sizeof bits);
        return kPresent | (answer.reported ? kReported : 0) | ((uint64_t{place} & kPlaceMask) << 32) | bits;
    }

    std::atomic<uint64_t> words_[std::size(kRulesReadingHostTempo)];
    static_assert(std::atomic<uint64_t>::is_always_lock_free, "keeping an answer must never take a lock");
};

}  // namespace tapestrine::effect
