// The audio thread's calls into the built plug-in (processEvents, then processReplacing, block after
// block) allocate nothing, take no lock and make no system call, in every benchmark configuration,
// at each rate and block size, and with every factory program (the representative ones under the
// sanitizers, see tests/factory/representative_programs.h). The MIDI controllers 1-119 are mapped
// to parameters through the registry, as an earlier session's learning leaves them, so that the
// messages of each block move parameters from the audio thread.
//
// The watch (thread_watch.h) is checked first against work it must catch, including the plug-in's
// own allocations, so a clean result means something.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "bench/configurations.h"
#include "bench/plugin_runner.h"
#include "platform/os/library.h"
#include "platform/os/registry.h"
#include "platform/os/registry_file_store.h"
#include "preset/product_key.h"
#include "preset/save_format_layout.h"
#include "tests/audio_thread/midi_block.h"
#include "tests/audio_thread/thread_watch.h"
#include "tests/factory/representative_programs.h"
#include "tests/platform_os/temp_folder.h"
#include "tools/host/host_context.h"

namespace tapestrine::test {
namespace {

using bench::PluginRunner;

void* volatile gEscape;  // keeps the self-test's allocations from being optimised away

class AudioPath : public ::testing::Test {
protected:
    void SetUp() override {
        // The plug-in's registry lives in a scratch folder, never the user's.
        ASSERT_FALSE(config_.path().empty());
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        mapControllers();
    }

    // Controller c drives parameter 29c mod 216 (the host parameter count): 119 parameters from every part of the table.
    void mapControllers() {
        os::FileRegistryStore store(config_.path() + "/tapestrine-registry");
        auto key = store.createKey(kMidiSubKeyPath);
        ASSERT_NE(key, nullptr);
        for (int cc = kFirstController; cc <= kLastController; ++cc) {
            std::string digits = std::to_string(cc);
            digits.insert(0, 3 - digits.size(), '0');
            const std::u16string name = u"MIDI CC - " + std::u16string(digits.begin(), digits.end());
            ASSERT_TRUE(os::setDwordValue(*key, name, uint32_t(cc * 29 % kPresetValueCount)));
        }
    }

    static std::unique_ptr<PluginRunner> open(double rate, int32_t block, const bench::Settings& settings) {
        std::string error;
        auto runner = PluginRunner::open(bench::ourPluginPath(), rate, block, settings, error);
        EXPECT_NE(runner, nullptr) << error;
        return runner;
    }

    // blocks of MIDI and audio, as a host's audio thread hands them over, on a watched thread.
    static ThreadActivity processWatched(PluginRunner& runner, int64_t blocks) {
        MidiBlock midi;
        return watchThread([&] {
            for (int64_t b = 0; b < blocks; ++b) {
                midi.send(runner.plugin().effect(), b, runner.block());
                runner.run(1);
            }
        });
    }

