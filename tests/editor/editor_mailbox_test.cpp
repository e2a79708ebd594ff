// The editor's mailbox on one thread: what a drain hands out, in which order, and what it drops.
#include "editor/editor_mailbox.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using tapestrine::editor::EditorMailbox;
using Kind = EditorMailbox::Kind;

// Collects every item one drain hands out, in delivery order, so a test can index them; calling it
// again shows what the first drain left behind.
std::vector<EditorMailbox::Item> drainAll(EditorMailbox& mailbox) {
    std::vector<EditorMailbox::Item> items;
    mailbox.drain([&](const EditorMailbox::Item& item) { items.push_back(item); });
    return items;
}

// Seven posts fill six slots. The two posts to index 3 share a slot, so only the later one is
// handed out: 0.7 at tick 12. Order follows the slot, not the time of posting: index 0, posted
// last, comes out first, and kLfoRate comes before kTempoDigits though it was posted after it.
TEST(EditorMailbox, DrainHandsOutTheNewestPostOfEachSlotOnce) {
    EditorMailbox mailbox;
    mailbox.postParameter(kMIDIEvents, 1.0f, 10);
    mailbox.postParameter(3, 0.2f, 11);
    mailbox.postParameter(3, 0.7f, 12);  // replaces the 0.2 not yet taken
    mailbox.postRefresh(Kind::kTempoDigits, 0.5f, 13);
    mailbox.postRefresh(Kind::kLfoRate, 0.0f, 14);
    mailbox.postParameter(0, 0.0f, 15);
    mailbox.postParameter(kAllParams, -3.0f, 16);

    const std::vector<EditorMailbox::Item> items = drainAll(mailbox);
    ASSERT_EQ(items.size(), 6u);
    // Parameters in index order, then the refreshes.
    EXPECT_EQ(items[0].index, 0);
    EXPECT_EQ(items[1].index, 3);
    EXPECT_EQ(items[1].value, 0.7f);
    EXPECT_EQ(items[1].tick, 12u);
    EXPECT_EQ(items[2].index, kMIDIEvents);
    EXPECT_EQ(items[3].index, kAllParams);
    EXPECT_EQ(items[3].value, -3.0f);
    EXPECT_EQ(items[4].kind, Kind::kLfoRate);
    // A refresh carries no parameter index, so it arrives with -1.
    EXPECT_EQ(items[4].index, -1);
    EXPECT_EQ(items[5].kind, Kind::kTempoDigits);
    EXPECT_EQ(items[5].value, 0.5f);
    EXPECT_EQ(items[5].tick, 13u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(items[size_t(i)].kind, Kind::kParameter);

    // A drain empties each slot it hands out, so nothing comes out twice.
    EXPECT_TRUE(drainAll(mailbox).empty());
}

// Posts are dropped when they are made: an index below 0 or above kAllParams, a NaN value, and a
// refresh of Kind::kParameter.
TEST(EditorMailbox, PostsWithNothingToShowAreDropped) {
    EditorMailbox mailbox;
    mailbox.postParameter(-1, 1.0f, 1);
    mailbox.postParameter(kAllParams + 1, 1.0f, 1);
    mailbox.postParameter(100000, 1.0f, 1);
    mailbox.postParameter(5, std::numeric_limits<float>::quiet_NaN(), 1);
    mailbox.postRefresh(Kind::kParameter, 1.0f, 1);
    EXPECT_TRUE(drainAll(mailbox).empty());

    // Infinities and the largest tick are ordinary posts.
    mailbox.postParameter(5, std::numeric_limits<float>::infinity(), 0xFFFFFFFFu);
    // The tick keeps its full 32-bit range, with no wrap or clamp.
    const auto items = drainAll(mailbox);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].tick, 0xFFFFFFFFu);
}

// Clear drops pending slots of both kinds, yet later posts are still delivered.
TEST(EditorMailbox, ClearForgetsEverything) {
    EditorMailbox mailbox;
    mailbox.postParameter(5, 1.0f, 1);
    mailbox.postRefresh(Kind::kGraphBars, 0.0f, 1);
    mailbox.clear();
    EXPECT_TRUE(drainAll(mailbox).empty());
    mailbox.postParameter(6, 1.0f, 2);
    EXPECT_EQ(drainAll(mailbox).size(), 1u);
}

// kTapPad posts skip the slot and wait in their own queue. They come out in posting order with
// their own ticks, and before index 3 even though it was posted earlier.
TEST(EditorMailbox, TapPadPostsKeepTheirOrderAndTicksAndComeFirst) {
    EditorMailbox mailbox;
    mailbox.postParameter(3, 0.5f, 1);
    // Press, release, press: a slot would keep only the last.
    mailbox.postParameter(kTapPad, 1.0f, 100);
    mailbox.postParameter(kTapPad, 0.0f, 130);
    mailbox.postParameter(kTapPad, 1.0f, 600);

    std::vector<EditorMailbox::Item> items;
    std::vector<uint32_t> ticksSeenDuringDelivery;
    mailbox.drain([&](const EditorMailbox::Item& item) {
        items.push_back(item);
        // During the callback, itemBeingDelivered points at the item being handed out; once the
        // drain returns, it is null.
        ASSERT_NE(mailbox.itemBeingDelivered(), nullptr);
        ticksSeenDuringDelivery.push_back(mailbox.itemBeingDelivered()->tick);
    });
    EXPECT_EQ(mailbox.itemBeingDelivered(), nullptr);
    ASSERT_EQ(items.size(), 4u);
    const float values[] = {1.0f, 0.0f, 1.0f};
    const uint32_t ticks[] = {100, 130, 600};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].kind, Kind::kParameter);
        EXPECT_EQ(items[i].index, kTapPad);
        EXPECT_EQ(items[i].value, values[i]);
        EXPECT_EQ(items[i].tick, ticks[i]);
        EXPECT_EQ(ticksSeenDuringDelivery[i], ticks[i]);
    }
    EXPECT_EQ(items[3].index, 3);
    EXPECT_TRUE(drainAll(mailbox).empty());
}

// With size + 5 posts, only the first size fit (ticks 0 to size-1); the last five are dropped.
TEST(EditorMailbox, TapPadQueueDropsWhatDoesNotFitAndRunsOnAfterADrain) {
    EditorMailbox mailbox;
    const uint32_t size = EditorMailbox::kTapPadQueueSize;
    // Three rounds, so the positions pass the queue's end more than once.
    for (int round = 0; round < 3; ++round) {
        for (uint32_t i = 0; i < size + 5; ++i) mailbox.postParameter(kTapPad, float(i), i);
        const auto items = drainAll(mailbox);
        ASSERT_EQ(items.size(), size);
        for (uint32_t i = 0; i < size; ++i) EXPECT_EQ(items[i].tick, i);  // the oldest are kept
    }
    // Clear empties the tap pad queue as well, and the queue accepts posts again afterwards.
    mailbox.postParameter(kTapPad, 1.0f, 7);
    mailbox.clear();
    EXPECT_TRUE(drainAll(mailbox).empty());
    mailbox.postParameter(kTapPad, 1.0f, 8);
    EXPECT_EQ(drainAll(mailbox).size(), 1u);
}

}  // namespace
