// The editor's mailbox with two posting threads (an audio thread and a host automation thread)
// and the GUI thread draining at the same time. Run it under ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "editor/editor_mailbox.h"

namespace {

using tapestrine::editor::EditorMailbox;

constexpr uint32_t kPosts = 100000;
constexpr int32_t kAudioIndex = 10;
constexpr int32_t kHostIndex = 20;
constexpr int32_t kSharedIndex = 5;
// The host thread marks its ticks, so a drained item shows which thread's post it carries.
constexpr uint32_t kHostTickMark = 0x80000000u;

struct Seen {
    std::vector<float> audio;
    std::vector<float> host;
    std::vector<EditorMailbox::Item> shared;
    uint32_t tempoPosts = 0;
};

void record(Seen& seen, const EditorMailbox::Item& item) {
    if (item.kind == EditorMailbox::Kind::kTempoDigits) {
        ++seen.tempoPosts;
        EXPECT_EQ(item.tick, static_cast<uint32_t>(item.value));
    } else if (item.index == kAudioIndex) {
        seen.audio.push_back(item.value);
    } else if (item.index == kHostIndex) {
        seen.host.push_back(item.value);
    } else if (item.index == kSharedIndex) {
        seen.shared.push_back(item);
    }
}

// Values of one slot from one thread come out rising (newest state, each post at most once),
// with the value and the tick of the same post, ending with the last post.
void expectRising(const std::vector<float>& values) {
    ASSERT_FALSE(values.empty());
    for (size_t i = 1; i < values.size(); ++i) ASSERT_LT(values[i - 1], values[i]) << i;
    EXPECT_EQ(values.back(), float(kPosts));
}

TEST(EditorMailboxThreads, TwoPostingThreadsAndADrainingThread) {
    EditorMailbox mailbox;
    std::atomic<int> running{2};
    Seen seen;

    std::thread audio([&] {
        for (uint32_t i = 1; i <= kPosts; ++i) {
            mailbox.postParameter(kAudioIndex, float(i), i);
            mailbox.postParameter(kSharedIndex, float(i), i);
            mailbox.postParameter(kMIDIEvents, 1.0f, i);
        }
        running.fetch_sub(1);
    });
    std::thread hostThread([&] {
        for (uint32_t i = 1; i <= kPosts; ++i) {
            mailbox.postParameter(kHostIndex, float(i), i | kHostTickMark);
            mailbox.postParameter(kSharedIndex, -float(i), i | kHostTickMark);
            mailbox.postRefresh(EditorMailbox::Kind::kTempoDigits, float(i % 4096), i % 4096);
        }
        running.fetch_sub(1);
    });
    // The GUI thread's idle, as fast as it can go.
    while (running.load() > 0) mailbox.drain([&](const EditorMailbox::Item& item) { record(seen, item); });
    audio.join();
    hostThread.join();
    mailbox.drain([&](const EditorMailbox::Item& item) { record(seen, item); });

    expectRising(seen.audio);
    expectRising(seen.host);
    EXPECT_GT(seen.tempoPosts, 0u);
    ASSERT_FALSE(seen.shared.empty());
    for (const EditorMailbox::Item& item : seen.shared) {
        // Never a value of one post with the tick of another.
        if (item.tick & kHostTickMark)
            ASSERT_EQ(-item.value, float(item.tick & ~kHostTickMark));
        else
            ASSERT_EQ(item.value, float(item.tick));
    }
    const float last = seen.shared.back().value;
    EXPECT_TRUE(last == float(kPosts) || last == -float(kPosts)) << last;
}

// Two threads tap the pad while the GUI thread drains. Each keeps fewer than half the queue in
// flight, so nothing is dropped: every post arrives once, each thread's in its own order and with
// its own value and tick.
TEST(EditorMailboxThreads, TapPadPostsFromTwoThreadsArriveInOrder) {
    EditorMailbox mailbox;
    constexpr uint32_t kTaps = 20000;
    constexpr uint32_t kInFlight = EditorMailbox::kTapPadQueueSize / 2 - 1;
    std::atomic<int> running{2};
    std::atomic<uint32_t> takenFromAudio{0};
    std::atomic<uint32_t> takenFromHost{0};
    std::vector<uint32_t> fromAudio;
    std::vector<uint32_t> fromHost;
    auto record = [&](const EditorMailbox::Item& item) {
        ASSERT_EQ(item.index, kTapPad);
        const uint32_t n = item.tick & ~kHostTickMark;
        ASSERT_EQ(item.value, float(n % 2));
        const bool host = (item.tick & kHostTickMark) != 0;
        (host ? fromHost : fromAudio).push_back(n);
        (host ? takenFromHost : takenFromAudio).fetch_add(1);
    };
    auto tapper = [&](uint32_t mark, std::atomic<uint32_t>& taken) {
        for (uint32_t i = 1; i <= kTaps; ++i) {
            while (i - 1 - taken.load() >= kInFlight) std::this_thread::yield();
            mailbox.postParameter(kTapPad, float(i % 2), i | mark);
        }
        running.fetch_sub(1);
    };
    std::thread audio(tapper, 0u, std::ref(takenFromAudio));
    std::thread hostThread(tapper, kHostTickMark, std::ref(takenFromHost));
    while (running.load() > 0) mailbox.drain(record);
    audio.join();
    hostThread.join();
    mailbox.drain(record);

    for (const std::vector<uint32_t>* seen : {&fromAudio, &fromHost}) {
        ASSERT_EQ(seen->size(), kTaps);
        for (uint32_t i = 0; i < kTaps; ++i) ASSERT_EQ((*seen)[i], i + 1);
    }
}

}  // namespace
