// Tests of the preset system's storage (files, registry defaults, memories) on the real effect and
// its editor: a scratch folder, recorded message boxes, bank snapshots and byte-level file access.
// Test code only; it allocates freely.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/vek417_editor.h"
#include "platform/os/message_box.h"
#include "tests/effect/effect_fixture.h"
#include "tests/platform_os/temp_folder.h"
#include "tests/preset/blob_test_support.h"

using blobtest::Bytes;
using tapestrine::PresetBank;

// Message boxes shown while it is installed.
class MessageRecorder final : public tapestrine::os::MessageBoxPresenter {
public:
    MessageRecorder() { tapestrine::os::setMessageBoxForTesting(this); }
    ~MessageRecorder() override { tapestrine::os::setMessageBoxForTesting(nullptr); }
    void show(void*, std::u16string_view text, std::u16string_view caption, tapestrine::os::MessageBoxIcon) override {
        texts.emplace_back(text.begin(), text.end());
        captions.emplace_back(caption.begin(), caption.end());
    }
    void showA(void*, std::string_view text, std::string_view caption, tapestrine::os::MessageBoxIcon) override {
        texts.emplace_back(text);
        captions.emplace_back(caption);
    }
    std::vector<std::string> texts;
    std::vector<std::string> captions;
};

inline Bytes readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs check in a child process without root's right to write any file, so that a file's
// permissions mean what they say; true when it answered true.
inline bool runUnprivileged(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// While it lives, no file of this process may grow beyond limit bytes: writes past it fail, as on
// a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

class StorageTest : public EffectTest {
protected:
    void SetUp() override { createEffect(); }

    VEK417Editor* editor() { return editorObject(); }
    PresetBank& bank() { return *effect->getPresetBank(); }
    std::string file(const std::string& name) const { return folder.path() + "/" + name; }

    // Gives every program of the effect's bank its own name and values (see blobtest::makeBank),
    // with program `current` current.
    void markBank(int32_t current = 42) {
        const auto marked = blobtest::makeBank();
        std::memcpy(bank().presets, marked->presets, sizeof bank().presets);
        bank().currentPresetIndex = current;
    }
    // Every program different from markBank's.
    void overwriteBank() {
        const auto other = blobtest::makeOtherBank();
        std::memcpy(bank().presets, other->presets, sizeof bank().presets);
    }
    std::unique_ptr<PresetBank> snapshot() { return std::make_unique<PresetBank>(bank()); }
    bool bankIs(const PresetBank& expected) {
        return std::memcmp(bank().presets, expected.presets, sizeof expected.presets) == 0 &&
               bank().currentPresetIndex == expected.currentPresetIndex;
    }

    TempFolder folder;
    MessageRecorder messages;
};
