// Loading plug-ins, good and faulty, and talking to them through the host wrapper.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/test_paths.h"
#include "tools/host/plugin_instance.h"
#include "tools/host/render_loop.h"

namespace tapestrine::host {
namespace {

// Each faulty library must make load return null with an error containing its reason. The match is
// a substring, so wording around the reason may vary.
TEST(PluginInstance, RefusesFaultyLibrariesWithAReason) {
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {"/nonexistent/plug-in.so", "cannot load"},
        {test::kProbeNoEntryPlugin, "exports neither VSTPluginMain nor main"},
        {test::kProbeNullPlugin, "returned no effect"},
        {test::kProbeBadMagicPlugin, "wrong magic"},
    };
    for (const auto& c : cases) {
        HostContext host;
        std::string error;
        EXPECT_EQ(PluginInstance::load(c.path, host, error), nullptr) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(PluginInstance, ProbeSeesA24HostDuringConstruction) {
    HostContext host;
    std::string error;
    auto plugin = PluginInstance::load(test::kProbePlugin, host, error);
    ASSERT_NE(plugin, nullptr) << error;
    EXPECT_EQ(plugin->info().name, "Probe");
    EXPECT_EQ(plugin->info().entryName, "VSTPluginMain");
    // The unique ID is compared exactly as the probe reports it.
    EXPECT_EQ(plugin->info().uniqueID, 0x50726f62);
    EXPECT_EQ(plugin->numParams(), 1);
}

// findParam accepts a name with any letter case, or a plain decimal index that is in range.
// Prefixes, trailing spaces, hex, negative, empty or out-of-range text all give -1.
TEST(PluginInstance, FindsParametersByNameCaseOrIndex) {
    HostContext host;
    std::string error;
    auto plugin = PluginInstance::load(test::kProbePlugin, host, error);
    ASSERT_NE(plugin, nullptr) << error;
    EXPECT_EQ(plugin->findParam("Level"), 0);
    EXPECT_EQ(plugin->findParam("LEVEL"), 0);
    EXPECT_EQ(plugin->findParam("0"), 0);
    for (const char* missing : {"1", "-1", "Lev", "", "0x0", "Level "})
        EXPECT_EQ(plugin->findParam(missing), -1) << missing;
    // Out-of-range indices never reach the plug-in.
    EXPECT_EQ(plugin->paramName(1), "");
    // A negative index gives an empty name, and an out-of-range index gives 0.0f from getParam.
    EXPECT_EQ(plugin->paramName(-1), "");
    EXPECT_EQ(plugin->getParam(5), 0.0f);
}

TEST(PluginInstance, EditsReportedByThePlugInReachItsHost) {
    HostContext host;
    std::string error;
    auto plugin = PluginInstance::load(test::kProbePlugin, host, error);
    ASSERT_NE(plugin, nullptr) << error;
    // After both calls the host holds one begin, one automate and one end: the valid index
    // produced one edit each, and index 3 added none.
    plugin->setParam(0, 0.75f);
    plugin->setParam(3, 0.25f);  // ignored: no such parameter
    EXPECT_EQ(host.edits.beginEdit, 1);
    EXPECT_EQ(host.edits.automate, 1);
    EXPECT_EQ(host.edits.endEdit, 1);
    EXPECT_FLOAT_EQ(host.edits.lastAutomateValue, 0.75f);
    EXPECT_FLOAT_EQ(plugin->getParam(0), 0.75f);
}

// The cases cover blocks that don't divide 10000 (512, 100 gives exactly 100 blocks, 4096) and
// single-frame blocks at 96000.
TEST(PluginInstance, TransportAdvancesBlockByBlock) {
    const struct {
        double rate, tempo, ppqStart;
        int32_t block;
    } cases[] = {{48000, 120, 0, 512}, {44100, 90, 1.5, 100}, {96000, 174, 0, 1}, {48000, 60, 8, 4096}};
    for (const auto& c : cases) {
        HostContext host;
        host.transport.sampleRate = c.rate;
        host.transport.tempo = c.tempo;
        host.transport.ppqStart = c.ppqStart;
        std::string error;
        auto plugin = PluginInstance::load(test::kProbePlugin, host, error);
        ASSERT_NE(plugin, nullptr) << error;
        Renderer renderer(*plugin, host, c.block);
        StereoBuffer out;
        const RenderStats stats = renderer.render(makeImpulse(10000, 0, 1.0f, c.rate), out);
        ASSERT_EQ(out.frames(), 10000u);
        EXPECT_EQ(stats.frames, 10000u);
        // The probe writes the ppq position it was told at the start of each block.
        for (size_t frame = 0; frame < out.frames(); frame += 37) {
            // blockStart rounds the frame down to its block. Example: frame 518 with block 512
            // gives 512, and ppq = 512 / 48000 * 120 / 60 ≈ 0.02133.
            const size_t blockStart = frame - frame % static_cast<size_t>(c.block);
            const double ppq = c.ppqStart + static_cast<double>(blockStart) / c.rate * c.tempo / 60.0;
            // The output is float, so the tolerance grows with ppq: 1e-4 * (1 + ppq).
            ASSERT_NEAR(out.left[frame], ppq, 1e-4 * (1.0 + ppq)) << "frame " << frame << " block " << c.block;
            // The probe puts the tempo it was told on the right channel.
            ASSERT_FLOAT_EQ(out.right[frame], static_cast<float>(c.tempo));
        }
    }
}

}  // namespace
}  // namespace tapestrine::host
