// HostLockWatch: a host that does what real hosts may do inside their callbacks. For every call the
// effect makes to its host it notes whether the calling thread held the effect's lock, and it has a
// thread of its own read the program name and the chunk through the dispatcher, waiting for that
// read (a host whose callback waits for another of its threads, which saves the session or lists
// the programs). The read takes the effect's lock, so a call made while the calling thread holds it
// is a deadlock the host would meet: the watch notes it without waiting, and its thread finishes
// the read once the lock is let go. Otherwise the callback waits for the read however long it takes.
//
// Test code only; it allocates. Construct it after the effect exists, before the calls to watch.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "effect/vek417.h"
#include "tests/support/recording_host.h"

class HostLockWatch {
public:
    HostLockWatch(RecordingHost& host, VEK417& effect)
        : host_(host), effect_(effect), previous_(host.onCall()), reader_([this] { readLoop(); }) {
        host_.setOnCall([this](const HostCall& call) {
            if (previous_) previous_(call);
            watch(call);
        });
    }
    ~HostLockWatch() {
        host_.setOnCall(previous_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        reader_.join();
    }
    HostLockWatch(const HostLockWatch&) = delete;
    HostLockWatch& operator=(const HostLockWatch&) = delete;

    // The host opcodes called while the calling thread held the effect's lock, in order.
    std::vector<VstInt32> callsUnderLock() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return underLock_;
    }
    // The host opcodes whose other thread's read had to wait for the calling thread's lock.
    std::vector<VstInt32> readsThatHung() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return hung_;
    }
    // Host calls watched so far.
    size_t watched() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return watched_;
    }

private:
    void watch(const HostCall& call) {
        if (call.opcode == audioMasterVersion) return;
        const bool locked = effect_.lockedByThisThread();
        std::unique_lock<std::mutex> lock(mutex_);
        ++watched_;
        if (locked) underLock_.push_back(call.opcode);
        // A call the reads themselves cause cannot wait for them.
        if (std::this_thread::get_id() == reader_.get_id()) return;
        const uint64_t asked = ++asked_;
        wake_.notify_all();
        if (locked) {
            hung_.push_back(call.opcode);
            return;
        }
        done_.wait(lock, [&] { return read_ >= asked; });
    }

    void readLoop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || asked_ > read_; });
            if (asked_ == read_ && stopping_) return;
            const uint64_t asked = asked_;
            lock.unlock();
            AEffect* e = effect_.getAeffect();
            char name[kVstMaxProgNameLen + 1] = {};
            e->dispatcher(e, effGetProgramName, 0, 0, name, 0.0f);
            void* chunk = nullptr;
            e->dispatcher(e, effGetChunk, 0, 0, &chunk, 0.0f);
            lock.lock();
            read_ = asked;
            done_.notify_all();
        }
    }

    RecordingHost& host_;
    VEK417& effect_;
    const std::function<void(const HostCall&)> previous_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    uint64_t asked_ = 0;
    uint64_t read_ = 0;
    bool stopping_ = false;
    size_t watched_ = 0;
    std::vector<VstInt32> underLock_;
    std::vector<VstInt32> hung_;
    std::thread reader_;
};

// Every host call the effect makes while the calling thread holds its lock fails the running test.
// `effect` is read at each call: null while there is no effect.
inline void failHostCallsUnderLock(RecordingHost& host, VEK417* const& effect) {
    host.setOnCall([&effect](const HostCall& call) {
        VEK417* fx = effect;
        if (fx && call.effect == fx->getAeffect() && fx->lockedByThisThread())
            ADD_FAILURE() << "host opcode " << call.opcode << " called while the effect's lock is held";
    });
}
