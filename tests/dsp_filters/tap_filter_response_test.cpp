// Magnitude responses of the tap filters: a sine through the filter stage, measured after it has
// settled, against the analytic response of each kind's prototype at the pre-warped frequency, at
// four rates; with the gains each kind promises at its centre, at DC and at Nyquist.
#include <gtest/gtest.h>

#include "tests/dsp_filters/filter_fixture.h"
#include "tests/dsp_filters/filter_response.h"

namespace tapestrine::dsp::testing {
namespace {

std::vector<float> sine(double f, double rate, size_t frames, float amplitude) {
    std::vector<float> x(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double w = 2.0 * kPi * f * double(i) / rate;
        x[i] =
            f == 0.0 ? amplitude : (f >= rate / 2 ? (i % 2 ? -amplitude : amplitude) : amplitude * float(std::sin(w)));
    }
    return x;
}

const float kBoost9 = 2.8183829f;  // +9 dB
const float kCut6 = 0.50118723f;   // -6 dB

// Two passes of eight lanes: every kind, PEAK and BPF at unit gain, shelves both ways, and
// cutoffs at the 20 Hz floor, mid band and the 20 kHz ceiling.
const LaneSetup kPasses[2][8] = {
    {{"LPF", kKindLpf, 1000, 0.9f, 1.0f},
     {"BPF +9 dB", kKindBpf, 1000, 2.0f, kBoost9},
     {"HPF", kKindHpf, 1000, 0.9f, 1.0f},
     {"PEAK cut 9 dB", kKindPeakCut, 1000, 1.5f, kBoost9},
     {"PEAK boost 9 dB", kKindPeakBoost, 1000, 1.5f, kBoost9},
     {"LSHB +9 dB", kKindLowShelfBoost, 1000, 0.708f, kBoost9},
     {"LSHC 9 dB", kKindLowShelfCut, 1000, 0.708f, kBoost9},
     {"HSHB +9 dB", kKindHighShelfBoost, 1000, 0.708f, kBoost9}},
    {{"HSHC 9 dB", kKindHighShelfCut, 1000, 0.708f, kBoost9},
     {"PEAK at unit gain is flat", kKindPeakBoost, 1000, 4.0f, 1.0f},
     {"BPF at unit gain", kKindBpf, 4000, 0.708f, 1.0f},
     {"LPF resonant", kKindLpf, 4000, 6.0f, 1.0f},
     {"HPF at the floor", kKindHpf, 20, 0.708f, 1.0f},
     {"LPF at the ceiling", kKindLpf, 20000, 0.708f, 1.0f},
     {"LSHB below unit gain", kKindLowShelfBoost, 250, 1.2f, kCut6},
     {"HSHB below unit gain", kKindHighShelfBoost, 4000, 1.2f, kCut6}},
};

// Frequencies in whole cycles of the tenth-of-a-second window; 0 is DC, -1 Nyquist.
const double kFrequencies[] = {0, 60, 250, 1000, 4000, 12000, -1};

class TapFilterResponse : public ::testing::TestWithParam<float> {};

TEST_P(TapFilterResponse, EveryKindMatchesItsAnalyticResponse) {
    const float rate = GetParam();
    const Tables t(rate);
    const size_t settle = size_t(rate * 0.3f), window = size_t(rate / 10);
    for (const auto& pass : kPasses) {
        for (double f : kFrequencies) {
            if (f < 0) f = rate / 2;
            TapBank b;
            for (int j = 0; j < 8; ++j) setFilter(b, j, pass[j].kind, pass[j].hz, pass[j].q, pass[j].gain);
            const auto out = runMono(b, t, sine(f, rate, settle + window, 0.5f));
            for (int j = 0; j < 8; ++j) {
                const double measured = amplitudeAt(out[size_t(j)].data() + settle, window, f, rate) / 0.5;
                const double expected = analyticMagnitude(pass[j], f, rate);
                // Within 0.03 dB: the single-precision coefficients of a 20 Hz filter at 192 kHz
                // already move its response by 0.02 dB.
                if (expected > 1e-3) {
                    EXPECT_NEAR(dB(measured), dB(expected), 0.03) << pass[j].what << " at " << f << " Hz";
                } else {
                    EXPECT_NEAR(measured, expected, 2e-5) << pass[j].what << " at " << f << " Hz";
                }
            }
        }
    }
}

// What each kind promises, in numbers: gains at the centre, at DC and at Nyquist (one run per
// frequency, a kind in each lane).
TEST_P(TapFilterResponse, CentreAndEdgeGains) {
    const float rate = GetParam();
    const Tables t(rate);
    const float g = kBoost9;
    struct Lane {
        const char* what;
        int32_t kind;
        double gain;
    };
    struct Run {
        double f;  // 0 DC, -1 Nyquist
        std::vector<Lane> lanes;
    };
    const Run runs[] = {
        {1000,
         {{"PEAK boost at its centre", kKindPeakBoost, g},
          {"PEAK cut at its centre", kKindPeakCut, 1 / g},
          {"BPF at its centre", kKindBpf, g}}},
        {0,
         {{"LSHB at DC", kKindLowShelfBoost, g},
          {"LSHC at DC", kKindLowShelfCut, 1 / g},
          {"HSHB at DC", kKindHighShelfBoost, 1},
          {"HSHC at DC", kKindHighShelfCut, 1},
          {"LPF at DC", kKindLpf, 1}}},
        {-1,
         {{"LSHB at Nyquist", kKindLowShelfBoost, 1},
          {"LSHC at Nyquist", kKindLowShelfCut, 1},
          {"HSHB at Nyquist", kKindHighShelfBoost, g},
          {"HSHC at Nyquist", kKindHighShelfCut, 1 / g},
          {"HPF at Nyquist", kKindHpf, 1}}},
    };
    const size_t settle = size_t(rate * 0.3f), window = size_t(rate / 10);
    for (const Run& r : runs) {
        const double f = r.f < 0 ? rate / 2 : r.f;
        TapBank b;
        for (size_t j = 0; j < r.lanes.size(); ++j) setFilter(b, int(j), r.lanes[j].kind, 1000, 1.5f, g);
        const auto out = runMono(b, t, sine(f, rate, settle + window, 0.5f));
        for (size_t j = 0; j < r.lanes.size(); ++j) {
            EXPECT_NEAR(amplitudeAt(out[j].data() + settle, window, f, rate) / 0.5 / r.lanes[j].gain, 1.0, 1e-3)
                << r.lanes[j].what << " at " << rate;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, TapFilterResponse, ::testing::Values(44100.0f, 48000.0f, 96000.0f, 192000.0f));

}  // namespace
}  // namespace tapestrine::dsp::testing
