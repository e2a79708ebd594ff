// Rendered through the real plug-in: each reverb network turns an impulse into a finite tail that
// dies away, at 44.1, 96 and 192 kHz, and the refined networks' tails last alike at every rate.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/acceptance/plugin_run_fixture.h"
#include "tests/support/decay_time.h"
#include "tools/host/wav_io.h"

namespace tapestrine::acceptance {
namespace {

struct Network {
    const char* name;
    const char* type;       // TypeRev: 0 spring, 1 plate
    const char* variation;  // VarRev: 0 legacy, 1 refined
    bool refined;
};

const Network kNetworks[] = {{"legacy spring", "0", "0", false},
                             {"legacy plate", "1", "0", false},
                             {"refined spring", "0", "1", true},
                             {"refined plate", "1", "1", true}};
const char* const kRates[] = {"44100", "96000", "192000"};
constexpr int kSeconds = 8;

TEST_F(PluginRun, EachReverbNetworkRendersADyingTailAtEveryRate) {
    // OUT mode, AmtRev 1, Mix 0: the dry impulse is the reverb's whole input and the output is
    // the network alone. DampRev 0.5 lets every network ring for two to four seconds.
    for (const Network& n : kNetworks) {
        double t60[3] = {};
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(std::string(n.name) + " at " + kRates[r] + " Hz");
            const size_t rate = std::stoul(kRates[r]);
            const size_t impulseAt = rate / 10;
            const std::string out = path("tail.wav");
            const std::vector<std::string> settings = {"ActTap1=0",
                                                       "Mix=0",
                                                       "ActRev=1",
                                                       "ModeRev=1",
                                                       "AmtRev=1",
                                                       "DampRev=0.5",
                                                       std::string("TypeRev=") + n.type,
                                                       std::string("VarRev=") + n.variation};
            std::vector<std::string> args;
            for (const std::string& s : settings) args.insert(args.end(), {"--set", s});
            args.insert(args.end(), {"--rate", kRates[r], "--impulse-at", std::to_string(impulseAt), "--length",
                                     std::to_string(impulseAt + kSeconds * rate), "--out", out});
            const RunResult rendered = run(args);
            ASSERT_EQ(rendered.rc, 0) << rendered.err;
            host::StereoBuffer audio;
            std::string error;
            ASSERT_TRUE(host::readAudioFile(out, audio, error)) << error;
            ASSERT_EQ(audio.frames(), impulseAt + kSeconds * rate);

            std::vector<double> energy;
            std::vector<double> perSecond(kSeconds, 0.0);
            for (size_t i = 0; i < audio.frames(); ++i) {
                const float left = audio.left[i], right = audio.right[i];
                ASSERT_TRUE(std::isfinite(left) && std::isfinite(right)) << "frame " << i;
                if (i < impulseAt) {
                    ASSERT_LT(std::fabs(left) + std::fabs(right), 1e-12f) << "nothing before the impulse, frame " << i;
                    continue;
                }
                const double e = double(left) * left + double(right) * right;
                energy.push_back(e);
                perSecond[(i - impulseAt) / rate] += e;
            }
            EXPECT_GT(perSecond[0], 1e-4) << "the network is heard";
            // Each second quieter than the one before, down to the floor the denormal offset keeps.
            for (int s = 1; s < kSeconds; ++s) {
                if (perSecond[s - 1] > 1e-24) {
                    EXPECT_LT(perSecond[s], perSecond[s - 1]) << "second " << s;
                }
            }
            EXPECT_LT(perSecond[kSeconds - 1], 1e-9 * perSecond[0]) << "the tail has died away";
            t60[r] = test::decayTimeSeconds(std::move(energy), double(rate));
            EXPECT_GT(t60[r], 0.3);
            EXPECT_LT(t60[r], 6.0);
            RecordProperty(std::string("T60 ") + n.name + " " + kRates[r], std::to_string(t60[r]));
        }
        // The refined networks keep their decay time at every rate; the legacy ones damp a little
        // less at high rates, so their tails grow somewhat longer.
        for (int r = 1; r < 3; ++r) {
            if (n.refined) {
                EXPECT_NEAR(t60[r] / t60[0], 1.0, 0.03) << n.name << " at " << kRates[r];
            } else {
                EXPECT_GT(t60[r] / t60[0], 1.0) << n.name << " at " << kRates[r];
                EXPECT_LT(t60[r] / t60[0], 1.3) << n.name << " at " << kRates[r];
            }
        }
    }
}

}  // namespace
}  // namespace tapestrine::acceptance
