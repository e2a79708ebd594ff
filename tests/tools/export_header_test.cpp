// The factory header export tool as a developer runs it: the factory bank of a fresh effect,
// whatever the user's own settings hold, and clear exit codes.
#include <sstream>
#include <string>
#include <vector>

#include "factory/factory_programs.h"
#include "tests/tools/render_cli_fixture.h"

namespace tapestrine::test {
namespace {

class ExportHeader : public RenderCli {
protected:
    RunResult exportTo(const std::vector<std::string>& args) const {
        // The user's settings (here: a scratch folder) must not reach the export.
        std::string command = "env XDG_CONFIG_HOME=" + quote(dir_) + " " + quote(TAPESTRINE_EXPORT_HEADER_TOOL);
        for (const std::string& a : args) command += " " + quote(a);
        return runCaptured(command, dir_);
    }
};

TEST_F(ExportHeader, WritesTheFactoryBank) {
    const RunResult r = exportTo({path("FactoryPresets.h")});
    ASSERT_EQ(r.rc, 0) << r.err;
    const std::string header = slurp(path("FactoryPresets.h"));
    EXPECT_EQ(countLines(header), 319u);
    EXPECT_EQ(header.rfind("#ifndef __FactoryPresets_h__\n#define __FactoryPresets_h__\n\n#define kPresetsNames \"", 0),
              0u);
    // Names as the bank holds them: at most 23 characters of the table's.
    for (int p : {0, 2, 258}) {
        const std::string name = std::string(factoryProgramName(p)).substr(0, 23);
        EXPECT_NE(header.find("/*" + name), std::string::npos) << name;
    }
    EXPECT_EQ(header.substr(header.size() - 8), "\n#endif\n");
    // Nothing of the effect's registry went to the user's settings.
    EXPECT_FALSE(fileExists(path("tapestrine-registry")));
}

TEST_F(ExportHeader, RefusesBadUseWithAnExitCode) {
    EXPECT_EQ(exportTo({}).rc, 2);
    EXPECT_EQ(exportTo({"a.h", "b.h"}).rc, 2);
    const RunResult r = exportTo({path("no/such/folder/x.h")});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tapestrine::test
