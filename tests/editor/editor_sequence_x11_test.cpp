// One random check of the whole editor in a real X11 window: after any seeded sequence of what hosts
// and users do (editor_sequence.h), with the editor opened and closed in between, the live window
// looks like a freshly opened editor in both views, and every open's first frame already looks like
// the settled picture (editor_session.h says what is compared and what is left out).
//
// The findings are reported by fault (the check, the view and the control where the pictures first
// differ) with the seeds that showed each; the first seed of a few faults is printed with its
// sequence shortened (runs of steps are dropped, halving their length down to single steps, while
// the same fault still shows). TAPESTRINE_EDITOR_FIRST_SEED and TAPESTRINE_EDITOR_SEQUENCES choose
// the seeds for longer runs (from the first, that many); TAPESTRINE_EDITOR_SEED runs that one seed
// alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/check_seams.h"
#include "tests/editor/editor_session.h"
#include "tests/editor/stored_images.h"
#include "tests/platform_gui/x11_fixture.h"
#include "tests/support/random_check.h"

namespace editortest {
namespace {

// Enough seeds that each fault seen so far shows in at least one of them (a seed's run is the same
// every time, given the same standard library's random distributions), and the faults whose first
// seed is shortened: one whose first frame or settling failed, and this many where the live window
// differed from a fresh one. The sanitizer builds, ten times slower, look for memory faults along
// the way: they run a few seeds and shorten one fault.
#ifdef TAPESTRINE_SANITIZED
constexpr uint32_t kSequences = 12;
constexpr int kShortenedFaults = 1;
#else
constexpr uint32_t kSequences = 145;
constexpr int kShortenedFaults = 6;
#endif
constexpr int kShortenedFreshDiffers = 5;

using Fault = randomcheck::Fault<Finding>;

class EditorSequenceTest : public ::testing::Test {
protected:
    std::vector<Finding> run(const std::vector<Step>& steps, const Finding* sought = nullptr) {
        prepareLoads(seams.source(), steps);
        std::vector<Finding> found = runSequence(steps, window, seams.source(), sought);
        seams.install();
        return found;
    }

    // The steps without each run of them whose dropping leaves the sought fault showing; sought
    // becomes the shortest sequence's finding.
    std::vector<Step> shorten(std::vector<Step> steps, Finding& sought) {
        return randomcheck::shorten(std::move(steps), sought,
                                    [this](const std::vector<Step>& shorter, const Finding* f) { return run(shorter, f); });
    }

    // Every fault with its seeds; the first seed of a few shortened, step by step.
    std::string reportOf(const std::vector<Fault>& faults) {
        std::ostringstream report;
        report << "\nAfter its steps a run lets blocks and idles settle the picture (a closed window is opened "
                  "after two blocks), compares both views with a fresh editor's, and checks every open's first "
                  "frame.";
        int shortened[2] = {0, 0};  // first frames and settling, fresh editors
        std::vector<std::pair<Finding::Kind, uint32_t>> shortenedSeeds;
        for (const Fault& fault : faults) {
            report << "\n" << fault.first.text << "\n  in seed" << (fault.seeds.size() > 1 ? "s" : "");
            for (uint32_t seed : fault.seeds) report << " " << seed;
            // One fault of a check per seed: a seed's two views mostly show the same fault.
            const bool fresh = fault.first.kind == Finding::Kind::kFreshDiffers ||
                               fault.first.kind == Finding::Kind::kFreshStateDiffers;
            const std::pair<Finding::Kind, uint32_t> checkAndSeed{fault.first.kind, fault.seed};
            if (shortened[0] + shortened[1] >= kShortenedFaults ||
                shortened[fresh] >= (fresh ? kShortenedFreshDiffers : 1) ||
                std::count(shortenedSeeds.begin(), shortenedSeeds.end(), checkAndSeed) > 0)
                continue;
            ++shortened[fresh];
            shortenedSeeds.push_back(checkAndSeed);
            Finding sought = fault.first;
            const std::vector<Step> steps = shorten(sequenceOf(fault.seed), sought);
            report << "\n  seed " << fault.seed << " shortened to " << steps.size() << " of "
                   << sequenceOf(fault.seed).size() << " steps:";
            for (size_t i = 0; i < steps.size(); ++i) report << "\n    " << i + 1 << ". " << describe(steps[i]);
            report << "\n    then " << sought.text << "\n";
        }
        return report.str();
    }

    StoredImages images;
    CheckSeams seams;
    guitest::HostWindow window{870, 583};
};

TEST_F(EditorSequenceTest, TheLiveEditorLooksLikeAFreshOneAfterAnySequence) {
    ASSERT_NE(window.display(), nullptr);
    // The pointer waits outside the window: the test's mouse goes through the frame's handlers.
    window.moveTo(1000, 700);
    const randomcheck::Seeds seeds = randomcheck::seedsFromEnvironment(
        "TAPESTRINE_EDITOR_SEED", "TAPESTRINE_EDITOR_FIRST_SEED", "TAPESTRINE_EDITOR_SEQUENCES", kSequences);

    std::vector<Fault> faults;
    int failed = 0;
    for (uint32_t seed = seeds.first; seed < seeds.first + seeds.count; ++seed) {
        const std::vector<Finding> found = run(sequenceOf(seed));
        failed += found.empty() ? 0 : 1;
        randomcheck::noteFindings(faults, found, seed);
    }
    EXPECT_EQ(failed, 0) << "of " << seeds.count << " sequences from seed " << seeds.first << reportOf(faults);
}

}  // namespace
}  // namespace editortest
