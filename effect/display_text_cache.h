// DisplayTextCache: the last text made for each host parameter, with what it was made from (the value
// and the rate and feedback mode its text reads), so that a host that shows every parameter many times
// a second pays for a text only when something it shows changed.
//
// One entry per host parameter, each a sequence lock over relaxed atomics: a reader copies the entry
// and keeps the text when the count was even, non-zero and unchanged across the copy and the inputs
// match; any thread that made a text offers it, and the one whose claim of the entry succeeds (the
// count made odd) writes it, the others leave it. Nobody ever waits. Any thread; noexcept, no
// allocation; one member of the effect (about 7 KB).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "effect/display_text.h"
#include "parameters/parameter_index.h"

namespace tapestrine::effect {

class DisplayTextCache {
public:
    // What a text is made from, as bits.
    struct Inputs {
        uint32_t value;
        uint32_t rate;
        uint32_t feedbackMode;
        static Inputs of(float value, float rate, float feedbackMode) noexcept {
            return {bitsOf(value), bitsOf(rate), bitsOf(feedbackMode)};
        }
        bool operator==(const Inputs& other) const noexcept {
            return value == other.value && rate == other.rate && feedbackMode == other.feedbackMode;
        }
    };

    DisplayTextCache() noexcept {
        for (Entry& entry : entries_) {
            entry.sequence.store(kEmpty, std::memory_order_relaxed);
            for (auto& word : entry.inputs) word.store(0, std::memory_order_relaxed);
            for (auto& word : entry.text) word.store(0, std::memory_order_relaxed);
        }
    }
    DisplayTextCache(const DisplayTextCache&) = delete;
    DisplayTextCache& operator=(const DisplayTextCache&) = delete;

    // Copies the text of `index` made from `inputs` into text (kParameterDisplayBytes bytes); false
    // (text untouched) when the entry holds none such or is being written.
    bool find(int32_t index, const Inputs& inputs, char* text) const noexcept {
        if (index < 0 || index >= kNumParams) return false;
        const Entry& entry = entries_[index];
        const uint32_t before = entry.sequence.load(std::memory_order_acquire);
        if (before == kEmpty || (before & 1u) != 0) return false;
        const Inputs kept{entry.inputs[0].load(std::memory_order_relaxed),
                          entry.inputs[1].load(std::memory_order_relaxed),
                          entry.inputs[2].load(std::memory_order_relaxed)};
        uint64_t words[kTextWords];
        for (int w = 0; w < kTextWords; ++w) words[w] = entry.text[w].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (entry.sequence.load(std::memory_order_relaxed) != before || !(kept == inputs)) return false;
        // Up to the text's end only: the host's buffer may be no longer than the text needs.
        char made[sizeof words];
        std::memcpy(made, words, sizeof words);
        for (size_t i = 0; i < kParameterDisplayBytes; ++i) {
            text[i] = made[i];
            if (made[i] == '\0') break;
        }
        return true;
    }

    // Offers the text of `index` made from `inputs` (kParameterDisplayBytes bytes); kept unless
    // another thread is writing the entry.
    void keep(int32_t index, const Inputs& inputs, const char* text) noexcept {
        if (index < 0 || index >= kNumParams) return;
        Entry& entry = entries_[index];
        uint32_t count = entry.sequence.load(std::memory_order_relaxed);
        if ((count & 1u) != 0 || !entry.sequence.compare_exchange_strong(count, count + 1, std::memory_order_relaxed,
                                                                         std::memory_order_relaxed))
            return;
        std::atomic_thread_fence(std::memory_order_release);
        entry.inputs[0].store(inputs.value, std::memory_order_relaxed);
        entry.inputs[1].store(inputs.rate, std::memory_order_relaxed);
        entry.inputs[2].store(inputs.feedbackMode, std::memory_order_relaxed);
        char made[kTextWords * sizeof(uint64_t)] = {};
        for (size_t i = 0; i + 1 < kParameterDisplayBytes && text[i] != '\0'; ++i) made[i] = text[i];
        uint64_t words[kTextWords];
        std::memcpy(words, made, sizeof words);
        for (int w = 0; w < kTextWords; ++w) entry.text[w].store(words[w], std::memory_order_relaxed);
        // Never back to the empty count, also where the count wraps.
        const uint32_t written = count + 2 == kEmpty ? count + 4 : count + 2;
        entry.sequence.store(written, std::memory_order_release);
    }

private:
    static constexpr uint32_t kEmpty = 0;
    static constexpr int kTextWords = 2;
    static_assert(kParameterDisplayBytes <= kTextWords * sizeof(uint64_t), "a text fits its entry");

    static uint32_t bitsOf(float value) noexcept {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    struct Entry {
        std::atomic<uint32_t> sequence;
        std::atomic<uint32_t> inputs[3];
        std::atomic<uint64_t> text[kTextWords];
    };
    Entry entries_[kNumParams];
};

}  // namespace tapestrine::effect
