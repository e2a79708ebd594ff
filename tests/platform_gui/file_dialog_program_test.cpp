// The Linux file dialog: what zenity and kdialog are asked, how their answers are read, and the
// whole round trip through a stand-in dialog program on PATH (a choice, a cancel, no program).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/gui/cfile_selector.h"
#include "platform/gui/posix/dialog_program.h"
#include "platform/os/message_box.h"

namespace {

using namespace tapestrine::gui;

// Builds a save request with a title, a start folder, a default name and two file types, one of
// them the wildcard "*", so every zenity argument can be checked.
FileDialogRequest saveBankRequest() {
    FileDialogRequest request;
    request.save = true;
    request.title = "Save bank";
    request.initialDirectory = "/home/user/banks";
    request.defaultSaveName = "live.vkb";
    request.types = {{"VEK Bank", "vkb"}, {"All", "*"}};
    return request;
}

TEST(DialogProgram, ZenityAndKdialogAreAskedForEverySetting) {
    const auto zenity = posix::dialogArguments(posix::DialogProgram::Zenity, saveBankRequest());
    // The start path is the folder joined with the default name. Each type becomes "Name (*.ext) |
    // *.ext", and the wildcard type gives "*.*".
    EXPECT_EQ(zenity,
              (std::vector<std::string>{"zenity", "--file-selection", "--title=Save bank", "--save",
                                        "--confirm-overwrite", "--filename=/home/user/banks/live.vkb",
                                        "--file-filter=VEK Bank (*.vkb) | *.vkb", "--file-filter=All (*.*) | *.*"}));
    FileDialogRequest open;
    open.title = "Load preset";
    open.initialDirectory = "/p/";
    open.types = {{"VEK Preset", "vek"}};
    open.allowMultiple = true;
    const auto kdialog = posix::dialogArguments(posix::DialogProgram::Kdialog, open);
    // kdialog gets the title as a separate argument, then the start folder, then the filters as
    // "*.ext|Name". allowMultiple adds --multiple and --separate-output, which give one path per
    // line.
    EXPECT_EQ(kdialog, (std::vector<std::string>{"kdialog", "--title", "Load preset", "--getopenfilename", "/p/",
                                                 "*.vek|VEK Preset", "--multiple", "--separate-output"}));
    // No folder: zenity gets no start, kdialog starts in the current folder.
    open.initialDirectory.clear();
    const auto bare = posix::dialogArguments(posix::DialogProgram::Zenity, open);
    EXPECT_EQ(
        std::count_if(bare.begin(), bare.end(), [](const std::string& a) { return a.rfind("--filename", 0) == 0; }), 0);
    // Index 4 is the start folder's slot, after "kdialog", "--title", the title and
    // "--getopenfilename".
    EXPECT_EQ(posix::dialogArguments(posix::DialogProgram::Kdialog, open)[4], ".");
    // Over the editor's window: kdialog is told its id.
    open.parentWindow = reinterpret_cast<void*>(uintptr_t{0x2a00007});
    // The window pointer 0x2a00007 reaches kdialog in decimal, 44040199, right after --attach and
    // ahead of every other argument.
    const auto attached = posix::dialogArguments(posix::DialogProgram::Kdialog, open);
    EXPECT_EQ(std::vector<std::string>(attached.begin(), attached.begin() + 3),
              (std::vector<std::string>{"kdialog", "--attach", "44040199"}));
}

TEST(DialogProgram, AnswersAreReadOnePathPerLine) {
    struct Case {
        std::string output;
        bool multiple;
        std::vector<std::string> paths;
    };
    // A trailing \r\n is stripped like \n, and spaces inside a path survive. With multiple false
    // only the first line counts, and empty output or blank lines give no paths.
    const Case cases[] = {
        {"/a/b.vkb\n", false, {"/a/b.vkb"}},
        {"/a/b c.vkb\r\n", false, {"/a/b c.vkb"}},
        {"/a/1.vek\n/a/2.vek\n", true, {"/a/1.vek", "/a/2.vek"}},
        {"/a/1.vek\n/a/2.vek\n", false, {"/a/1.vek"}},
        {"", false, {}},
        {"\n\n", true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(posix::parseDialogOutput(c.output, c.multiple), c.paths) << c.output;
}

// A folder on PATH holding a stand-in "zenity" that records its arguments and answers as told.
class FakeZenity : public ::testing::Test {
protected:
    std::string folder;
    // PATH is saved so that TearDown can restore it, since install and the no-program test both
    // overwrite it.
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    // A folder of this test's own: CTest runs the cases of this suite side by side, and a shared
    // stand-in would be rewritten under a dialog that is running it.
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "/fake-zenity-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        for (const char* name : {"/zenity", "/args"}) unlink((folder + name).c_str());
        rmdir(folder.c_str());
    }

    // Writes a shell script that prints each argument on its own line into args, prints the answer
    // unchanged and exits with exitCode. The answer sits inside single quotes, so it must contain
    // none. The folder goes first on PATH, so this zenity is found before any installed one.
    void install(const std::string& answer, int exitCode) {
        const std::string script = folder + "/zenity";
        std::ofstream out(script);
        out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << folder << "/args'\n"
            << "printf '%s' '" << answer << "'\nexit " << exitCode << "\n";
        out.close();
        chmod(script.c_str(), 0700);
        setenv("PATH", (folder + ":/usr/bin:/bin").c_str(), 1);
    }
    std::string recordedArguments() {
        std::ifstream in(folder + "/args");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(FakeZenity, AChoiceComesBackAsTheSelectedFile) {
    // Exit 0 with a path on stdout counts as a choice; the trailing newline is dropped, as
    // parseDialogOutput does.
    install("/home/user/banks/new bank.vkb\n", 0);
    CNewFileSelector* selector = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile);
    ASSERT_NE(selector, nullptr);
    selector->setTitle("Save bank; rm -rf *");  // one argument, never read by a shell
    selector->setDefaultExtension(CFileExtension("VEK Bank", "vkb"));
    EXPECT_TRUE(selector->runModal());
    ASSERT_EQ(selector->getNumSelectedFiles(), 1);
    EXPECT_STREQ(selector->getSelectedFile(0), "/home/user/banks/new bank.vkb");
    // The title shows up as one whole line in args, semicolon included, which proves it arrived as
    // a single argument.
    EXPECT_NE(recordedArguments().find("--title=Save bank; rm -rf *\n"), std::string::npos);
    selector->forget();
}

TEST_F(FakeZenity, CancelIsNoChoice) {
    // Exit 1 with no output reads as a cancel: runModal returns false and no file is selected.
    install("", 1);
    CNewFileSelector* selector = CNewFileSelector::create();
    EXPECT_FALSE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0);
    selector->forget();
}

// Counts the message boxes shown and keeps the text of the last narrow one, so the test can check
// that it names zenity.
class RecordingMessages : public tapestrine::os::MessageBoxPresenter {
public:
    void show(void*, std::u16string_view, std::u16string_view, tapestrine::os::MessageBoxIcon) override { ++shown; }
    void showA(void*, std::string_view text, std::string_view, tapestrine::os::MessageBoxIcon) override {
        ++shown;
        last = text;
    }
    int shown = 0;
    std::string last;
};

TEST_F(FakeZenity, WithoutADialogProgramTheDialogIsCancelledWithAMessage) {
    setenv("PATH", folder.c_str(), 1);  // an empty folder: neither program
    std::remove((folder + "/zenity").c_str());
    RecordingMessages messages;
    tapestrine::os::setMessageBoxForTesting(&messages);
    CNewFileSelector* selector = CNewFileSelector::create();
    ASSERT_NE(selector, nullptr);
    EXPECT_FALSE(selector->runModal());
    // messages is a local, so it is unhooked here before the checks and before it goes out of
    // scope.
    tapestrine::os::setMessageBoxForTesting(nullptr);
    EXPECT_EQ(messages.shown, 1);
    EXPECT_NE(messages.last.find("zenity"), std::string::npos);
    selector->forget();
}

}  // namespace
