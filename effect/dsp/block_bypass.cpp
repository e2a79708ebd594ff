// The bypassed block (see block_bypass.h).
#include "effect/dsp/block_bypass.h"

#include "effect/dsp/delay_lines.h"
#include "effect/dsp/level_stage.h"

namespace tapestrine::dsp {

void processBypassedSamples(EngineState& s, const BlockIo& io) noexcept {
    // The ring's length in frames, the bound that nextFrame is given for the write position.
    const int32_t frames = ringFrames(s.bufferLength);
    DelayLineFrame* lines[kDelayLineCount];
    for (int k = 0; k < kDelayLineCount; ++k) lines[k] = s.delayBuffers[k];
    // The write position is worked on locally and stored back once after the loop, so it moves by
    // io.frames frames in all.
    int32_t wp = s.writePosition;
    for (int32_t i = 0; i < io.frames; ++i) {
        const float left = io.inLeft[i];
        const float right = io.inRight[i];
        io.outLeft[i] = left;
        io.outRight[i] = right;
        // Each line's frame is cleared before the position moves on, so the bypassed stretch holds
        // zeros rather than older audio.
        clearFramesAt(lines, wp);
        wp = nextFrame(wp, frames);
        // The output is the input: both meter pairs take it.
        max(abs(Vec4::lanes(left, right, left, right)), Vec4::load(s.peakMeters.data())).store(s.peakMeters.data());
    }
    s.writePosition = wp;
}

}  // namespace tapestrine::dsp
