// EditorMailbox: what the effect tells its editor from any thread, kept for the editor's idle.
//
// The effect calls its editor from the thread of each change: the host's automation thread, the
// GUI thread, and the audio thread for learned MIDI controllers and the MIDI activity light. None
// of those calls may touch a window or a view, so the editor posts them here and its idle, on the
// GUI thread, takes them out and shows them.
//
// One slot per ParameterIndex 0..428 and one per editor refresh (LFO rate, graph bars, tempo
// digits). A slot holds the last value posted and the tick count of that post in one 64-bit
// atomic word, so a reader never sees a value with another post's tick. A later post to a slot
// replaces one not yet taken out: the idle shows the newest state, and each post is handed out at
// most once.
//
// The tap pad (kTapPad) is the exception: its presses and releases count, and their times make
// the tempo, so its posts wait in a queue of their own, in order and each with its own tick
// (up to kTapPadQueueSize between two drains; later ones are dropped until the idle catches up).
//
// post* may be called from any number of threads at once; they are lock-free, allocate nothing
// and are noexcept. drain, clear and itemBeingDelivered belong to one consumer thread (the GUI
// thread).
#pragma once

#include <atomic>
#include <cstdint>

#include "parameters/parameter_index.h"

namespace tapestrine::editor {

class EditorMailbox {
public:
    enum class Kind : uint8_t { kParameter, kLfoRate, kGraphBars, kTempoDigits };

    struct Item {
        Kind kind;
        int32_t index;  // the ParameterIndex for kParameter, else -1
        float value;    // the posted value (the tempo's working value for kTempoDigits)
        uint32_t tick;  // tick count in milliseconds at the post
    };

    // Slots for the indices 0..kAllParams.
    static constexpr int32_t kParameterSlots = kAllParams + 1;
    // Tap pad posts kept between two drains.
    static constexpr uint32_t kTapPadQueueSize = 64;

    EditorMailbox() noexcept;
    EditorMailbox(const EditorMailbox&) = delete;
    EditorMailbox& operator=(const EditorMailbox&) = delete;

    // A parameter change to show. Indices outside 0..428 have nothing to show and are dropped, as
    // is a NaN value.
    void postParameter(int32_t index, float value, uint32_t tick) noexcept;
    // One of the editor's own refreshes (kLfoRate, kGraphBars, kTempoDigits).
    void postRefresh(Kind kind, float value, uint32_t tick) noexcept;

    // Hands every post to deliver(const Item&): the tap pad's in the order they were posted, then
    // every slot holding a post, parameters in index order, then the refreshes; each is taken out
    // as it is handed over.
    template <typename Deliver>
    void drain(Deliver&& deliver) {
        Item pad{};
        while (popTapPad(pad)) deliverOne(pad, deliver);
        if (anyPosted_.exchange(0, std::memory_order_acquire) == 0) return;
        for (int32_t slot = 0; slot < kSlotCount; ++slot) {
            const uint64_t word = slots_[slot].exchange(kEmpty, std::memory_order_acquire);
            if (word != kEmpty) deliverOne(itemOf(slot, word), deliver);
        }
    }

    // The item drain is handing over at this moment, so that the operation it reaches can take the
    // post's tick as the time of the change; null outside a drain.
    const Item* itemBeingDelivered() const noexcept { return delivering_; }

    // Forgets every post (the window closed: what it would have shown is gone with it).
    void clear() noexcept;

private:
    static constexpr int32_t kSlotCount = kParameterSlots + 3;

    // One place of the tap pad queue. `sequence` tells whose turn the place is: the producer
    // that claimed position p writes it when it equals p, and publishes it as p + 1; the consumer
    // takes it then and hands it back as p + kTapPadQueueSize.
    struct TapPadPost {
        std::atomic<uint32_t> sequence{0};
        float value = 0.0f;
        uint32_t tick = 0;
    };

    template <typename Deliver>
    void deliverOne(const Item& item, Deliver& deliver) {
        delivering_ = &item;
        deliver(item);
        delivering_ = nullptr;
    }

    void postTapPad(float value, uint32_t tick) noexcept;
    bool popTapPad(Item& item) noexcept;
    // No post packs to this word: its value half is a NaN, which is never posted.
    static constexpr uint64_t kEmpty = ~uint64_t{0};

    void post(int32_t slot, float value, uint32_t tick) noexcept;
    static Item itemOf(int32_t slot, uint64_t word) noexcept;

    std::atomic<uint64_t> slots_[kSlotCount];
    std::atomic<uint8_t> anyPosted_{0};
    TapPadPost tapPad_[kTapPadQueueSize];
    std::atomic<uint32_t> tapPadClaimed_{0};  // next position a producer claims
    uint32_t tapPadTaken_ = 0;                // next position the consumer takes
    const Item* delivering_ = nullptr;

    static_assert((kTapPadQueueSize & (kTapPadQueueSize - 1)) == 0, "positions wrap by a mask");

    static_assert(std::atomic<uint64_t>::is_always_lock_free, "posting must never take a lock");
};

}  // namespace tapestrine::editor
