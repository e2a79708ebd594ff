// Message boxes: on Linux one readable line on standard error; a test presenter takes them over.
#include "platform/os/message_box.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tapestrine::os;

namespace {

TEST(MessageBox, LinuxWritesCaptionAndTextAsOneLine) {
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
