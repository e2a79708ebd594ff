// The plug-in's state as a host stores it: a chunk saved after edits brings back exactly those
// values in a fresh instance, and a damaged chunk is refused whole, leaving the defaults.
#include <functional>

#include "tests/acceptance/plugin_run_fixture.h"

namespace tapestrine::acceptance {
namespace {

// Edits across the parameter families: levels, mode choices, delays, switches, feedback, reverb.
const std::vector<std::string> kEdits = {
    "TimeMode=0",   "DelayT1=0.03125", "DelayT3=0.2", "Input=0.7",  "Mix=0.8",    "AmtFBT2=0.4", "ActTap3=1",
    "PanTap5=0.25", "TypeFT2=0.5",     "FreqFFB=0.3", "ActiveFB=1", "GainT8=0.1", "VarRev=1",
};

std::vector<std::string> withEdits(std::vector<std::string> args) {
    for (const std::string& edit : kEdits) {
        args.push_back("--set");
        args.push_back(edit);
    }
    return args;
}

class ChunkRun : public PluginRun {
protected:
    std::string defaultList() const {
        const RunResult r = run({"--list"}, freshConfig("defaults"));
        EXPECT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(splitLines(r.out).size(), 216u);
        return r.out;
    }

    // Saves the edited state to file and answers the list the saving run printed.
    std::string saveEdited(const std::string& file, bool programChunk) const {
        std::vector<std::string> args = {"--list", "--save-chunk", file};
        if (programChunk) args.push_back("--program-chunk");
        const RunResult r = run(withEdits(args), freshConfig("saver"));
        EXPECT_EQ(r.rc, 0) << r.err;
        return r.out;
    }

    RunResult loadAndList(const std::string& file, bool programChunk, const std::string& config) const {
        std::vector<std::string> args = {"--load-chunk", file, "--list"};
        if (programChunk) args.push_back("--program-chunk");
        return run(args, freshConfig(config));
    }
};

TEST_F(ChunkRun, FreshInstanceRestoresEveryValueFromTheSavedChunk) {
    const std::string defaults = defaultList();
    for (const bool programChunk : {false, true}) {
        SCOPED_TRACE(programChunk ? "program chunk" : "bank chunk");
        const std::string file = path(programChunk ? "program.chunk" : "bank.chunk");
        const std::string edited = saveEdited(file, programChunk);

        // Every edit must show in the saving run's list, or the round trip would prove nothing.
        const std::vector<std::string> before = splitLines(defaults);
        const std::vector<std::string> after = splitLines(edited);
        ASSERT_EQ(after.size(), before.size());
        for (const std::string& edit : kEdits) {
            const std::string name = edit.substr(0, edit.find('='));
            for (size_t i = 0; i < after.size(); ++i) {
                if (nameOfListLine(after[i]) == name) {
                    EXPECT_NE(after[i], before[i]) << edit << " did not take";
                }
            }
        }

        const RunResult loaded = loadAndList(file, programChunk, programChunk ? "program-loader" : "bank-loader");
        ASSERT_EQ(loaded.rc, 0) << loaded.err;
        EXPECT_EQ(loaded.out, edited);
    }
}

// Word offsets of a chunk as this plug-in writes it: an 8-byte head (format version, unique ID),
// then the bank's header (unique ID, kind byte, version, parameter count, record count, current
// program, record bytes, ...). All words are in machine order; the tests run little-endian.
void putWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word) {
    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
}

TEST_F(ChunkRun, DamagedChunkIsRefusedAndLeavesTheDefaults) {
    const std::string defaults = defaultList();
    const std::string file = path("good.chunk");
    const std::string edited = saveEdited(file, false);
    ASSERT_NE(edited, defaults);
    const std::vector<uint8_t> good = readBytes(file);
    ASSERT_GT(good.size(), 1000u);

    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"one byte short", [](auto& b) { b.pop_back(); }},
        {"cut in half", [](auto& b) { b.resize(b.size() / 2); }},
        {"cut inside the first records", [](auto& b) { b.resize(1000); }},
        {"head only", [](auto& b) { b.resize(8); }},
        {"unknown format version", [](auto& b) { putWord(b, 0, 0x03000000u); }},
        {"foreign unique ID in the head", [](auto& b) { putWord(b, 4, 0x41424344u); }},
        {"foreign unique ID in the bank", [](auto& b) { putWord(b, 8, 0x41424344u); }},
        {"single-program kind byte", [](auto& b) { b[12] = 0x22; }},
        {"negative record count", [](auto& b) { putWord(b, 21, 0xFFFFFFFFu); }},
        {"record count far too large", [](auto& b) { putWord(b, 21, 0x7FFFFFFFu); }},
        {"record bytes far too large", [](auto& b) { putWord(b, 29, 0x7FFFFFFFu); }},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        const std::string damaged = path("damaged.chunk");
        writeBytes(damaged, bytes);
        const RunResult r = loadAndList(damaged, false, "damaged-" + std::to_string(++run));
        ASSERT_EQ(r.rc, 0) << r.err;  // refused by the plug-in, not a crash of the host
        EXPECT_EQ(r.out, defaults);
    }
}

}  // namespace
}  // namespace tapestrine::acceptance
