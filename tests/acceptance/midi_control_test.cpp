// A MIDI controller driving the real plug-in through the offline host: the controller map comes
// from the registry (as a learn in an earlier session left it), the controller's messages move the
// parameter, the host sees them as automation, and the map is still there for the next instance.
#include <cmath>

#include "platform/os/registry.h"
#include "platform/os/registry_file_store.h"
#include "tests/acceptance/plugin_run_fixture.h"
#include "tools/host/wav_io.h"

namespace tapestrine::acceptance {
namespace {

constexpr char16_t kMidiKey[] = u"SOFTWARE\\VEK-mirthwave\\VEK 417 Tapestrine\\MIDI";
constexpr char16_t kCc64[] = u"MIDI CC - 064";
constexpr uint32_t kOutputIndex = 2;  // "Output"
constexpr size_t kImpulseAt = 24000;  // long after the level glide has settled

class MidiRun : public PluginRun {
protected:
    std::unique_ptr<os::RegistryKey> midiKey(const std::string& config) const {
        os::FileRegistryStore store(config + "/tapestrine-registry");
        return store.openKey(kMidiKey, os::RegAccess::Read) ? store.createKey(kMidiKey) : nullptr;
    }

    // The output at the impulse (the dry path) after a script of one message for controller 64.
    float outputAtImpulse(const std::string& config, const std::string& script, RunResult& r) const {
        std::vector<std::string> args = {"--impulse-at", std::to_string(kImpulseAt),
                                         "--length",     std::to_string(kImpulseAt + 100),
                                         "--out",        path("out.wav"),
                                         "--log-edits"};
        if (!script.empty()) {
            writeBytes(path("script.txt"), std::vector<uint8_t>(script.begin(), script.end()));
            args.push_back("--midi");
            args.push_back(path("script.txt"));
        }
        r = run(args, config);
        host::StereoBuffer out;
        std::string error;
        EXPECT_TRUE(host::readAudioFile(path("out.wav"), out, error)) << error << r.err;
        return out.frames() > kImpulseAt ? out.left[kImpulseAt] : NAN;
    }
};

TEST_F(MidiRun, ControllerFromTheRegistryDrivesItsParameterAsAutomation) {
    const std::string config = freshConfig("midi");
    // A first start creates the map with every controller unassigned.
    ASSERT_EQ(run({"--info"}, config).rc, 0);
    auto key = midiKey(config);
    ASSERT_NE(key, nullptr);
    uint32_t stored = 0;
    ASSERT_TRUE(os::queryDwordValue(*key, kCc64, stored));
    EXPECT_EQ(stored, 218u);
    // Controller 64 was learned for Output in an earlier session.
    ASSERT_TRUE(os::setDwordValue(*key, kCc64, kOutputIndex));

    RunResult r;
    const float plain = outputAtImpulse(config, "", r);
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.err.find("automate"), std::string::npos);

    const float full = outputAtImpulse(config, "0 cc 3 64 127\n", r);
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.err.find("host: automate index=2 value=1.000000"), std::string::npos) << r.err;
    EXPECT_NEAR(full, 4.0f * plain, 1e-3f);  // Output at 1.0 is +12 dB

    const float silent = outputAtImpulse(config, "0 cc 1 64 0\n# another controller\n10 cc 1 65 127\n", r);
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.err.find("host: automate index=2 value=0.000000"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("index=65"), std::string::npos);
    EXPECT_LT(std::fabs(silent), 1e-4f);

    // Each instance saved the map again when it closed.
    key = midiKey(config);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(os::queryDwordValue(*key, kCc64, stored));
    EXPECT_EQ(stored, kOutputIndex);
}

}  // namespace
}  // namespace tapestrine::acceptance
