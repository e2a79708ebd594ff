// The common frame of the seeded random checks (the editor's and the sound's): which seeds a run
// takes, the faults found grouped with the seeds that showed each, and the shortening of a failing
// sequence to the fewest steps that still show its fault.
//
// A Finding type has sameAs(const Finding&): the same fault, for grouping and shortening. Test code
// only; it allocates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace randomcheck {

// A learned controller of a check's sequences: controller and the parameter it drives.
struct LearnedController {
    int32_t controller;
    int32_t parameter;
};

// Teaches a map every controller of a list, as a user's learning would have.
template <typename MidiMap>
void teachControllers(MidiMap& map, const LearnedController* list, int count) {
    for (int i = 0; i < count; ++i) map.setEntry(list[i].controller, uint8_t(list[i].parameter));
}

// The seeds of a run: `count` of them from `first`.
struct Seeds {
    uint32_t first;
    uint32_t count;
};

// From the environment: `onlySeed` names one seed alone; otherwise `firstSeed` (default 1) and
// `sequences` (default `otherwise`) name the first seed and how many.
inline Seeds seedsFromEnvironment(const char* onlySeed, const char* firstSeed, const char* sequences,
                                  uint32_t otherwise) {
    auto read = [](const char* name, uint32_t fallback) {
        const char* text = std::getenv(name);
        return text && *text ? uint32_t(std::strtoul(text, nullptr, 10)) : fallback;
    };
    const uint32_t only = read(onlySeed, 0);
    if (only) return {only, 1};
    return {read(firstSeed, 1), read(sequences, otherwise)};
}

// A fault, the seed that showed it first and every seed that showed it.
template <typename Finding>
struct Fault {
    Finding first;
    uint32_t seed;
    std::vector<uint32_t> seeds;
};

// Adds a seed's findings to the faults: a new fault for a finding like none before, the seed to the
// fault it is like otherwise.
template <typename Finding>
void noteFindings(std::vector<Fault<Finding>>& faults, const std::vector<Finding>& found, uint32_t seed) {
    for (const Finding& finding : found) {
        auto known = std::find_if(faults.begin(), faults.end(),
                                  [&](const Fault<Finding>& f) { return f.first.sameAs(finding); });
        if (known == faults.end()) known = faults.insert(faults.end(), Fault<Finding>{finding, seed, {}});
        if (known->seeds.empty() || known->seeds.back() != seed) known->seeds.push_back(seed);
    }
}

// The steps without each run of them whose dropping leaves the sought fault showing: runs of half the
// length first, halving down to single steps. run(steps, &sought) answers what a run of those steps
// found; sought becomes the shortest sequence's finding.
template <typename Step, typename Finding, typename Run>
std::vector<Step> shorten(std::vector<Step> steps, Finding& sought, Run&& run) {
    if (steps.empty()) return steps;
    for (size_t length = std::max<size_t>(steps.size() / 2, 1);; length = std::max<size_t>(length / 2, 1)) {
        bool dropped = false;
        for (size_t start = 0; start < steps.size();) {
            std::vector<Step> shorter = steps;
            shorter.erase(shorter.begin() + long(start), shorter.begin() + long(std::min(start + length, steps.size())));
            const std::vector<Finding> found = run(shorter, &sought);
            const auto same =
                std::find_if(found.begin(), found.end(), [&](const Finding& f) { return f.sameAs(sought); });
            if (same != found.end()) {
                sought = *same;
                steps = std::move(shorter);
                dropped = true;
            } else {
                start += length;
            }
        }
        if (length == 1 && !dropped) return steps;
    }
}

}  // namespace randomcheck
