// Rendered audio through the real plug-in: a tap set in milliseconds echoes exactly that many
// samples later at the rate the host runs, and with POWER off the plug-in passes its input through
// bit for bit.
#include <cmath>
#include <cstdlib>

#include "tests/acceptance/plugin_run_fixture.h"
#include "tools/host/wav_io.h"

namespace tapestrine::acceptance {
namespace {

// DelayT in Time mode is a fraction of the 8-second line: 250 ms is 1/32 of it.
constexpr const char* kTap1At250ms = "DelayT1=0.03125";

// Most cases play their impulse well into the render; one right at its start, where the tool's
// settings (made before it resumes the instance) must already be heard in full.
constexpr size_t kImpulseAt = 72000;
constexpr size_t kImpulseAtStart = 100;

host::StereoBuffer readOutput(const std::string& file) {
    host::StereoBuffer out;
    std::string error;
    EXPECT_TRUE(host::readAudioFile(file, out, error)) << error;
    return out;
}

size_t loudestFrame(const std::vector<float>& channel) {
    size_t at = 0;
    for (size_t i = 1; i < channel.size(); ++i)
        if (std::fabs(channel[i]) > std::fabs(channel[at])) at = i;
    return at;
}

TEST_F(PluginRun, TapAt250MillisecondsEchoesThatManySamplesLater) {
    const struct {
        const char* rate;
        const char* block;
        size_t delay;
        size_t impulseAt;
    } cases[] = {
        {"48000", "512", 12000, kImpulseAt},
        {"48000", "77", 12000, kImpulseAt},  // blocks that do not divide the delay
        {"44100", "512", 11025, kImpulseAt},
        {"48000", "512", 12000, kImpulseAtStart},  // a fresh instance: no fade-in, no level glide
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " Hz, block " + c.block + ", impulse at " + std::to_string(c.impulseAt));
        const std::string out = path("echo.wav");
        // Mix fully wet: the only sound left is the tap's.
        const RunResult r = run({"--set", "TimeMode=0", "--set", kTap1At250ms, "--set", "Mix=1", "--rate", c.rate,
                                 "--block", c.block, "--impulse-at", std::to_string(c.impulseAt), "--length",
                                 std::to_string(c.impulseAt + c.delay + 6000), "--out", out});
        ASSERT_EQ(r.rc, 0) << r.err;
        const host::StereoBuffer audio = readOutput(out);
        for (const std::vector<float>* channel : {&audio.left, &audio.right}) {
            const size_t peak = loudestFrame(*channel);
            const long offset = static_cast<long>(peak) - static_cast<long>(c.impulseAt + c.delay);
            EXPECT_LE(std::labs(offset), 1) << "echo at " << peak;
            EXPECT_NEAR(std::fabs((*channel)[peak]), 1.0f, 1e-4f) << "the tap at full level";
            // Nothing but the echo: no dry leak, no second tap, no feedback.
            for (size_t i = 0; i < channel->size(); ++i) {
                if (i + 2 >= peak && i <= peak + 2) continue;
                if (std::fabs((*channel)[i]) > 1e-3f) {
                    ADD_FAILURE() << "stray sound " << (*channel)[i] << " at " << i;
                    break;
                }
            }
        }
    }
}

// Deterministic noise that fills the whole range a host sends.
host::StereoBuffer noise(size_t frames, double rate) {
    host::StereoBuffer in;
    in.sampleRate = rate;
    uint32_t state = 0x2545F491u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<int32_t>(state)) / 2147483648.0f;
    };
    for (size_t i = 0; i < frames; ++i) {
        in.left.push_back(next());
        in.right.push_back(next());
    }
    return in;
}

TEST_F(PluginRun, PowerOffPassesTheInputThroughExactly) {
    const host::StereoBuffer in = noise(60000, 48000.0);
    std::string error;
    ASSERT_TRUE(host::writeFloatWav(path("in.wav"), in, error)) << error;

    // Settings that change the sound a lot while the power is on: gain, fully wet, feedback.
    const std::vector<std::string> colouring = {"--set", "TimeMode=0", "--set",     kTap1At250ms,  "--set",
                                                "Mix=1", "--set",      "Input=0.8", "--set",       "ActiveFB=1",
                                                "--set", "GainFB=0.6", "--in",      path("in.wav")};
    for (const char* block : {"512", "1"}) {
        SCOPED_TRACE(std::string("block ") + block);
        std::vector<std::string> args = colouring;
        args.insert(args.end(), {"--set", "POWER=0", "--block", block, "--out", path("bypass.wav")});
        const RunResult r = run(args);
        ASSERT_EQ(r.rc, 0) << r.err;
        const host::StereoBuffer out = readOutput(path("bypass.wav"));
        ASSERT_EQ(out.frames(), in.frames());
        size_t differing = 0;
        for (size_t i = 0; i < in.frames(); ++i)
            differing += (out.left[i] != in.left[i]) + (out.right[i] != in.right[i]);
        EXPECT_EQ(differing, 0u) << "samples not passed through unchanged";
    }

    // The same settings with the power on must change the sound, or the check above shows nothing.
    std::vector<std::string> args = colouring;
    args.insert(args.end(), {"--out", path("on.wav")});
    const RunResult r = run(args);
    ASSERT_EQ(r.rc, 0) << r.err;
    const host::StereoBuffer on = readOutput(path("on.wav"));
    ASSERT_EQ(on.frames(), in.frames());
    EXPECT_NE(on.left, in.left);
}

}  // namespace
}  // namespace tapestrine::acceptance