    TempFolder config_;
};

TEST_F(AudioPath, WatchCatchesWhatAnAudioThreadMustNotDo) {
    // Each kind alone on a fresh thread; counted: the kind's own counter (a thread's first malloc
    // also maps memory for its arena, so system calls are checked with the system call only).
    const struct {
        const char* what;
        std::function<void()> work;
        int ThreadActivity::*counter;
        int expected;
        bool ThreadActivity::*watched;  // nullptr: always watched
    } cases[] = {
        {"new", [] { gEscape = new int(1); }, &ThreadActivity::allocations, 1, nullptr},
        {"delete", [] { delete static_cast<int*>(gEscape); }, &ThreadActivity::frees, 1, nullptr},
        {"malloc", [] { gEscape = malloc(16); }, &ThreadActivity::allocations, 1, &ThreadActivity::cAllocatorWatched},
        {"free", [] { free(gEscape); }, &ThreadActivity::frees, 1, &ThreadActivity::cAllocatorWatched},
        {"mutex",
         [] {
             std::mutex m;
             m.lock();
             m.unlock();
         },
         &ThreadActivity::locks, 1, &ThreadActivity::locksWatched},
        {"system call", [] { syscall(SYS_getppid); }, &ThreadActivity::syscalls, 1, &ThreadActivity::syscallsWatched},
    };
    for (const auto& c : cases) {
        const ThreadActivity a = watchThread(c.work);
        if (c.watched != nullptr && !(a.*c.watched)) continue;
        EXPECT_EQ(a.*c.counter, c.expected) << c.what << ": " << a.describe();
    }
    const ThreadActivity call = watchThread([] { syscall(SYS_getppid); });
    if (call.syscallsWatched) {
        EXPECT_EQ(call.firstSyscall, SYS_getppid) << call.describe();
    }

    // The plug-in library binds to this executable's hooks: its entry point creates the effect with
    // its own operator new and reads its registry through the system.
    os::Library library;
    ASSERT_TRUE(library.load(bench::ourPluginPath())) << library.error();
    auto entry = reinterpret_cast<AEffect* (*)(audioMasterCallback)>(os::findVstEntry(library));
    ASSERT_NE(entry, nullptr);
    host::HostContext host;
    AEffect* effect = nullptr;
    const ThreadActivity creation = watchThread([&] {
        host::ConstructionScope scope(host);
        effect = entry(host::hostCallback);
    });
    ASSERT_NE(effect, nullptr);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    EXPECT_GT(creation.allocations, 0) << creation.describe();
    if (creation.syscallsWatched) {
        EXPECT_GT(creation.syscalls, 0) << creation.describe();
    }
}

struct RateAndBlock {
    double rate;
    int32_t block;
    std::string name() const { return std::to_string(int(rate)) + "Hz_block" + std::to_string(block); }
};

void PrintTo(const RateAndBlock& run, std::ostream* out) {
    *out << run.name();
}

class EveryConfiguration : public AudioPath, public ::testing::WithParamInterface<RateAndBlock> {};

TEST_P(EveryConfiguration, ProcessesWithoutAllocationLockOrSystemCall) {
    const RateAndBlock run = GetParam();
    for (const bench::Configuration& config : bench::configurations(bench::Delays::Long)) {
        SCOPED_TRACE(config.name);
        auto runner = open(run.rate, run.block, config.settings);
        ASSERT_NE(runner, nullptr);
        // Half a second from the first block after resume: glides, fades and set-ups spread over
        // blocks all happen in it.
        const ThreadActivity a = processWatched(*runner, runner->blocksFor(0.5));
        EXPECT_TRUE(a.clean()) << a.describe();
        // The mapped controllers did move parameters, and the host heard of it.
        EXPECT_GT(runner->host().edits.automate, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlocks, EveryConfiguration,
                         ::testing::Values(RateAndBlock{44100.0, 1}, RateAndBlock{48000.0, 64},
                                           RateAndBlock{96000.0, 512}, RateAndBlock{192000.0, 4096}),
                         [](const auto& info) { return info.param.name(); });

// Each program reached as a host reaches it: the bank chunk with that program current, restored
// while the plug-in runs. Selecting a program pauses the host thread for a while, so the bank is
// shared out over a few tests that can run side by side.
constexpr uint32_t kProgramShards = 4;

class EveryFactoryProgram : public AudioPath, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(EveryFactoryProgram, ProcessesWithoutAllocationLockOrSystemCall) {
    auto runner = open(48000.0, 256, {});
    ASSERT_NE(runner, nullptr);
    std::vector<uint8_t> chunk;
    ASSERT_TRUE(runner->plugin().getChunk(false, chunk));
    constexpr size_t kCurrentField = kHostChunkHeadSize + offsetof(PresetBlobHeader, currentPreset);
    ASSERT_GE(chunk.size(), kCurrentField + 4);
    const std::vector<int> programs = factory::testing::programsForThisBuild();
    for (size_t k = GetParam(); k < programs.size(); k += kProgramShards) {
        const uint32_t program = uint32_t(programs[k]);
        std::memcpy(chunk.data() + kCurrentField, &program, sizeof program);
        ASSERT_TRUE(runner->plugin().setChunk(false, chunk));
        const ThreadActivity a = processWatched(*runner, 20);
        EXPECT_TRUE(a.clean()) << "program " << program << ": " << a.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, EveryFactoryProgram, ::testing::Range(uint32_t{0}, kProgramShards));

}  // namespace
}  // namespace tapestrine::test
