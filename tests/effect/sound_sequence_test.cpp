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

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/registry.h"
#include "platform/os/registry_memory_store.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/sound_session.h"
#include "tests/support/random_check.h"
#include "tests/support/recording_host.h"

namespace soundtest {
namespace {

// Seeds per rate in a test run, and how many faults get their first seed shortened. The sanitizer
// builds, many times slower, run a few seeds to look for memory and thread faults along the way.
#ifdef TAPESTRINE_SANITIZED
constexpr uint32_t kSequences = 3;
#else
constexpr uint32_t kSequences = 40;
#endif
constexpr int kShortenedFaults = 4;

using Fault = randomcheck::Fault<Finding>;

class SoundSequenceTest : public ::testing::TestWithParam<float> {
protected:
    SoundSequenceTest() {
        // The effects' delay lines are large: freed, they stay in the heap for the next run instead
        // of being mapped afresh, page by page, every time.
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 1024 << 20);
        useOwnSeams();
        programs = std::make_unique<ProgramSource>(host);
    }
    ~SoundSequenceTest() override {
        programs.reset();
        tapestrine::os::setClockForTesting(nullptr);
        tapestrine::os::setRegistryForTesting(nullptr);
    }

    // The program source's choices pause on this clock, not on a run's.
    void useOwnSeams() {
        tapestrine::os::setRegistryForTesting(&registry);
        tapestrine::os::setClockForTesting(&clock);
    }

    std::vector<Finding> run(const Sequence& sequence, const Finding* sought = nullptr) {
        prepareLoads(*programs, sequence);
        std::vector<Finding> found = runSequence(sequence, *programs, sought);
        useOwnSeams();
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

    tapestrine::os::MemoryRegistryStore registry;
    tapestrine::os::ManualClock clock{1000};
    RecordingHost host;
    std::unique_ptr<ProgramSource> programs;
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

std::string rateName(const ::testing::TestParamInfo<float>& info) {
    return std::to_string(int(info.param)) + "Hz";
}

INSTANTIATE_TEST_SUITE_P(EveryRate, SoundSequenceTest, ::testing::ValuesIn(kRates), rateName);

}  // namespace
}  // namespace soundtest
