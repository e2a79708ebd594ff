// Shell-open on Linux: the target reaches xdg-open as one untouched argument (no shell), and the
// failure codes the manual button tells apart come out right. A stand-in xdg-open on PATH records
// what it was given.
#include "platform/os/shell_open.h"
#include "platform/os/clock.h"
#include "platform/os/utf16.h"
#include "temp_folder.h"

#include <sys/stat.h>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

using namespace tapestrine::os;

namespace {

// Replaces PATH for its lifetime and puts back the value saved at construction.
class PathGuard {
public:
    explicit PathGuard(const std::string& path) {
        if (const char* old = std::getenv("PATH")) saved_ = old;
        setenv("PATH", path.c_str(), 1);
    }
    ~PathGuard() { setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

// Polls up to 200 times, 10 ms apart (about two seconds), for a file with content, because the
// program may write it after shellOpen has returned. Returns empty on timeout, so the comparison
// fails instead of hanging the test.
std::string waitForFile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        if (in && !content.str().empty()) return content.str();
        sleepMs(10);
    }
    return {};
}

TEST(ShellOpen, TargetReachesXdgOpenAsOneArgumentWithoutShellInterpretation) {
    TempFolder temp;
    const std::string bin = temp.path() + "/bin";
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    const std::string record = temp.path() + "/argv.txt";
    {
        std::ofstream script(bin + "/xdg-open");
        // The script records its argument count and its first argument, joined by "|".
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record << "'\n";
    }
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0700), 0);
    // The file name contains a semicolon, a command substitution and backticks. "1|target" can
    // only come back if the name reached the program as one argument, unchanged.
    const std::string target = temp.path() + "/user manual; $(touch pwned) `id`.pdf";
    std::ofstream(target) << "pdf";

    intptr_t result = 0;
    {
        // PATH is put back before the checks, as soon as the block ends.
        PathGuard path(bin);
        result = shellOpen(nullptr, utf8ToUtf16(target));
    }
    EXPECT_EQ(result, kShellOpenOk);
    EXPECT_EQ(waitForFile(record), "1|" + target);
    EXPECT_FALSE(std::ifstream(temp.path() + "/pwned").good());
}

// A missing file and an empty target both give file-not-found. An existing file, or a URL that is
// not checked as a file, gives no-association when xdg-open cannot be found on PATH.
TEST(ShellOpen, FailuresAnswerShellExecuteCodes) {
    TempFolder temp;
    const std::string existing = temp.path() + "/manual.pdf";
    std::ofstream(existing) << "pdf";
    PathGuard path(temp.path() + "/no-such-bin");
    EXPECT_EQ(shellOpen(nullptr, utf8ToUtf16(temp.path() + "/missing.pdf")), kShellOpenFileNotFound);
    EXPECT_EQ(shellOpen(nullptr, u""), kShellOpenFileNotFound);
    EXPECT_EQ(shellOpen(nullptr, utf8ToUtf16(existing)), kShellOpenNoAssociation) << "no xdg-open on PATH";
    EXPECT_EQ(shellOpen(nullptr, u"https://example.invalid/"), kShellOpenNoAssociation);
}

struct RecordingOpener : ShellOpener {
    std::u16string last;
    void* owner = nullptr;
    // Records the owner and the target, and returns 31 so the test can check that shellOpen passes
    // the opener's result through.
    intptr_t open(void* o, std::u16string_view target) override {
        owner = o;
        last = target;
        return 31;
    }
};

TEST(ShellOpen, TestOpenerTakesOverAndItsResultIsReturned) {
    RecordingOpener opener;
    setShellOpenerForTesting(&opener);
    int window = 0;
    const intptr_t result = shellOpen(&window, u"C:\\manual.pdf");
    setShellOpenerForTesting(nullptr);
    EXPECT_EQ(result, 31);
    EXPECT_EQ(opener.last, u"C:\\manual.pdf");
    EXPECT_EQ(opener.owner, &window);
}

}  // namespace
