// Audio file reading and writing through libsndfile. See wav_io.h.
#include "tools/host/wav_io.h"

#include <sndfile.h>

#include <cstdio>
#include <memory>

#include "tools/host/input_file.h"
#include "tools/host/replacing_save.h"

namespace tapestrine::host {
namespace {

// Lets the unique_ptr call sf_close on every return path once the file is open.
struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// Files longer than this (about 6 hours at 48 kHz) are refused rather than read into memory.
constexpr sf_count_t kMaxFrames = sf_count_t{1} << 30;
// Frames per read call; the interleaved buffer holds this many frames of every channel, e.g. 65536
// × 6 floats for a six-channel file.
constexpr sf_count_t kReadChunkFrames = 65536;

}  // namespace

bool readAudioFile(const std::string& path, StereoBuffer& out, std::string& error) {
    std::string reason;
    // InputFile keeps the descriptor; SF_FALSE below tells libsndfile not to close it in sf_close.
    const InputFile input(path, reason);
    if (!input.ok()) {
        error = "cannot read '" + path + "': " + reason;
        return false;
    }
    SF_INFO info{};
    SndfilePtr file(sf_open_fd(input.descriptor(), SFM_READ, &info, SF_FALSE));
    if (!file) {
        // With a null handle, sf_strerror reports the error of the last failed open.
        error = "cannot read '" + path + "': " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        error = "'" + path + "' has no channels or no sample rate";
        return false;
    }
    // Checked before reserve, so at most 2^30 floats per channel are reserved.
    if (info.frames < 0 || info.frames > kMaxFrames) {
        error = "'" + path + "' is too long";
        return false;
    }
    const auto channels = static_cast<size_t>(info.channels);
    out.sampleRate = info.samplerate;
    out.left.clear();
    out.right.clear();
    out.left.reserve(static_cast<size_t>(info.frames));
    out.right.reserve(static_cast<size_t>(info.frames));

    std::vector<float> interleaved(static_cast<size_t>(kReadChunkFrames) * channels);
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), interleaved.data(), kReadChunkFrames);
        // Reading goes on until a call returns no frames.
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got; ++f) {
            const float* frame = interleaved.data() + static_cast<size_t>(f) * channels;
            out.left.push_back(frame[0]);
            // Only the first two channels are kept; a mono frame is copied to both sides.
            out.right.push_back(channels > 1 ? frame[1] : frame[0]);
        }
    }
    return true;
}

bool writeFloatWav(const std::string& path, const StereoBuffer& audio, std::string& error) {
    // Checked first because frames() counts only the left channel.
    if (audio.left.size() != audio.right.size()) {
        error = "internal: channels of unequal length";
        return false;
    }
    // Interleaved as L0 R0 L1 R1 ..., the frame layout libsndfile expects for two channels.
    std::vector<float> interleaved(audio.frames() * 2);
    for (size_t i = 0; i < audio.frames(); ++i) {
        interleaved[2 * i] = audio.left[i];
        interleaved[2 * i + 1] = audio.right[i];
    }
    std::string sndfileError;
    // libsndfile writes through the temporary file's descriptor and leaves closing it to the save.
    const auto write = [&](std::FILE* stream) {
        SF_INFO info{};
        info.channels = 2;
        // The rate is truncated to an integer, e.g. 44100.7 becomes 44100.
        info.samplerate = static_cast<int>(audio.sampleRate);
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open_fd(fileno(stream), SFM_WRITE, &info, SF_FALSE);
        if (!file) {
            sndfileError = sf_strerror(nullptr);
            return false;
        }
        const auto frames = static_cast<sf_count_t>(audio.frames());
        bool written = sf_writef_float(file, interleaved.data(), frames) == frames;
        // The header's lengths are written last; closing would not report a failure of that write.
        if (written) sf_command(file, SFC_UPDATE_HEADER_NOW, nullptr, 0);
        written = written && sf_error(file) == SF_ERR_NO_ERROR;
        if (!written) sndfileError = sf_strerror(file);
        // sf_close runs even after a failed write; the lambda answers true only when both writing
        // and closing worked.
        return sf_close(file) == 0 && written;
    };
    std::string reason;
    if (!saveReplacing(path, write, reason)) {
        // libsndfile's own message, when there is one, takes precedence over the save's reason.
        error = "cannot write '" + path + "': " + (sndfileError.empty() ? reason : sndfileError);
        return false;
    }
    return true;
}

StereoBuffer makeImpulse(size_t frames, size_t at, float amplitude, double sampleRate) {
    StereoBuffer buffer;
    buffer.sampleRate = sampleRate;
    buffer.left.assign(frames, 0.0f);
    buffer.right.assign(frames, 0.0f);
    // An `at` at or past frames leaves the buffer silent.
    if (at < frames) {
        buffer.left[at] = amplitude;
        buffer.right[at] = amplitude;
    }
    return buffer;
}

}  // namespace tapestrine::host
