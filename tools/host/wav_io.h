// Stereo audio files for the offline host: read any format libsndfile knows, write 32-bit float WAV,
// and make the test signals the host can generate itself.
//
// Callers: tapestrine-render, tests and benchmarks, on their own thread. Everything here allocates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tapestrine::host {

// Two channels of equal length.
struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
    double sampleRate = 0.0;
    size_t frames() const { return left.size(); }
};

// Reads path. Mono files are duplicated to both channels; files with more than two channels keep
// the first two. False with the reason in error when the file cannot be read or has no channels.
bool readAudioFile(const std::string& path, StereoBuffer& out, std::string& error);

// Writes a two-channel 32-bit float WAV at the buffer's sample rate, replacing the file at path only
// once the whole file is written: on failure the old file stays as it was.
bool writeFloatWav(const std::string& path, const StereoBuffer& audio, std::string& error);

// A buffer of length frames, silent except for amplitude at frame `at` on both channels
// (nothing when `at` lies outside the buffer).
StereoBuffer makeImpulse(size_t frames, size_t at, float amplitude, double sampleRate);

}  // namespace tapestrine::host
