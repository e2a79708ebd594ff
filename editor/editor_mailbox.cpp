// EditorMailbox: packing, posting and clearing. See editor_mailbox.h.
#include "editor/editor_mailbox.h"

#include <cmath>

#include "platform/os/float_word.h"

namespace tapestrine::editor {

EditorMailbox::EditorMailbox() noexcept {
    // Place i starts with sequence i, so the producer that claims position i finds it free on the
    // first lap.
    for (uint32_t i = 0; i < kTapPadQueueSize; ++i) tapPad_[i].sequence.store(i, std::memory_order_relaxed);
    clear();
}

void EditorMailbox::postParameter(int32_t index, float value, uint32_t tick) noexcept {
    if (index < 0 || index >= kParameterSlots) return;
    // The tap pad goes to its queue rather than a slot, so quick presses keep each post and its
    // tick instead of the newest replacing the rest.
    if (index == kTapPad) {
        postTapPad(value, tick);
        return;
    }
    post(index, value, tick);
}

void EditorMailbox::postTapPad(float value, uint32_t tick) noexcept {
    if (std::isnan(value)) return;
    uint32_t position = tapPadClaimed_.load(std::memory_order_relaxed);
    TapPadPost* place = nullptr;
    for (;;) {
        place = &tapPad_[position & (kTapPadQueueSize - 1)];
        const uint32_t sequence = place->sequence.load(std::memory_order_acquire);
        // The signed difference tells the case, e.g. with 64 places, position 64 on place 0 still
        // at sequence 1 (posted, not taken) gives -63, so the post is dropped.
        const auto lead = static_cast<int32_t>(sequence - position);
        if (lead == 0) {
            // A failed exchange loads the current claim into position, so the loop retries at the
            // newer position.
            if (tapPadClaimed_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) break;
        } else if (lead < 0) {
            return;  // full: the consumer has not taken this place back yet
        } else {
            position = tapPadClaimed_.load(std::memory_order_relaxed);
        }
    }
    place->value = value;
    place->tick = tick;
    // The release store publishes value and tick before the consumer, which loads sequence with
    // acquire, reads them.
    place->sequence.store(position + 1, std::memory_order_release);
}

bool EditorMailbox::popTapPad(Item& item) noexcept {
    TapPadPost& place = tapPad_[tapPadTaken_ & (kTapPadQueueSize - 1)];
    const uint32_t sequence = place.sequence.load(std::memory_order_acquire);
    // Stops at a place that is unposted or still being written, so posts come out in claim order.
    if (sequence != tapPadTaken_ + 1) return false;
    item = {Kind::kParameter, kTapPad, place.value, place.tick};
    // Position taken + kTapPadQueueSize is the one that reaches this place on the next lap.
    place.sequence.store(tapPadTaken_ + kTapPadQueueSize, std::memory_order_release);
    ++tapPadTaken_;
    return true;
}

void EditorMailbox::postRefresh(Kind kind, float value, uint32_t tick) noexcept {
    if (kind == Kind::kParameter) return;
    // Kinds 1-3 map to the three slots after the parameters, e.g. kGraphBars (2) to
    // kParameterSlots + 1.
    post(kParameterSlots + static_cast<int32_t>(kind) - 1, value, tick);
}

void EditorMailbox::post(int32_t slot, float value, uint32_t tick) noexcept {
    if (std::isnan(value)) return;
    // The slot first, then the flag: a drain that sees the flag also sees the slot.
    slots_[slot].store(os::packFloatWord(value, tick), std::memory_order_release);
    anyPosted_.store(1, std::memory_order_release);
}

EditorMailbox::Item EditorMailbox::itemOf(int32_t slot, uint64_t word) noexcept {
    const float value = os::floatOfWord(word);
    const uint32_t tick = os::numberOfWord(word);
    if (slot < kParameterSlots) return {Kind::kParameter, slot, value, tick};
    return {static_cast<Kind>(slot - kParameterSlots + 1), -1, value, tick};
}

void EditorMailbox::clear() noexcept {
    Item pad{};
    // Popping hands every place back, so tapPadTaken_ catches up with the claims.
    while (popTapPad(pad)) {}
    for (std::atomic<uint64_t>& slot : slots_) slot.store(kEmpty, std::memory_order_relaxed);
    anyPosted_.store(0, std::memory_order_relaxed);
}

}  // namespace tapestrine::editor
