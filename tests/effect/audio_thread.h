// AudioThread: a host's audio thread for the threaded tests. It calls processReplacing on an
// effect, block after block, until it is stopped, and counts the blocks it has finished, so a
// test can act as the host's other thread meanwhile and wait for blocks to pass.
//
// Test code only; it allocates its buffers before it starts.
#pragma once

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/vst/aeffect.h"

class AudioThread {
public:
    explicit AudioThread(AEffect* effect, VstInt32 blockSize = 128)
        : effect_(effect),
          inL_(size_t(blockSize)),
          inR_(size_t(blockSize)),
          outL_(size_t(blockSize)),
          outR_(size_t(blockSize)),
          blockSize_(blockSize) {
        for (size_t i = 0; i < inL_.size(); ++i) {
            inL_[i] = 0.25f * std::sin(0.05f * float(i));
            inR_[i] = -inL_[i];
        }
        thread_ = std::thread([this] { run(); });
    }
    ~AudioThread() { stop(); }
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    void stop() {
        running_.store(false);
        if (thread_.joinable()) thread_.join();
    }

    uint64_t blocks() const { return blocks_.load(); }

    // Waits until `count` more blocks have ended (each of them started after this call).
    void waitBlocks(uint64_t count) const {
        const uint64_t target = blocks_.load() + count + 1;
        while (blocks_.load() < target) std::this_thread::yield();
    }

    // Every output sample of every block so far was finite.
    bool outputFinite() const { return finite_.load(); }

private:
    void run() {
        float* inputs[2] = {inL_.data(), inR_.data()};
        float* outputs[2] = {outL_.data(), outR_.data()};
        while (running_.load()) {
            effect_->processReplacing(effect_, inputs, outputs, blockSize_);
            for (size_t i = 0; i < outL_.size(); ++i)
                if (!std::isfinite(outL_[i]) || !std::isfinite(outR_[i])) finite_.store(false);
            blocks_.fetch_add(1);
            // A host's audio thread waits for the device between blocks; this one lets the threads it
            // shares a core with on, and plays on at once where none is waiting.
            std::this_thread::yield();
        }
    }

    AEffect* effect_;
    std::vector<float> inL_, inR_, outL_, outR_;
    VstInt32 blockSize_;
    std::atomic<bool> running_{true};
    std::atomic<uint64_t> blocks_{0};
    std::atomic<bool> finite_{true};
    std::thread thread_;
};
