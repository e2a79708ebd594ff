// PresetRowMailbox: what the preset row has still to show of the changes made to the bank and to
// program names: that a program load ended, and the last rename since.
//
// Callers: the effect posts with its program lock held (program loads, the host's rename, the
// row's rename), on whatever thread made the change, so the posts keep the order of the changes.
// The editor takes them on the GUI thread under the same lock, copies the bank's names there, and
// sets the row's controls once the lock is released. waiting() needs no lock. Nothing here
// allocates or waits.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "preset/preset_types.h"

namespace tapestrine {

class PresetRowMailbox {
public:
    // A rename is shown up to 24 characters, one more than the program keeps.
    static constexpr size_t kShownNameBytes = size_t(kPresetNameSize) + 1;

    struct Posts {
        // A program load ended: every title, the current entry and the field follow the bank.
        bool load = false;
        // Then program renamedIndex was renamed: its title and the field show name.
        bool renamed = false;
        int32_t renamedIndex = 0;
        char name[kShownNameBytes] = {};
    };

    void postLoad() noexcept {
        // The bank's names, read when the posts are taken, already hold any earlier rename.
        posts_.load = true;
        posts_.renamed = false;
        waiting_.store(1, std::memory_order_release);
    }

    void postRename(int32_t index, const char* name) noexcept {
        posts_.renamed = true;
        posts_.renamedIndex = index;
        std::memset(posts_.name, 0, sizeof posts_.name);
        std::strncpy(posts_.name, name, sizeof posts_.name - 1);
        waiting_.store(1, std::memory_order_release);
    }

    // Whether a post waits (any thread, no lock): the idle takes the lock only then.
    bool waiting() const noexcept { return waiting_.load(std::memory_order_acquire) != 0; }

    Posts take() noexcept {
        const Posts taken = posts_;
        clear();
        return taken;
    }

    void clear() noexcept {
        posts_ = Posts{};
        waiting_.store(0, std::memory_order_relaxed);
    }

private:
    Posts posts_;
    std::atomic<uint8_t> waiting_{0};
};

}  // namespace tapestrine
