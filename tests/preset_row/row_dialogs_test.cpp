// The row's file dialogs as the desktop's dialog program runs them: a stand-in "zenity" that answers
// only when the test lets it. The click and the editor's idles come back meanwhile (one that waited
// for the dialog would never come back) and act on nothing; the answer is acted on at the idle after
// it came; one dialog is open at a time; closing the window closes its dialog unanswered; a name
// typed without an extension is saved with the kind's own. And a modal dialog (Windows) during which
// the host closes the window is forgotten.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "tests/preset_row/preset_row_fixture.h"

namespace rowtest {
namespace {

class RowDialogTest : public PresetRowTest {
protected:
    RowDialogTest() {
        // The platform's dialog, which runs the program found on PATH.
        tapestrine::gui::setFileDialogBackendForTesting(nullptr);
        std::filesystem::create_directory(programs.path() + "/bin");
    }
    ~RowDialogTest() override { setenv("PATH", savedPath.c_str(), 1); }

    // The stand-in waits until answer() is called, then prints `chosen` (a path) and ends with
    // exitCode.
    void installDialog(const std::string& chosen, int exitCode = 0) {
        const std::string script = programs.path() + "/bin/zenity";
        std::ofstream out(script);
        out << "#!/bin/sh\necho run >> '" << programs.path() << "/runs'\nwhile [ ! -e '" << answerFile()
            << "' ]; do sleep 0.01; done\nprintf '%s\\n' '" << chosen << "'\nexit " << exitCode << "\n";
        out.close();
        chmod(script.c_str(), 0700);
        setenv("PATH", (programs.path() + "/bin:/usr/bin:/bin").c_str(), 1);
    }
    void answer() { std::ofstream(answerFile()).put('\n'); }
    std::string answerFile() const { return programs.path() + "/answer"; }
    int dialogRuns() const {
        std::ifstream in(programs.path() + "/runs");
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    // Idles until done(), however long a busy machine makes the dialog program take.
    void idleUntil(const std::function<bool()>& done) {
        for (editor->idle(); !done(); editor->idle()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    TempFolder programs;
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
};

TEST_F(RowDialogTest, ASaveAnsweredLaterIsWrittenThenWithItsExtension) {
    openWindow(3);
    const std::string typed = scratchPath("mypreset");
    installDialog(typed);
    clickRow(kSavePresetTag);
    EXPECT_TRUE(editor->isFileDialogOpen());
    // The load button while the save dialog is up opens nothing more.
    clickRow(kLoadBankTag);
    for (int i = 0; i < 5; ++i) editor->idle();
    EXPECT_TRUE(editor->isFileDialogOpen());
    EXPECT_FALSE(std::filesystem::exists(typed + ".vek"));

    answer();
    idleUntil([&] { return !editor->isFileDialogOpen(); });
    EXPECT_EQ(dialogRuns(), 1);
    EXPECT_FALSE(std::filesystem::exists(typed));
    ASSERT_TRUE(std::filesystem::exists(typed + ".vek"));
    EXPECT_EQ(std::filesystem::file_size(typed + ".vek"), 7121u);
    EXPECT_STREQ(editor->getLastPresetFile(), "mypreset.vek");
}

TEST_F(RowDialogTest, ALoadAnsweredLaterReplacesTheCurrentProgramThen) {
    openWindow(5);
    const std::string path = scratchPath("kept.vek");
    char name[] = "Kept For Later";
    effect->setProgramName(name);
    // Saved through the scripted dialog, which answers at once.
    tapestrine::gui::setFileDialogBackendForTesting(&dialogs);
    dialogs.choose(path);
    clickRow(kSavePresetTag);
    tapestrine::gui::setFileDialogBackendForTesting(nullptr);
    ASSERT_TRUE(std::filesystem::exists(path));
    char other[] = "Something Else";
    effect->setProgramName(other);

    installDialog(path);
    clickRow(kLoadPresetTag);
    for (int i = 0; i < 5; ++i) editor->idle();
    EXPECT_EQ(programName(5), "Something Else");
    answer();
    idleUntil([&] { return programName(5) == "Kept For Later"; });
    EXPECT_EQ(fieldText(), "Kept For Later");
}

TEST_F(RowDialogTest, ClosingTheWindowClosesItsDialogUnanswered) {
    openWindow(0);
    const std::string typed = scratchPath("never");
    installDialog(typed);  // never answered: a close that waited for it would never end
    clickRow(kSaveBankTag);
    ASSERT_TRUE(editor->isFileDialogOpen());
    closeWindow();
    EXPECT_FALSE(editor->isFileDialogOpen());
    openWindow(0);
    for (int i = 0; i < 5; ++i) editor->idle();
    EXPECT_FALSE(std::filesystem::exists(typed + ".vkb"));
}

// A platform whose dialog is modal (Windows): the host closes the window from the dialog's own
// message loop, and the dialog then ends cancelled or with the name the user had typed. Either
// way the closed window acts on nothing, and the next window works.
class ClosingModalDialog : public tapestrine::gui::FileDialogBackend {
public:
    ClosingModalDialog(RowDialogTest& test, std::string answer) : test(test), answer(std::move(answer)) {}
    std::vector<std::string> run(const tapestrine::gui::FileDialogRequest&) override;

private:
    RowDialogTest& test;
    std::string answer;
};

TEST_F(RowDialogTest, AModalDialogWhoseWindowClosesMeanwhileIsForgotten) {
    for (const bool typed : {false, true}) {
        openWindow(0);
        const std::string path = scratchPath(typed ? "typed.vkb" : "cancelled.vkb");
        ClosingModalDialog dialog(*this, typed ? path : std::string());
        tapestrine::gui::setFileDialogBackendForTesting(&dialog);
        // The frame is held as the window system holds it while it hands over the click.
        CFrame* clicked = frame();
        clicked->remember();
        const CRect& place = editor->getRowControl(kSaveBankTag)->getViewSize();
        CPoint middle((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        clicked->platformOnMouseMoved(middle, 0);
        clicked->platformOnMouseDown(middle, kLButton);
        clicked->platformOnMouseUp(middle, kLButton);
        clicked->forget();
        tapestrine::gui::setFileDialogBackendForTesting(nullptr);
        EXPECT_EQ(frame(), nullptr);
        EXPECT_FALSE(editor->isFileDialogOpen());
        EXPECT_FALSE(std::filesystem::exists(path));

        openWindow(0);
        for (int i = 0; i < 3; ++i) editor->idle();
        EXPECT_FALSE(std::filesystem::exists(path));
        closeWindow();
    }
}

std::vector<std::string> ClosingModalDialog::run(const tapestrine::gui::FileDialogRequest&) {
    test.closeWindow();
    if (answer.empty()) return {};
    return {answer};
}

}  // namespace
}  // namespace rowtest
