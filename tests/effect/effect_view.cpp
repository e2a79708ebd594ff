// Views of an effect and their comparison (see effect_view.h).
#include "tests/effect/effect_view.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "effect/vek417.h"
#include "parameters/parameter_index.h"

namespace effecttest {
namespace {

// Passes opt as 0.0f, so only opcodes that ignore the float argument should go through this
// helper.
VstIntPtr dispatch(VEK417& effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr) {
    AEffect* e = effect.getAeffect();
    return e->dispatcher(e, opcode, index, value, ptr, 0.0f);
}

}  // namespace

// Compares bit patterns rather than values: a NaN matches a NaN with the same bits, while 0.0f and
// -0.0f count as different.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

const std::vector<int32_t>& engineReadBacks() {
    // Built once on first call. The range from kFreqModProcess to kSideTap0 + 7 is inclusive, and
    // kBufferSize is appended last; EffectView::engine follows this order.
    static const std::vector<int32_t> indices = [] {
        std::vector<int32_t> all;
        for (int32_t k = kFreqModProcess; k <= kSideTap0 + 7; ++k) all.push_back(k);
        all.push_back(kBufferSize);
        return all;
    }();
    return indices;
}

EffectView viewOf(VEK417& effect) {
    EffectView view;
    AEffect* e = effect.getAeffect();
    for (VstInt32 k = 0; k < kNumParams; ++k) {
        view.readBacks.push_back(e->getParameter(e, k));
        // Zeroed so that a display that writes nothing is read as an empty string.
        char text[64] = {};
        dispatch(effect, effGetParamDisplay, k, 0, text);
        view.texts.emplace_back(text);
        view.shown.push_back(effect.getParameterInternal(k));
    }
    for (int32_t k : engineReadBacks()) view.engine.push_back(effect.getParameterInternal(k));
    return view;
}

// Both views must come from viewOf, so each holds kNumParams host entries and one engine entry per
// engineReadBacks() index; the loops index them without checking sizes.
std::vector<ViewDifference> differences(const EffectView& seen, const EffectView& other, const std::string& otherName) {
    std::vector<ViewDifference> found;
    // Builds one sentence per mismatch, naming the parameter and giving this view's value first
    // and otherName's second.
    auto note = [&](ViewDifference::Kind kind, int32_t index, const std::string& what, auto mine, auto theirs) {
        std::ostringstream text;
        text << what << " " << parameterIndexName(index) << " is " << mine << " where " << otherName << " has "
             << theirs;
        found.push_back({kind, index, text.str()});
    };
    for (VstInt32 k = 0; k < kNumParams; ++k) {
        const size_t i = size_t(k);
        if (!sameBits(seen.readBacks[i], other.readBacks[i]))
            note(ViewDifference::Kind::kReadBack, k, "the host's read-back of", seen.readBacks[i], other.readBacks[i]);
        if (seen.texts[i] != other.texts[i])
            note(ViewDifference::Kind::kText, k, "the text of", "\"" + seen.texts[i] + "\"",
                 "\"" + other.texts[i] + "\"");
        if (!sameBits(seen.shown[i], other.shown[i]))
            note(ViewDifference::Kind::kShown, k, "the working value of", seen.shown[i], other.shown[i]);
    }
    const std::vector<int32_t>& indices = engineReadBacks();
    for (size_t i = 0; i < indices.size(); ++i) {
        if (!sameBits(seen.engine[i], other.engine[i]))
            note(ViewDifference::Kind::kEngineReadBack, indices[i], "the read-back", seen.engine[i], other.engine[i]);
    }
    return found;
}

std::vector<float> renderImpulse(VEK417& effect, float rate, int32_t blockSize, double seconds,
                                 const std::function<void(const std::function<void()>&)>& runAudio) {
    // A suspend followed by a resume, so the render starts from silent lines.
    dispatch(effect, effMainsChanged, 0, 0, nullptr);
    dispatch(effect, effMainsChanged, 0, 1, nullptr);
    // Truncated. For example, 0.5 s at 44100 gives 22050 frames, and blocks of 64 then run 345
    // times, producing 22080 frames: the output is rounded up to whole blocks.
    const auto frames = size_t(seconds * rate);
    std::vector<float> sound;
    sound.reserve(2 * frames + 2 * size_t(blockSize));
    // sound is captured by reference, so runAudio must have run this before it returns.
    runAudio([&] {
        AEffect* e = effect.getAeffect();
        std::vector<float> l(size_t(blockSize), 0.0f), r(size_t(blockSize), 0.0f);
        float* io[2] = {l.data(), r.data()};
        for (size_t done = 0; done < frames; done += size_t(blockSize)) {
            // Processing is in place, so both buffers are cleared each block; the only input is
            // the 1.0 in the first frame.
            std::fill(l.begin(), l.end(), 0.0f);
            std::fill(r.begin(), r.end(), 0.0f);
            if (done == 0) l[0] = r[0] = 1.0f;
            e->processReplacing(e, io, io, blockSize);
            for (size_t i = 0; i < size_t(blockSize); ++i) {
                sound.push_back(l[i]);
                sound.push_back(r[i]);
            }
        }
    });
    return sound;
}

std::string soundDifference(const std::vector<float>& heard, const std::vector<float>& expected, float rate) {
    const size_t n = std::min(heard.size(), expected.size());
    for (size_t i = 0; i < n; ++i) {
        if (sameBits(heard[i], expected[i])) continue;
        std::ostringstream text;
        // Samples are interleaved, so i / 2 is the frame and an odd i is the right channel. For
        // example, i = 89 at 44100 Hz is frame 44, right, at about 0.998 ms.
        text << "the sound differs from " << 1000.0 * double(i / 2) / rate << " ms (frame " << i / 2 << ", "
             << (i % 2 ? "right" : "left") << " " << heard[i] << " against " << expected[i] << ")";
        return text.str();
    }
    // Reached only when the common prefix matches, so a length mismatch is reported only in that
    // case.
    return heard.size() == expected.size() ? "" : "the renders differ in length";
}

}  // namespace effecttest
