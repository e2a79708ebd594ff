// Every factory program played through the real effect at 48 kHz; under the sanitizers the
// representative programs (representative_programs.h), which reach the same paths.
//
// Each program runs for TAPESTRINE_FACTORY_RENDER_SECONDS of an impulse and as long of noise: the
// output stays finite and within what the engine's limits allow. Programs whose audible settings
// differ must give different output; what counts as audible grows with the engine: each later stage
// (filters, drive, modulation, feedback, master loop, reverb) is probed on the effect first, and a
// program's settings for that stage join the comparison once the stage changes the sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/factory/audible_signature.h"
#include "tests/factory/program_reading.h"
#include "tests/factory/program_runner.h"
#include "tests/factory/representative_programs.h"

using namespace tapestrine;

namespace {

using namespace tapestrine::factory::testing;

constexpr int kShards = 6;
constexpr size_t kRenderFrames = size_t(kRate) * TAPESTRINE_FACTORY_RENDER_SECONDS;
constexpr size_t kLongestCompareFrames = size_t(kRate) * 10;
constexpr double kTapLimit = 16.0;          // each tap, the taps' sum and the master loop
constexpr double kReverbNetworkGain = 4.0;  // allowance for the reverb networks' peak gain
constexpr double kReverbSendLimit = 8 * kTapLimit;

double gainOf(float v) {
    return 4.0 * double(v) * double(v);
}

// The largest output the engine may give: the output is not limited, but every tap, the taps' sum
// and the master loop are held within +-16, and the reverb gets at most its sends or the whole mix.
// Levels glide from the last program's to this one's, so the larger of the two counts, and the last
// program's reverb may still ring.
double outputLimit(const Program& p, const Program& last, double inputPeak) {
    const double out = std::max(gainOf(p[kOutputGain]), gainOf(last[kOutputGain]));
    const double in = std::max(gainOf(p[kInputGain]), gainOf(last[kInputGain]));
    const double wet = std::max(p[kOutputMix], last[kOutputMix]);
    const double dry = std::max(1.0f - p[kOutputMix], 1.0f - last[kOutputMix]);
    const double mix = dry * in * inputPeak + wet * kTapLimit;
    if (!reverbOn(p) && !reverbOn(last)) return out * mix;
    return out * (mix * (1.0 + kReverbNetworkGain) + wet * kReverbSendLimit * (1.0 + kReverbNetworkGain));
}

double peakOf(const Stereo& s) {
    double peak = 0.0;
    for (const auto* channel : {&s.left, &s.right})
        for (float x : *channel) peak = std::max(peak, double(std::abs(x)));
    return peak;
}

size_t firstNonFinite(const Stereo& s) {
    for (size_t i = 0; i < s.frames(); ++i)
        if (!std::isfinite(s.left[i]) || !std::isfinite(s.right[i])) return i;
    return s.frames();
}


class FactoryRender : public ::testing::TestWithParam<int> {};

// Programs chosen one after another while the audio runs, as a user browsing the bank would.
TEST_P(FactoryRender, EveryProgramStaysFiniteAndWithinTheEngineLimits) {
    EffectSeams seams;
    ProgramEffect run;
    ASSERT_TRUE(run.created());
    const Stereo inputs[] = {impulse(kRenderFrames, kSettledFrame), noise(kRenderFrames)};
    const char* const names[] = {"impulse", "noise"};
    Stereo out(kRenderFrames);
    Program last = readProgram(0);
    const std::vector<int> programs = programsForThisBuild();
    for (size_t k = size_t(GetParam()); k < programs.size(); k += kShards) {
        const int index = programs[k];
        const Program p = readProgram(index);
        run.select(index);
        for (int k = 0; k < 2; ++k) {
            run.process(inputs[k], out);
            const size_t bad = firstNonFinite(out);
            EXPECT_EQ(bad, out.frames()) << index << " \"" << p.name << "\" " << names[k] << ": not finite at " << bad;
            EXPECT_LE(peakOf(out), outputLimit(p, k == 0 ? last : p, peakOf(inputs[k])))
                << index << " \"" << p.name << "\" " << names[k];
        }
        last = p;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, FactoryRender, ::testing::Range(0, kShards));

// ---- which stages the engine runs ----

using Settings = std::vector<std::pair<int32_t, float>>;

// Program 0 in Time mode with tap 1 at 10 ms, and the given settings on top.
uint64_t probeFingerprint(ProgramEffect& run, const Settings& settings) {
    Settings all = {{kTimeTempoSync, 0.0f}, {kDelayTimeTap0, 0.00125f}};
    all.insert(all.end(), settings.begin(), settings.end());
    run.restore(0, all);
    const Stereo in = impulse(kSettledFrame + 15000, kSettledFrame);
    Stereo out(in.frames());
    run.process(in, out);
    return fingerprint(out);
}

bool stageChangesSound(ProgramEffect& run, const Settings& base, const Settings& stage) {
    Settings with = base;
    with.insert(with.end(), stage.begin(), stage.end());
    return probeFingerprint(run, base) != probeFingerprint(run, with);
}

LiveStages probeLiveStages(ProgramEffect& run) {
    const Settings bandPass = {{kActiveFilter0, 1.0f}, {kTypeFilter0, 1.0f / 7.0f}};
    LiveStages live;
    live.filters = stageChangesSound(run, {}, {{kActiveFilter0, 1.0f}, {kCutFilter0, 0.2f}});
    live.drive = stageChangesSound(run, {{kGainTap0, 1.0f}}, {{kActiveDrv0, 1.0f}, {kSaturationDrv0, 1.0f}});
    live.modulation = stageChangesSound(run, bandPass, {{kActiveMod, 1.0f}, {kDepthFilter0, 1.0f}, {kFreqMod, 1.0f}});
    live.ownFeedback = stageChangesSound(run, {}, {{kTapToFB0, 1.0f}, {kAmtTap0, 0.5f}});
    live.masterFeedback = stageChangesSound(run, {}, {{kActiveFB, 1.0f}, {kGainFB, 0.5f}, {kSelectFB, 0.125f}});
    live.reverb = stageChangesSound(run, {}, {{kActiveRev, 1.0f}, {kModeRev, 1.0f}, {kAmtRev, 1.0f}});
    return live;
}

std::string describe(const LiveStages& s) {
    std::string text;
    const std::pair<bool, const char*> stages[] = {{s.filters, "filters"},
                                                   {s.drive, "drive"},
                                                   {s.modulation, "modulation"},
                                                   {s.ownFeedback, "own feedback"},
                                                   {s.masterFeedback, "master feedback"},
                                                   {s.reverb, "reverb"}};
    for (const auto& [on, name] : stages)
        if (on) text += std::string(text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

// Long enough for every tap to answer, and, once feedback runs, to answer again or for the master
// loop to come round once after them.
size_t windowFor(const Program& p, const int32_t (&delaySamples)[kTaps], const LiveStages& live) {
    int32_t longest = 0;
    for (int t : tapsOn(p)) longest = std::max(longest, delaySamples[t]);
    const int source = masterSource(p);
    if (source >= 0) longest = std::max(longest, delaySamples[source]);
    const size_t repeats = live.ownFeedback || live.masterFeedback ? 2 : 1;
    return std::min(kLongestCompareFrames, kSettledFrame + repeats * size_t(longest) + size_t(kRate / 4));
}

TEST(FactoryRenderCompare, ProgramsThatDifferAudiblyGiveDifferentOutput) {
    EffectSeams seams;
    ProgramEffect run;
    ASSERT_TRUE(run.created());
    const LiveStages live = probeLiveStages(run);
    RecordProperty("live_stages", describe(live));
    std::printf("stages compared besides taps and levels: %s\n", describe(live).c_str());

    struct Heard {
        int index;
        std::vector<double> signature;
    };
    std::map<uint64_t, std::vector<Heard>> byOutput;
    Stereo in(kLongestCompareFrames), out(kLongestCompareFrames);
    for (int index : programsForThisBuild()) {
        const Program p = readProgram(index);
        run.restore(index);
        int32_t delays[kTaps];
        std::copy(std::begin(run.effect().getEngine().tapDelaySamples),
                  std::end(run.effect().getEngine().tapDelaySamples), delays);
        const size_t frames = windowFor(p, delays, live);
        in.left.assign(frames, 0.0f);
        in.right.assign(frames, 0.0f);
        in.left[kSettledFrame] = in.right[kSettledFrame] = 1.0f;
        out.left.resize(frames);
        out.right.resize(frames);
        run.process(in, out);
        byOutput[fingerprint(out)].push_back({index, audibleSignature(p, delays, live)});
    }
    for (const auto& [hash, programs] : byOutput)
        for (const Heard& h : programs)
            EXPECT_EQ(h.signature, programs.front().signature)
                << h.index << " \"" << factoryProgramName(h.index) << "\" sounds exactly like "
                << programs.front().index << " \"" << factoryProgramName(programs.front().index)
                << "\" though they differ where the engine (" << describe(live) << ") is heard";
}

}  // namespace
