// The benchmark configurations (see configurations.h).
#include "bench/configurations.h"

#include <cstdlib>

namespace tapestrine::bench {
namespace {

constexpr int kTaps = 8;
// In Time mode a tap's DelayT is its delay as a share of the eight-second line.
constexpr double kLineSeconds = 8.0;

// Times chosen so that no two taps share a multiple within the measured stretch.
constexpr double kShortDelays[kTaps] = {0.023, 0.047, 0.071, 0.097, 0.113, 0.139, 0.163, 0.191};
constexpr double kLongDelays[kTaps] = {0.9, 1.7, 2.6, 3.5, 4.4, 5.3, 6.6, 8.0};

std::string tapName(const char* family, int tap) {
    return family + std::to_string(tap + 1);
}

void add(Settings& to, const Settings& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Time mode, the eight delays, every tap on.
Settings eightTaps(Delays delays) {
    Settings s{{"TimeMode", 0.0f}};
    for (int t = 0; t < kTaps; ++t)
        s.push_back({tapName("DelayT", t), float(tapDelaySeconds(delays, t) / kLineSeconds)});
    for (int t = 0; t < kTaps; ++t) s.push_back({tapName("ActTap", t), 1.0f});
    return s;
}

// Every tap's filter (a different type on each, cutoff modulated by LFO and envelope follower) and
// drive (before and after the filter in turn), with the LFO running.
Settings tapStages() {
    Settings s{{"ActMod", 1.0f}, {"FreqMod", 0.3f}, {"WaveMod", 0.25f}, {"SpeedEF", 0.3f}};
    for (int t = 0; t < kTaps; ++t) {
        const float odd = float(t % 2);
        add(s, {{tapName("ActFltT", t), 1.0f},
                {tapName("TypeFT", t), float(t) / float(kTaps - 1)},
                {tapName("FreqFT", t), 0.3f + 0.05f * float(t)},
                {tapName("ResoFT", t), 0.4f},
                {tapName("GainFT", t), 0.65f},
                {tapName("SourceF", t), 0.25f + 0.5f * odd},
                {tapName("DepthFT", t), 0.8f},
                {tapName("PhaseFT", t), odd},
                {tapName("ActDrvT", t), 1.0f},
                {tapName("DriveT", t), 0.7f},
                {tapName("PreDrvT", t), odd}});
    }
    return s;
}

// Feedback mode 0, 1 or 2 with every tap routed to it, post-processing taps alternating, and the
// master module (where the mode has one) with its filter, modulation and drive on. The feedback
// configurations join it to the tap stages, so each is the eight_taps_stages case with feedback.
Settings feedback(float mode) {
    Settings s{{"ModeFB", mode}};
    for (int t = 0; t < kTaps; ++t) {
        add(s, {{tapName("TAPtoFB", t), 1.0f}, {tapName("AmtFBT", t), 0.6f}, {tapName("FBPostT", t), float(t % 2)}});
    }
    add(s, {{"ActiveFB", 1.0f},
            {"SelectFB", 1.0f},
            {"GainFB", 0.7f},
            {"PanFB_L", 0.25f},
            {"PanFB_R", 0.75f},
            {"ActFltFB", 1.0f},
            {"TypeFFB", 0.4f},
            {"FreqFFB", 0.55f},
            {"ResoFFB", 0.3f},
            {"DepthFB", 0.8f},
            {"ActDrvFB", 1.0f},
            {"DriveFB", 0.6f}});
    return s;
}

// The reverb fed by every tap: TypeRev SPRING (0) or PLATE (1), VarRev LEGACY (0) or REFINED (1).
Settings reverb(float type, float variation) {
    Settings s{{"ActRev", 1.0f},      {"ModeRev", 0.0f}, {"TypeRev", type},
               {"VarRev", variation}, {"DampRev", 0.4f}, {"AmtRev", 0.5f}};
    for (int t = 0; t < kTaps; ++t) add(s, {{tapName("ActRevT", t), 1.0f}, {tapName("RevTap", t), 0.5f}});
    return s;
}

Settings joined(std::initializer_list<Settings> parts) {
    Settings s;
    for (const Settings& p : parts) add(s, p);
    return s;
}

}  // namespace

const char* delaysName(Delays delays) {
    return delays == Delays::Short ? "short" : "long";
}

double tapDelaySeconds(Delays delays, int tap) {
    return (delays == Delays::Short ? kShortDelays : kLongDelays)[tap];
}

std::vector<Configuration> configurations(Delays delays) {
    const Settings taps = eightTaps(delays);
    return {
        {"default_program", {}, false},
        {"eight_taps_plain", taps, true},
        {"eight_taps_stages", joined({taps, tapStages()}), true},
        {"feedback_tapestrine", joined({taps, tapStages(), feedback(0.0f)}), true},
        {"feedback_multitap", joined({taps, tapStages(), feedback(1.0f)}), true},
        {"feedback_multifb", joined({taps, tapStages(), feedback(2.0f)}), true},
        {"reverb_legacy_spring", joined({taps, reverb(0.0f, 0.0f)}), true},
        {"reverb_legacy_plate", joined({taps, reverb(1.0f, 0.0f)}), true},
        {"reverb_refined_spring", joined({taps, reverb(0.0f, 1.0f)}), true},
        {"reverb_refined_plate", joined({taps, reverb(1.0f, 1.0f)}), true},
        {"everything_on", joined({taps, tapStages(), feedback(0.0f), reverb(1.0f, 1.0f)}), true},
    };
}

const Configuration* findConfiguration(const std::vector<Configuration>& list, const std::string& name) {
    for (const Configuration& c : list)
        if (c.name == name) return &c;
    return nullptr;
}

std::string ourPluginPath() {
    const char* fromEnv = std::getenv("TAPESTRINE_BENCH_PLUGIN");
    return fromEnv && *fromEnv ? fromEnv : TAPESTRINE_PLUGIN;
}

const char* const kPeerPluginPath = "/usr/lib/vst/lsp-plugins/art-delay-stereo.so";
const char* const kPeerName = "lsp_art_delay_8";

Settings peerSettings(Delays delays) {
    // Delay k's extra time "daddk" spans 0..256 s; its feedback gain "fbgk" at 0.85 is -12 dB.
    constexpr double kAddSpanSeconds = 256.0;
    Settings s;
    for (int k = 0; k < kTaps; ++k) {
        const std::string n = std::to_string(k);
        add(s, {{"on" + n, 1.0f},
                {"dadd" + n, float(tapDelaySeconds(delays, k) / kAddSpanSeconds)},
                {"eq" + n, 1.0f},
                {"lc" + n, 1.0f},
                {"hc" + n, 1.0f},
                {"fbe" + n, 1.0f},
                {"fbg" + n, 0.85f}});
    }
    return s;
}

}  // namespace tapestrine::bench
