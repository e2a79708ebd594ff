// What a host and the editor see of an effect, and what it plays, as values to compare between two
// instances: every host read-back (getParameter), display text and working value
// (getParameterInternal) of the 216 parameters, and the engine's read-backs the editor's displays are
// made of (the synced LFO rate, the bar span and count, the tempo in use, per tap the delay in
// milliseconds, note units and fraction of the line and the width's side coefficient, the line
// length); and the sound of an impulse from silent lines.
//
// Test code only; it allocates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class VEK417;

namespace effecttest {

struct EffectView {
    std::vector<float> readBacks;
    std::vector<std::string> texts;
    std::vector<float> shown;
    std::vector<float> engine;  // engineReadBacks(), in order
};

// The private indices of the engine's read-backs a view holds.
const std::vector<int32_t>& engineReadBacks();

// Read on the calling thread (a host's or the GUI thread).
EffectView viewOf(VEK417& effect);

// One value that differs between two views, bit for bit.
struct ViewDifference {
    enum class Kind { kReadBack, kText, kShown, kEngineReadBack };
    Kind kind;
    int32_t index;
    std::string text;  // "the host reads back X = a where <other> reads b"
};
std::vector<ViewDifference> differences(const EffectView& seen, const EffectView& other, const std::string& otherName);

// From silent lines (a suspend and a resume, as a host stopping and starting its transport), an
// impulse and `seconds` after it in blocks of blockSize, left and right per frame. Blocks run
// through runAudio (the caller's audio thread, or at once).
std::vector<float> renderImpulse(VEK417& effect, float rate, int32_t blockSize, double seconds,
                                 const std::function<void(const std::function<void()>&)>& runAudio);

// Where two renders first differ, in words; empty when they are equal bit for bit.
std::string soundDifference(const std::vector<float>& heard, const std::vector<float>& expected, float rate);

bool sameBits(float a, float b);

}  // namespace effecttest
