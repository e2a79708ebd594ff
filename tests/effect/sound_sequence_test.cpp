// One random check of what the effect plays, reads back and shows, at every supported rate: after
// any seeded sequence of what hosts do (sound_sequence.h), a new instance restored from the live
// one's bank chunk reads back, shows and plays, bit for bit, what the live one does
// (sound_session.h says what is compared).
//
// The findings are reported by fault (what differed, and for which parameter or read-back) with the
// seeds that showed each; the first seed of a few faults is printed with its sequence shortened (runs
// of steps are dropped, halving their length down to single steps, while the same fault still
// shows). Each rate is a test case of its own. TAPESTRINE_SOUND_FIRST_SEED and
// TAPESTRINE_SOUND_SEQUENCES choose the seeds for longer runs (from the first, that many);
// TAPESTRINE_SOUND_SEED runs that one seed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/check_seams.h"
#include "tests/effect/sound_session.h"
#include "tests/support/random_check.h"

namespace soundtest {
namespace {

// Seeds per rate in a test run, and how many faults get their first seed shortened. The sanitizer
// builds, many times slower, run a few seeds to look for memory and thread faults along the way.
#if defined(TAPESTRINE_THREAD_SANITIZED)
constexpr uint32_t kSequences = 2;
#elif defined(TAPESTRINE_SANITIZED)
constexpr uint32_t kSequences = 3;
#else
constexpr uint32_t kSequences = 40;
#endif
constexpr int kShortenedFaults = 4;

using Fault = randomcheck::Fault<Finding>;

class SoundSequenceTest : public ::testing::TestWithParam<float> {
protected:
    std::vector<Finding> run(const Sequence& sequence, const Finding* sought = nullptr) {
        prepareLoads(seams.source(), sequence);
        std::vector<Finding> found = runSequence(sequence, seams.source(), sought);
        seams.install();
        return found;
    }

    // The sequence without each run of steps whose dropping leaves the sought fault showing.
    Sequence shorten(Sequence sequence, Finding& sought) {
        Sequence shorter = sequence;
        sequence.steps = randomcheck::shorten(sequence.steps, sought, [&](const std::vector<Step>& steps, const Finding* f) {
            shorter.steps = steps;
            return run(shorter, f);
        });
        return sequence;
    }

    std::string reportOf(const std::vector<Fault>& faults, float rate) {
        std::ostringstream report;
        int shortened = 0;
        for (const Fault& fault : faults) {
            report << "\n" << fault.first.text << "\n  in seed" << (fault.seeds.size() > 1 ? "s" : "");
            for (uint32_t seed : fault.seeds) report << " " << seed;
            if (shortened >= kShortenedFaults) continue;
            ++shortened;
            Finding sought = fault.first;
            const Sequence whole = sequenceOf(fault.seed, rate);
            const Sequence shortest = shorten(whole, sought);
            report << "\n  seed " << fault.seed << " shortened to " << shortest.steps.size() << " of "
                   << whole.steps.size() << " steps (" << describeStart(shortest) << "):";
            for (size_t i = 0; i < shortest.steps.size(); ++i)
                report << "\n    " << i + 1 << ". " << describe(shortest.steps[i]);
            report << "\n    then " << sought.text << "\n";
        }
        return report.str();
    }

    CheckSeams seams;
};

TEST_P(SoundSequenceTest, ARestoredInstancePlaysAndShowsWhatTheLiveOneDoes) {
    const float rate = GetParam();
    const randomcheck::Seeds seeds = randomcheck::seedsFromEnvironment(
        "TAPESTRINE_SOUND_SEED", "TAPESTRINE_SOUND_FIRST_SEED", "TAPESTRINE_SOUND_SEQUENCES", kSequences);

    std::vector<Fault> faults;
    int failed = 0;
    for (uint32_t seed = seeds.first; seed < seeds.first + seeds.count; ++seed) {
        const std::vector<Finding> found = run(sequenceOf(seed, rate));
        failed += found.empty() ? 0 : 1;
        randomcheck::noteFindings(faults, found, seed);
    }
    EXPECT_EQ(failed, 0) << "of " << seeds.count << " sequences at " << rate << " Hz from seed " << seeds.first
                         << reportOf(faults, rate);
}

INSTANTIATE_TEST_SUITE_P(EveryRate, SoundSequenceTest, ::testing::ValuesIn(effecttest::kSupportedRates),
                         effecttest::rateName);

}  // namespace
}  // namespace soundtest
