// The processing smoke run that the Windows plug-ins and the Linux plug-in go through alike: what a
// host does with one instance (open, sample rate, block size, resume, parameters, blocks of an
// impulse, close), a chunk round trip between two instances, and the text form of the output that
// lets the Windows run compare itself sample for sample with the Linux run.
//
// Shared by tests/wine/plugin_process_host.cpp (under Wine) and tests/wine/native_reference.cpp
// (natively); no test framework, no OS calls. Every check returns an empty string when it holds,
// else what went wrong. Runs on the caller's one thread; allocates.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "parameters/parameter_index.h"
#include "platform/vst/aeffect.h"

namespace smoke {

using PluginEntry = AEffect* (*)(audioMasterCallback);

constexpr float kSampleRate = 48000.0f;
constexpr int32_t kBlockSize = 512;
// The taps wait half a second after the delay is set and then fade in for half a second; the
// impulse comes after that, and the run ends after the last echo.
constexpr size_t kImpulseAt = 72000;
constexpr size_t kTap1Delay = 12000;  // DelayT 0.03125 of the 8-second line in Time mode: 250 ms
constexpr size_t kTap2Delay = 18000;  // 0.046875: 375 ms
constexpr size_t kFrames = kImpulseAt + kTap2Delay + 3 * kBlockSize;

struct Setting {
    int32_t index;
    float value;
};
// Tap 1 left of centre and quieter, tap 2 right of centre.
constexpr Setting kSettings[] = {
    {kTimeTempoSync, 0.0f}, {kDelayTimeTap0, 0.03125f},  {kGainTap0, 0.4f}, {kPanTap0, 0.2f},
    {kOnOffTap1, 1.0f},     {kDelayTimeTap1, 0.046875f}, {kPanTap1, 0.8f},
};

struct Output {
    std::vector<float> left;
    std::vector<float> right;
};

inline VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

inline VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

inline AEffect* openEffect(PluginEntry entry) {
    AEffect* effect = entry(hostCallback);
    if (effect == nullptr || effect->magic != kEffectMagic || effect->dispatcher == nullptr) return nullptr;
    dispatch(effect, effOpen);
    return effect;
}

inline void closeEffect(AEffect* effect) {
    if (effect != nullptr) dispatch(effect, effClose);
}

// The whole run through one instance: the output of every block, both channels.
inline std::string render(PluginEntry entry, Output& out) {
    AEffect* effect = openEffect(entry);
    if (effect == nullptr) return "the entry created no effect";
    if (effect->processReplacing == nullptr || effect->setParameter == nullptr) {
        closeEffect(effect);
        return "the effect has no processReplacing or setParameter";
    }
    dispatch(effect, effSetSampleRate, 0, 0, nullptr, kSampleRate);
    dispatch(effect, effSetBlockSize, 0, kBlockSize);
    dispatch(effect, effMainsChanged, 0, 1);
    for (const Setting& s : kSettings) effect->setParameter(effect, s.index, s.value);

    std::vector<float> inLeft(kFrames, 0.0f), inRight(kFrames, 0.0f);
    inLeft[kImpulseAt] = inRight[kImpulseAt] = 1.0f;
    out.left.assign(kFrames, 0.0f);
    out.right.assign(kFrames, 0.0f);
    for (size_t at = 0; at < kFrames; at += kBlockSize) {
        const auto frames = static_cast<VstInt32>(std::min<size_t>(kBlockSize, kFrames - at));
        float* inputs[2] = {&inLeft[at], &inRight[at]};
        float* outputs[2] = {&out.left[at], &out.right[at]};
        effect->processReplacing(effect, inputs, outputs, frames);
    }
    dispatch(effect, effMainsChanged, 0, 0);
    closeEffect(effect);
    return std::string();
}

inline size_t loudestFrame(const std::vector<float>& channel, size_t from, size_t to) {
    size_t at = from;
    for (size_t i = from; i < to && i < channel.size(); ++i)
        if (std::fabs(channel[i]) > std::fabs(channel[at])) at = i;
    return at;
}

// The dry impulse, then each tap's echo on its own frame, louder on the side it is panned to.
inline std::string checkEchoes(const Output& out) {
    struct Expected {
        size_t at;
        int louder;  // -1 left, 0 equal, +1 right
        const char* what;
    };
    const Expected expected[] = {
        {kImpulseAt, 0, "dry impulse"},
        {kImpulseAt + kTap1Delay, -1, "tap 1 echo"},
        {kImpulseAt + kTap2Delay, +1, "tap 2 echo"},
    };
    for (const Expected& e : expected) {
        const size_t left = loudestFrame(out.left, e.at - kBlockSize, e.at + kBlockSize);
        const size_t right = loudestFrame(out.right, e.at - kBlockSize, e.at + kBlockSize);
        const float l = std::fabs(out.left[e.at]), r = std::fabs(out.right[e.at]);
        if (left != e.at || right != e.at)
            return std::string(e.what) + " at frames " + std::to_string(left) + "/" + std::to_string(right) +
                   ", expected " + std::to_string(e.at);
        if (l < 0.05f && r < 0.05f) return std::string(e.what) + " is missing";
        if ((e.louder < 0 && !(l > r)) || (e.louder > 0 && !(r > l)) || (e.louder == 0 && l != r))
            return std::string(e.what) + " is on the wrong side";
    }
    return std::string();
}

// Bank chunk of one instance with a changed gain, restored into a fresh instance: the value comes
// back and the fresh instance then gives the same bytes. `bytes` receives the chunk.
inline std::string chunkRoundTrip(PluginEntry entry, std::vector<uint8_t>& bytes) {
    AEffect* first = openEffect(entry);
    if (first == nullptr) return "the entry created no effect";
    first->setParameter(first, kGainTap3, 0.7f);
    void* data = nullptr;
    const VstIntPtr size = dispatch(first, effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr) {
        closeEffect(first);
        return "getChunk gave no bank";
    }
    bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    closeEffect(first);

    AEffect* second = openEffect(entry);
    if (second == nullptr) return "the entry created no second effect";
    std::string problem;
    std::vector<uint8_t> copy = bytes;  // the host's own buffer, as a host would pass it
    if (dispatch(second, effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data()) != 0) {
        problem = "setChunk refused the bank";
    } else if (second->getParameter(second, kGainTap3) != 0.7f) {
        problem = "the restored gain is not the saved one";
    } else {
        void* again = nullptr;
        const VstIntPtr againSize = dispatch(second, effGetChunk, 0, 0, &again);
        if (againSize != size || again == nullptr || std::memcmp(again, bytes.data(), bytes.size()) != 0)
            problem = "the restored instance gives a different chunk";
    }
    closeEffect(second);
    return problem;
}

// FNV-1a over the chunk: the Linux and Windows builds must write the same bytes.
inline uint32_t checksum(const std::vector<uint8_t>& bytes) {
    uint32_t hash = 2166136261u;
    for (uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
    return hash;
}

inline uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// "frames N", "chunk SIZE HASH", then one line per frame where either channel is not exactly zero:
// frame, left and right as the hexadecimal bit patterns of the floats.
inline std::string referenceText(const Output& out, const std::vector<uint8_t>& chunk) {
    std::string text;
    char line[96];
    std::snprintf(line, sizeof line, "frames %zu\nchunk %zu %08x\n", out.left.size(), chunk.size(),
                  static_cast<unsigned>(checksum(chunk)));
    text += line;
    for (size_t i = 0; i < out.left.size(); ++i) {
        if (bitsOf(out.left[i]) == 0 && bitsOf(out.right[i]) == 0) continue;
        std::snprintf(line, sizeof line, "%zu %08x %08x\n", i, static_cast<unsigned>(bitsOf(out.left[i])),
                      static_cast<unsigned>(bitsOf(out.right[i])));
        text += line;
    }
    return text;
}

// Compares this run with the reference text of another build: the first differing line, if any.
inline std::string compareWithReference(const std::string& reference, const Output& out,
                                        const std::vector<uint8_t>& chunk) {
    if (reference.empty()) return "no reference";
    const std::string mine = referenceText(out, chunk);
    size_t a = 0, b = 0;
    for (int lineNumber = 1;; ++lineNumber) {
        const size_t endA = reference.find('\n', a), endB = mine.find('\n', b);
        const std::string lineA = reference.substr(a, endA == std::string::npos ? std::string::npos : endA - a);
        const std::string lineB = mine.substr(b, endB == std::string::npos ? std::string::npos : endB - b);
        if (lineA != lineB)
            return "line " + std::to_string(lineNumber) + ": reference '" + lineA + "', this build '" + lineB + "'";
        if (endA == std::string::npos || endB == std::string::npos) return std::string();
        a = endA + 1;
        b = endB + 1;
    }
}

}  // namespace smoke
