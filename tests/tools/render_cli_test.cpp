// tapestrine-render as scripts use it, on our own fixture plug-ins: exit codes and messages for
// every failure, and the edit log.
#include <sys/stat.h>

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
        {{"--plugin", kProbePlugin, "--load-chunk", "/nonexistent/c.bin"}, 1, "cannot read chunk file"},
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

// A named pipe with no writer, a folder and a device, given to every option that reads a file: each
// is refused at once with the reason, before anything could wait on it.
TEST_F(RenderCli, InputsThatAreNotRegularFilesAreRefusedAtOnce) {
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0700), 0);
    const struct {
        const char* option;
        std::vector<std::string> rest;  // what the option needs beside it
    } readers[] = {
        {"--load-chunk", {}},
        {"--load-bank", {}},
        {"--load-preset", {}},
        {"--in", {"--out", "o.wav"}},
        {"--midi", {"--impulse-at", "0", "--length", "64"}},
    };
    for (const std::string& target : {path("pipe"), path("folder"), std::string("/dev/null")}) {
        for (const auto& reader : readers) {
            std::vector<std::string> args = {"--plugin", kProbePlugin, reader.option, target};
            args.insert(args.end(), reader.rest.begin(), reader.rest.end());
            // A tool that opened the pipe would wait on it for ever: the limit only ends such a run,
            // far beyond what any refusal takes on a busy machine.
            const RunResult r = runWithin(60, args);
            EXPECT_EQ(r.rc, 1) << reader.option << " " << target << " (124: still waiting)\n" << r.err;
            EXPECT_NE(r.err.find("'" + target + "': not a regular file"), std::string::npos) << r.err;
        }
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
