// Fixtures for the bridge's tests: a bridge "module" placed in the folder of a fake effect
// library (or of the real plug-in), the fake effect's control panel, and a recorder for the
// bridge's message boxes.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "aax/effect_library_os.h"
#include "aax/wraper_audio_processor.h"
#include "platform/os/message_box.h"
#include "tests/aax/fake_effect/fake_effect_control.h"

namespace tapestrine::bridge::testing {

// Folders holding a library named like the plug-in: the three builds of the fake effect, and the
// real plug-in's build folder.
inline const std::string kFakeMainFolder = TAPESTRINE_FAKE_MAIN_FOLDER;
inline const std::string kFakeCapitalMainFolder = TAPESTRINE_FAKE_CAPITAL_MAIN_FOLDER;
inline const std::string kFakeNoEntryFolder = TAPESTRINE_FAKE_NO_ENTRY_FOLDER;
inline const std::string kRealPluginFolder = TAPESTRINE_REAL_PLUGIN_FOLDER;

// The platform's loader, except that the bridge's module seems to lie in another folder (or its
// path cannot be found at all).
class RelocatedModule final : public EffectLibraryOs {
public:
    explicit RelocatedModule(std::string folder, int moduleError = 0)
        : folder_(std::move(folder)), moduleError_(moduleError) {
        EffectLibraryOs* current = &effectLibraryOs();
        previous_ = current == &platformEffectLibraryOs() ? nullptr : current;
        setEffectLibraryOsForTesting(this);
    }
    ~RelocatedModule() override { setEffectLibraryOsForTesting(previous_); }
    bool modulePath(std::string& path, int& errorCode) override {
        if (moduleError_) return errorCode = moduleError_, false;
        path = folder_ + "/tapestrine-aax.so";
        return true;
    }
    void* load(const std::string& path, int& errorCode) override {
        loadedPaths.push_back(path);
        return platformEffectLibraryOs().load(path, errorCode);
    }
    void* symbol(void* library, const char* name) override { return platformEffectLibraryOs().symbol(library, name); }
    void unload(void* library) override {
        ++unloads;
        platformEffectLibraryOs().unload(library);
    }
    PathStyle pathStyle() const override { return PathStyle::Posix; }

    std::vector<std::string> loadedPaths;
    int unloads = 0;

private:
    std::string folder_;
    int moduleError_;
    EffectLibraryOs* previous_;
};

// Every message box the bridge shows, as its text; the caption must be empty.
class MessageRecorder final : public os::MessageBoxPresenter {
public:
    MessageRecorder() : previous_(std::exchange(current(), this)) { os::setMessageBoxForTesting(this); }
    ~MessageRecorder() override {
        current() = previous_;
        os::setMessageBoxForTesting(previous_);
    }
    void show(void*, std::u16string_view, std::u16string_view, os::MessageBoxIcon) override {
        messages.push_back("(wide message box)");
    }
    void showA(void* owner, std::string_view text, std::string_view caption, os::MessageBoxIcon) override {
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(caption, "");
        messages.emplace_back(text);
    }
    std::vector<std::string> messages;

private:
    static MessageRecorder*& current() {
        static MessageRecorder* recorder = nullptr;
        return recorder;
    }
    MessageRecorder* previous_;
};

// The control panel of the fake effect in folder; the library stays loaded for the whole run.
inline fake_effect::Control& fakeControl(const std::string& folder) {
    void* library = dlopen((folder + "/VEK 417 Tapestrine.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::runtime_error(dlerror());
    auto proc = reinterpret_cast<FakeEffectControlProc>(dlsym(library, "fakeEffectControl"));
    if (!proc) throw std::runtime_error("no fakeEffectControl");
    return *proc();
}

// A bridge processor over the fake effect with entry "main", with its control reset.
class FakeEffectTest : public ::testing::Test {
protected:
    FakeEffectTest() : control(fakeControl(kFakeMainFolder)) {
        control.reset();
        liveAtStart = control.liveEffects;
    }

    std::unique_ptr<WraperAudioProcessor> makeProcessor() { return std::make_unique<WraperAudioProcessor>(); }
    AEffect* effectOf(const WraperAudioProcessor& p) const { return p.effect; }

    fake_effect::Control& control;
    int liveAtStart = 0;  // effects the fake still holds from earlier tests (defective ones stay)
    RelocatedModule module{kFakeMainFolder};
    MessageRecorder boxes;
};

}  // namespace tapestrine::bridge::testing
