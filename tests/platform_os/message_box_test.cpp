// Message boxes: on Linux one readable line on standard error and, where there is a display, a
// window of the first dialog program found; a test presenter takes them over.
#include "platform/os/message_box.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/platform_os/temp_folder.h"

#include <gtest/gtest.h>

using namespace tapestrine::os;

namespace {

// Sets an environment variable (null: unsets it) for its lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had) saved = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    bool had = false;
    std::string saved;
};

// A stand-in dialog program in folder that writes its arguments, one a line, to program.args. The
// file appears whole (written aside, then renamed), so a reader never sees half of it.
void installStandIn(const std::string& folder, const std::string& program) {
    const std::string script = folder + "/" + program;
    const std::string args = folder + "/" + program + ".args";
    std::ofstream out(script);
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << args << ".part' && /bin/mv '" << args
        << ".part' '" << args << "'\n";
    out.close();
    chmod(script.c_str(), 0700);
}

// The first of `programs` (stand-ins in folder) found to have run, and the arguments it was started
// with, one a line: waits until one of them has written them (whole, by a rename), however long a
// busy machine takes to start it.
std::pair<std::string, std::string> firstRun(const std::string& folder, const std::vector<std::string>& programs) {
    for (;;) {
        for (const std::string& program : programs) {
            std::ifstream in(folder + "/" + program + ".args");
            if (in) return {program, std::string(std::istreambuf_iterator<char>(in), {})};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(MessageBox, LinuxWritesCaptionAndTextAsOneLine) {
    // No window pops up while the test runs.
    ScopedEnv noDisplay("DISPLAY", nullptr);
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    struct Case {
        std::u16string text, caption;
        std::string expected;
    } cases[] = {
        {u"Invalid file format!", u"Error...", "Error...: Invalid file format!\n"},
        {u"Could not open user manual", u"", "Could not open user manual\n"},
        {u"line one\n line two\r", u"caf\u00e9", "caf\xC3\xA9: line one  line two \n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        showMessageBox(nullptr, c.text, c.caption, MessageBoxIcon::Error);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
    }
    ::testing::internal::CaptureStderr();
    showMessageBoxA(nullptr, "cannot load\n", "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "cannot load \n");
}

TEST(MessageBox, WithADisplayTheFirstDialogProgramShowsItAndTheLineStays) {
    struct Case {
        const char* name;
        std::vector<std::string> programs;  // installed
        void* owner;
        std::string runs;       // the program expected to show it
        std::string arguments;  // its arguments, one a line
    };
    void* editorWindow = reinterpret_cast<void*>(uintptr_t{4242});
    const Case cases[] = {
        {"zenity first",
         {"zenity", "kdialog", "xmessage"},
         editorWindow,
         "zenity",
         "--error\n--no-markup\n--title=Error...\n--text=Invalid file format!\n"},
        {"kdialog over the editor's window",
         {"kdialog", "xmessage"},
         editorWindow,
         "kdialog",
         "--attach\n4242\n--title\nError...\n--error\nInvalid file format!\n"},
        {"xmessage last", {"xmessage"}, nullptr, "xmessage", "-center\n-title\nError...\nInvalid file format!\n"},
    };
    ScopedEnv display("DISPLAY", ":97");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        for (const std::string& program : c.programs) installStandIn(folder.path(), program);
        ScopedEnv path("PATH", folder.path().c_str());
        ::testing::internal::CaptureStderr();
        showMessageBox(c.owner, u"Invalid file format!", u"Error...", MessageBoxIcon::Error);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error...: Invalid file format!\n");
        EXPECT_EQ(firstRun(folder.path(), c.programs), std::make_pair(c.runs, c.arguments));
    }
    // Without a display there is no window to show: only the line.
    TempFolder folder;
    installStandIn(folder.path(), "zenity");
    ScopedEnv path("PATH", folder.path().c_str());
    ScopedEnv noDisplay("DISPLAY", nullptr);
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    ::testing::internal::CaptureStderr();
    showMessageBoxA(nullptr, "Could not open user manual", "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Could not open user manual\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::ifstream(folder.path() + "/zenity.args").good());
}

struct RecordingPresenter : MessageBoxPresenter {
    std::vector<std::u16string> wide;
    std::vector<std::string> narrow;
    void show(void*, std::u16string_view text, std::u16string_view caption, MessageBoxIcon) override {
        wide.push_back(std::u16string(caption) + u"|" + std::u16string(text));
    }
    void showA(void*, std::string_view text, std::string_view caption, MessageBoxIcon) override {
        narrow.push_back(std::string(caption) + "|" + std::string(text));
    }
};

TEST(MessageBox, TestPresenterReceivesBothKindsAndNothingReachesStderr) {
    RecordingPresenter presenter;
    setMessageBoxForTesting(&presenter);
    ::testing::internal::CaptureStderr();
    showMessageBox(nullptr, u"text", u"caption");
    showMessageBoxA(nullptr, "narrow", "");
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    setMessageBoxForTesting(nullptr);
    EXPECT_EQ(stderrText, "");
    EXPECT_EQ(presenter.wide, std::vector<std::u16string>{u"caption|text"});
    EXPECT_EQ(presenter.narrow, std::vector<std::string>{"|narrow"});
}

}  // namespace
