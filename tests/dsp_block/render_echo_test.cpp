// End to end: an impulse rendered by tapestrine-render through the built plug-in comes out with
// its echo at the tap's delay, and bit for bit unchanged while POWER is off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tools/host/wav_io.h"

namespace {

struct RenderCase {
    const char* name;
    std::string settings;  // --set options
    size_t impulseAt;
    size_t length;
    std::vector<std::pair<size_t, float>> expected;  // every sample above 1e-6, with its value
};

void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << c.name;
}

tapestrine::host::StereoBuffer render(const RenderCase& c) {
    const std::string out = ::testing::TempDir() + "dsp_block_" + c.name + ".wav";
    const std::string command = std::string("'") + TAPESTRINE_RENDER_TOOL + "' --plugin '" + TAPESTRINE_PLUGIN + "' " +
                                c.settings + " --impulse-at " + std::to_string(c.impulseAt) + " --length " +
                                std::to_string(c.length) + " --out '" + out + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    tapestrine::host::StereoBuffer audio;
    std::string error;
    EXPECT_TRUE(tapestrine::host::readAudioFile(out, audio, error)) << error;
    return audio;
}

class RenderEcho : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderEcho, ImpulseComesOutWhereAndAsLoudAsExpected) {
    const RenderCase& c = GetParam();
    const tapestrine::host::StereoBuffer audio = render(c);
    ASSERT_EQ(audio.frames(), c.length);
    std::vector<std::pair<size_t, float>> heard;
    for (size_t i = 0; i < audio.frames(); ++i) {
        if (std::fabs(audio.left[i]) > 1e-6f) heard.emplace_back(i, audio.left[i]);
        ASSERT_EQ(audio.left[i], audio.right[i]) << "at " << i;
    }
    ASSERT_EQ(heard.size(), c.expected.size());
    for (size_t k = 0; k < heard.size(); ++k) {
        EXPECT_EQ(heard[k].first, c.expected[k].first);
        // The level glides settle a little off their targets (their gain and pole are rounded
        // apart in single precision): about 1e-4 relative for the wet path.
        EXPECT_NEAR(heard[k].second, c.expected[k].second, 5e-4f * std::fabs(c.expected[k].second));
    }
}

// Time mode, DelayT 250 / 8000 of the line; Mix 0.5 gives dry 0.5 and wet 0.5. The impulse comes
// after the tap's fade-in (half a second of silence, half a second of ramp). Tap 1 is on by
// default, at 0 ms until its delay is set.
const std::string kTap1At250ms = "--set TimeMode=0 --set DelayT1=0.03125 --set ActTap1=1";

INSTANTIATE_TEST_SUITE_P(
    Plugin, RenderEcho,
    ::testing::Values(RenderCase{"tap1_250ms", kTap1At250ms, 60000, 80000, {{60000, 0.5f}, {72000, 0.5f}}},
                      RenderCase{"tap1_250ms_plus12dB",
                                 kTap1At250ms + " --set GainT1=1 --block 64",
                                 60000,
                                 80000,
                                 {{60000, 0.5f}, {72000, 2.0f}}},
                      RenderCase{"tap7_whole_line",
                                 "--set TimeMode=0 --set ActTap1=0 --set DelayT7=1 --set ActTap7=1",
                                 60000,
                                 450000,
                                 {{60000, 0.5f}, {444000, 0.5f}}},
                      RenderCase{"power_off", kTap1At250ms + " --set POWER=0", 100, 20000, {{100, 1.0f}}}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

}  // namespace
