// What a thread reads back right after its own set, from reference instances played on one thread:
// for each list of values a thread sets in turn, the value and text each one shows once set and
// followed by a block, and the value and text of an index its rules derive.
//
// Only indices whose rules leave each other's read-backs alone give every thread a read-back it can
// know whatever the others have set: the lists are recorded on two instances, one setting them in
// order and one in reverse, then once more with every list at its last value, and lists whose
// read-backs differ between these are refused.
//
// Test-only. readBacksOnReference allocates; holdsOwnSet allocates nothing and makes no system call of
// its own, so a watched audio thread may call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/vst/aeffect.h"
#include "tests/audio_thread/read_checks.h"

namespace tapestrine::test {

struct ReadBack {
    float value = 0.0f;
    std::string text;
};

// One thread's own index and the values it sets in turn; the reads filled by readBacksOnReference.
struct OwnSets {
    OwnSets(int32_t setIndex, std::vector<float> setValues, int32_t derivedIndex = -1)
        : index(setIndex), values(std::move(setValues)), derived(derivedIndex) {}

    int32_t index;
    std::vector<float> values;
    int32_t derived;                     // an index its rules derive, read back with it; -1: none
    std::vector<ReadBack> reads;         // [value]
    std::vector<ReadBack> derivedReads;  // [value], where derived >= 0
};

struct Change {
    int32_t index;
    float value;
};

// Fills every list's reads on instances with blocks of `block` frames, each after `setUp` and a few
// blocks; false with the reason where it cannot (no plug-in, or lists whose rules interact).
bool readBacksOnReference(int32_t block, const std::vector<Change>& setUp, const std::vector<OwnSets*>& lists,
                          std::string& error);

// Reads back sets.index (and what it derives) right after the set of values[v]: counts each read
// into `checked` and each that differs from the reference into `bad`.
void holdsOwnSet(AEffect* e, const OwnSets& sets, size_t v, BadReads& bad, int& checked) noexcept;

}  // namespace tapestrine::test
