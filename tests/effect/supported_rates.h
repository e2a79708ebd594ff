// The sample rates the checks over every supported rate run at, and a test case's name for each.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace effecttest {

inline constexpr float kSupportedRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f};

// "48000Hz": a value-parameterised case's name for its rate.
inline std::string rateName(const ::testing::TestParamInfo<float>& info) {
    return std::to_string(int(info.param)) + "Hz";
}

}  // namespace effecttest
