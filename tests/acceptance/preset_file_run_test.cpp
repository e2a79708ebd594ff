// Bank and preset files with the real plug-in through the offline host: what one instance saves,
// another loads (also from a copy it may not write), and a default bank and preset stored in the
// registry are what a new instance starts with, while a value that is no regular file is passed over.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/os/registry.h"
#include "platform/os/registry_file_store.h"
#include "tests/acceptance/plugin_run_fixture.h"

namespace tapestrine::acceptance {
namespace {

constexpr char16_t kProductKey[] = u"SOFTWARE\\VEK-mirthwave\\VEK 417 Tapestrine";
// A bank file: the 41-byte header, then per program its name record and 216 value records.
constexpr size_t kProgramBytes = 168 + 216 * 32;
constexpr size_t kFirstProgramAt = 41;

const std::vector<std::string> kBankEdits = {"--set", "Mix=0.8", "--set", "GainT1=0.1", "--set", "ActTap3=1"};
const std::vector<std::string> kPresetEdits = {"--set", "Input=0.3", "--set", "PanTap2=0.25"};

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PresetFileRun : public PluginRun {
protected:
    // The --list of a run, failing the test when the run fails.
    std::string listOf(const std::vector<std::string>& args, const std::string& config) const {
        const RunResult r = run(plus(args, {"--list"}), config);
        EXPECT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(splitLines(r.out).size(), 216u);
        return r.out;
    }
};

TEST_F(PresetFileRun, BankAndPresetSavedByOneInstanceLoadIntoAnother) {
    // Neither the controller map nor the last paths a run leaves in its settings change what the
    // next run loads, so the runs share one settings folder.
    const std::string config = freshConfig("shared");
    const std::string defaults = listOf({}, config);
    const std::string edited =
        listOf(plus(kBankEdits, {"--save-bank", path("saved.vkb"), "--save-preset", path("saved.vek")}), config);
    ASSERT_NE(edited, defaults);
    EXPECT_EQ(readBytes(path("saved.vkb")).size(), 1833761u);
    EXPECT_EQ(readBytes(path("saved.vek")).size(), 7121u);

    EXPECT_EQ(listOf({"--load-bank", path("saved.vkb")}, config), edited);
    EXPECT_EQ(listOf({"--load-preset", path("saved.vek")}, config), edited);

    // A copy nobody may write, loaded by a user who could not write it anyway.
    std::filesystem::copy_file(path("saved.vkb"), path("locked.vkb"));
    std::filesystem::permissions(path("locked.vkb"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    std::filesystem::permissions(config, std::filesystem::perms::all);
    const std::string asNobody = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string command = asNobody + "env XDG_CONFIG_HOME=" + quote(config) + " HOME=" + quote(config) + " " +
                                quote(kRenderTool) + " --plugin " + quote(kPlugin) + " --load-bank " +
                                quote(path("locked.vkb")) + " --list";
    const RunResult locked = runCaptured(command, dir_);
    ASSERT_EQ(locked.rc, 0) << locked.err;
    EXPECT_EQ(locked.out, edited);
}

TEST_F(PresetFileRun, RefusedFilesFailTheRunWithTheReason) {
    const std::string config = freshConfig("shared");
    ASSERT_EQ(run(plus(kBankEdits, {"--save-preset", path("p.vek")}), config).rc, 0);
    writeBytes(path("short.vkb"), {0x56, 0x34});
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--load-bank", path("p.vek")}, "is no bank file"},
        {{"--load-bank", path("short.vkb")}, "is no bank file"},
        {{"--load-preset", path("missing.vek")}, "cannot read preset file"},
        {{"--save-bank", path("no/such/folder/b.vkb")}, "cannot write"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args, config);
        EXPECT_EQ(r.rc, 1) << c.args[1];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(PresetFileRun, RegistryDefaultsApplyAtTheStartOfANewInstance) {
    const std::string savers = freshConfig("savers");
    const std::string bankList = listOf(plus(kBankEdits, {"--save-bank", path("default.vkb")}), savers);
    const std::string presetList = listOf(plus(kPresetEdits, {"--save-preset", path("default.vek")}), savers);

    // Stored as the plug-in stores them: binary values under the product key.
    const std::string config = freshConfig("with-defaults");
    {
        os::FileRegistryStore store(config + "/tapestrine-registry");
        auto key = store.createKey(kProductKey);
        ASSERT_NE(key, nullptr);
        for (const auto& [name, file] : {std::pair{u"DefaultBank", "default.vkb"}, {u"DefaultPreset", "default.vek"}}) {
            const std::vector<uint8_t> bytes = readBytes(path(file));
            ASSERT_TRUE(key->set(name, os::RegType::Binary, bytes.data(), uint32_t(bytes.size())));
        }
    }
    // Program 0 is the default preset; every other program comes from the default bank.
    EXPECT_EQ(listOf({"--save-bank", path("started.vkb")}, config), presetList);
    const std::vector<uint8_t> started = readBytes(path("started.vkb"));
    const std::vector<uint8_t> defaultBank = readBytes(path("default.vkb"));
    ASSERT_EQ(started.size(), defaultBank.size());
    const size_t secondProgram = kFirstProgramAt + kProgramBytes;
    EXPECT_TRUE(std::equal(started.begin() + secondProgram, started.end(), defaultBank.begin() + secondProgram));
    EXPECT_NE(bankList, presetList);
}

TEST_F(PresetFileRun, ANamedPipeInPlaceOfAStoredValueIsPassedOverAtStart) {
    const std::string savers = freshConfig("savers");
    ASSERT_EQ(run(plus(kBankEdits, {"--save-bank", path("default.vkb")}), savers).rc, 0);
    ASSERT_EQ(run(plus(kPresetEdits, {"--save-preset", path("default.vek")}), savers).rc, 0);
    const std::u16string midiKey = std::u16string(kProductKey) + u"\\MIDI";
    const std::u16string learnedCc = u"MIDI CC - 064";

    // Each value in turn becomes a pipe with no writer: the start must neither wait for it nor
    // read it, and must go on exactly as without that value.
    const struct {
        std::u16string key;
        std::u16string name;
    } cases[] = {
        {kProductKey, u"DefaultBank"},
        {kProductKey, u"DefaultPreset"},
        {midiKey, learnedCc},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        std::string withPipe, withoutValue;
        for (const bool asPipe : {true, false}) {
            const std::string config = freshConfig("case-" + std::to_string(++number));
            os::FileRegistryStore store(config + "/tapestrine-registry");
            auto product = store.createKey(kProductKey);
            auto midi = store.createKey(midiKey);
            ASSERT_TRUE(product && midi);
            for (const auto& [name, file] :
                 {std::pair{u"DefaultBank", "default.vkb"}, {u"DefaultPreset", "default.vek"}}) {
                const std::vector<uint8_t> bytes = readBytes(path(file));
                ASSERT_TRUE(product->set(name, os::RegType::Binary, bytes.data(), uint32_t(bytes.size())));
            }
            ASSERT_TRUE(os::setDwordValue(*midi, learnedCc, 2));
            const std::string value = store.keyFolder(c.key) + "/" + os::FileRegistryStore::encodeName(c.name) + ".val";
            std::filesystem::remove(value);
            if (asPipe) {
                ASSERT_EQ(mkfifo(value.c_str(), 0600), 0);
            }

            const RunResult r = run({"--list"}, config, "timeout 60");
            ASSERT_EQ(r.rc, 0) << (asPipe ? "with the pipe: " : "without the value: ") << r.err;
            (asPipe ? withPipe : withoutValue) = r.out;
        }
        EXPECT_EQ(withPipe, withoutValue);
    }
}

}  // namespace
}  // namespace tapestrine::acceptance
