// The tap filters' responses as the analysis of the filter tests sees them: the magnitude each kind
// defines at a frequency (its analog prototype under the bilinear transform, which is exactly what
// the digital biquad of that kind gives), and the amplitude of one frequency in a recorded window.
//
// Test code; any thread.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>

#include "effect/dsp/tap_filter_state.h"

namespace tapestrine::dsp::testing {

constexpr double kPi = 3.14159265358979323846;

struct LaneSetup {
    const char* what;
    int32_t kind;
    float hz;
    float q;
    float gain;
};

// The analog prototype of each kind at s = j tan(pi f / rate) / tan(pi fc / rate).
inline double analyticMagnitude(const LaneSetup& l, double f, double rate) {
    using Complex = std::complex<double>;
    const double k = std::tan(kPi * double(l.hz) / rate);
    const Complex s(0.0, f >= rate / 2 ? 1e12 : std::tan(kPi * f / rate) / k);
    const double q = l.q, g = l.gain, h = std::sqrt(2.0 * g);
    const Complex plain = s * s + s / q + 1.0;
    Complex hs;
    switch (l.kind) {
        case kKindLpf:
            hs = 1.0 / plain;
            break;
        case kKindBpf:
            hs = g * s / q / plain;
            break;
        case kKindHpf:
            hs = s * s / plain;
            break;
        case kKindPeakCut:
            hs = plain / (s * s + g * s / q + 1.0);
            break;
        case kKindPeakBoost:
            hs = (s * s + g * s / q + 1.0) / plain;
            break;
        case kKindLowShelfBoost:
            hs = (s * s + h * s + g) / plain;
            break;
        case kKindLowShelfCut:
            hs = plain / (s * s + h * s + g);
            break;
        case kKindHighShelfBoost:
            hs = (g * s * s + h * s + 1.0) / plain;
            break;
        default:
            hs = plain / (g * s * s + h * s + 1.0);
            break;
    }
    return std::abs(hs);
}

// Amplitude of frequency f in the n samples from y (an integer number of cycles long): DC as the
// mean, Nyquist as the alternating mean, anything else by projection on sine and cosine.
inline double amplitudeAt(const float* y, size_t n, double f, double rate) {
    double a = 0.0, b = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double w = 2.0 * kPi * f * double(i) / rate;
        const double v = y[i];
        if (f == 0.0) {
            a += v;
        } else if (f >= rate / 2) {
            a += (i % 2 ? -v : v);
        } else {
            a += v * std::sin(w);
            b += v * std::cos(w);
        }
    }
    if (f == 0.0 || f >= rate / 2) return std::abs(a) / double(n);
    return 2.0 * std::hypot(a, b) / double(n);
}

inline double dB(double x) {
    return 20.0 * std::log10(x);
}

}  // namespace tapestrine::dsp::testing
