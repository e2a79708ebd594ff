// The frame's edit state read from another thread (the effect's MIDI handling on the audio
// thread) while the GUI thread opens and closes edits: each read sees a flag and a tag that were
// written, and the sanitizer sees no race.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/new_frame.h"

namespace {

TEST(NewFrameEditStateThreads, AReaderSeesOnlyWrittenTagsWhileEditsComeAndGo) {
    NewFrame* frame = new NewFrame(CRect(0, 0, 50, 50), nullptr, nullptr);
    std::atomic<bool> done{false};
    std::atomic<int> badTags{0};
    std::thread reader([&] {
        while (!done.load()) {
            bool editing = false;
            const int32_t tag = frame->getEditState(editing);
            (void)editing;
            if (tag != 0 && tag != 12 && tag != 176) badTags.fetch_add(1);
        }
    });
    for (int i = 0; i < 20000; ++i) {
        const int32_t tag = (i & 1) ? 176 : 12;
        frame->beginEdit(tag);
        frame->endEdit(tag);
    }
    done = true;
    reader.join();
    EXPECT_EQ(badTags.load(), 0);
    bool editing = true;
    EXPECT_EQ(frame->getEditState(editing), 176);
    EXPECT_FALSE(editing);
    frame->close();
}

}  // namespace
