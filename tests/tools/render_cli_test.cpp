// tapestrine-render as scripts use it, on our own fixture plug-ins: exit codes and messages for
// every failure, and the edit log.
#include "tests/tools/render_cli_fixture.h"

namespace tapestrine::test {
namespace {

TEST_F(RenderCli, FailuresExitNonZeroWithAClearMessage) {
    const struct {
        std::vector<std::string> args;
        int rc;
        const char* message;
    } cases[] = {
        {{"--plugin", "/nonexistent/x.so", "--info"}, 1, "cannot load '/nonexistent/x.so'"},
        {{"--plugin", kProbeNoEntryPlugin, "--info"}, 1, "exports neither VSTPluginMain nor main"},
        {{"--plugin", kProbeNullPlugin, "--info"}, 1, "returned no effect"},
        {{"--plugin", kProbePlugin, "--set", "Volume=0.5"}, 1, "no parameter 'Volume'"},
        {{"--plugin", kProbePlugin, "--program", "3"}, 1, "no program 3"},
        {{"--plugin", kProbePlugin, "--save-chunk", "/tmp/never-written.bin"}, 1, "no chunk"},
        {{"--plugin", kProbePlugin, "--load-chunk", "/nonexistent/c.bin"}, 1, "cannot open chunk file"},
        {{"--plugin", kProbePlugin, "--in", "/nonexistent/in.wav", "--out", "o.wav"}, 1, "cannot read"},
        {{"--plugin", kProbePlugin, "--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {{"--info"}, 2, "--plugin is required"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(RenderCli, EditLogGoesToTheNamedFile) {
    const RunResult r = run({"--plugin", kProbePlugin, "--set", "Level=0.3", "--log-file", path("edits.log")});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(slurp(path("edits.log")),
              "host: begin-edit index=0\n"
              "host: automate index=0 value=0.300000\n"
              "host: end-edit index=0\n");
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace tapestrine::test
