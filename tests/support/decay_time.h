// Decay time of an impulse response from its backward-integrated energy (Schroeder): twice the
// time the remaining energy takes to fall from -5 dB to -35 dB, the T60 a room would have with
// that slope. The response must be long enough for the energy to reach -35 dB.
//
// Test code only; allocates.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tapestrine::test {

// energy[n] is the response's energy in sample n (both channels summed).
inline double decayTimeSeconds(std::vector<double> energy, double rate) {
    if (energy.empty()) return 0.0;
    for (size_t n = energy.size() - 1; n > 0; --n) energy[n - 1] += energy[n];
    const auto firstBelow = [&](double dB) {
        const double level = energy[0] * std::pow(10.0, dB / 10.0);
        return double(std::find_if(energy.begin(), energy.end(), [&](double e) { return e < level; }) - energy.begin());
    };
    return 2.0 * (firstBelow(-35.0) - firstBelow(-5.0)) / rate;
}

}  // namespace tapestrine::test
