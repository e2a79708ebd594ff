// The four reverb networks, one sample each: straight-line code over the lines of the running
// network, its coefficients and its filter states. Lines are read at their delay behind the
// shared write index and written at it; every index wraps with the mask.
//
// Header only, inlined into runReverbSample (reverb_stage.h) on the audio thread. noexcept,
// allocation-free; needs every line present and the network placed.
#pragma once

#include "effect/dsp/force_inline.h"
#include "effect/dsp/reverb_state.h"

namespace tapestrine::dsp::reverb {

struct Sample {
    float left;
    float right;
};

class LineAccess {
public:
    explicit LineAccess(ReverbState& s) noexcept : lines_(s.lines), delay_(s.delay), mask_(s.mask), w_(s.writeIndex) {}

    // Line k at its own read position.
    float read(int k) const noexcept { return lines_[k][(w_ - delay_[k]) & mask_]; }
    // Line k at the read position of line via.
    float readAt(int k, int via) const noexcept { return lines_[k][(w_ - delay_[via]) & mask_]; }
    void write(int k, float v) const noexcept { lines_[k][w_] = v; }
    // Adds v to line k, back steps behind the write index.
    void addBehind(int k, int32_t back, float v) const noexcept { lines_[k][(w_ - back) & mask_] += v; }

private:
    float* const* lines_;
    const int32_t* delay_;
    int32_t mask_;
    int32_t w_;
};

// y = b0 x + b2 x[n-2] - a1 y[n-1] - a2 y[n-2] + offset, with b2 = -b0.
inline float bandPass(BandPassState& f, const ReverbCoefficients& c, float x, float offset) noexcept {
    const float y = c.bandB0 * x + -c.bandB0 * f.x2 - c.bandA1 * f.y1 - c.bandA2 * f.y2 + offset;
    f.x2 = f.x1;
    f.x1 = x;
    f.y2 = f.y1;
    f.y1 = y;
    return y;
}

constexpr float kHalfRoot2 = 0.7071f;

// Three pairs of A lines, each pair cross-coupled through damped, diffused feedback; two allpass
// chains on C lines give the channels.
TAPESTRINE_FORCE_INLINE Sample legacySpring(ReverbState& s, float x, float offset) noexcept {
    const LineAccess l(s);
    const ReverbCoefficients& c = s.coefficients;
    const float g = c.decay, h = c.diffusion, k = c.damping;
    float* d = s.dampState;
    d[0] += (l.read(kLineA1) - d[0]) * k;
    d[2] += (l.read(kLineA3) - d[2]) * k;
    d[4] += (l.read(kLineA5) - d[4]) * k;
    d[1] = l.read(kLineA2);
    d[3] = l.read(kLineA4);
    d[5] = l.read(kLineA6);

    float u[6];
    for (int j = 0; j < 6; ++j) {
        u[j] = l.read(kLineB1 + j) - kHalfRoot2 * d[j];
        l.write(kLineB1 + j, kHalfRoot2 * u[j] + d[j]);
    }

    const float a2 = u[1] * g + u[0];
    const float a4 = u[3] * g * 0.975f + u[2];
    const float a6 = u[5] * g * 0.95f + u[4];
    l.write(kLineA1, (u[1] * h + u[0]) * g + x);
    l.write(kLineA2, a2);
    l.write(kLineA3, (u[3] * h + u[2]) * g * 0.975f + x);
    l.write(kLineA4, a4);
    l.write(kLineA5, (u[5] * h + u[4]) * g * 0.95f + x);
    l.write(kLineA6, a6);

    const float p = l.readAt(kLineA4, kLineA2) + a2 + a6;
    const float q = l.readAt(kLineA2, kLineA2) + a4 + a6;

    const float z1 = l.read(kLineC1) - kHalfRoot2 * p;
    l.write(kLineC1, kHalfRoot2 * z1 + p);
    const float z3 = l.read(kLineC3) - kHalfRoot2 * z1;
    l.write(kLineC3, kHalfRoot2 * z3 + z1);
    const float z2 = l.read(kLineC2) - kHalfRoot2 * q;
    l.write(kLineC2, kHalfRoot2 * z2 + q);
    const float z4 = l.read(kLineC4) - kHalfRoot2 * z2;
    l.write(kLineC4, kHalfRoot2 * z4 + z2);

    return {0.1625f * bandPass(s.bandLeft, c, z3, offset), 0.1625f * bandPass(s.bandRight, c, z4, offset)};
}

// Four allpass diffusers on C lines, then six damped combs on B lines tapped at the C lines'
// read positions.
TAPESTRINE_FORCE_INLINE Sample legacyPlate(ReverbState& s, float x, float offset) noexcept {
    const LineAccess l(s);
    const ReverbCoefficients& c = s.coefficients;
    const float g = c.decay, k = c.damping, ap = 0.7f * c.diffusion;

    const float z1 = l.read(kLineC1) - ap * x;
    l.write(kLineC1, ap * z1 + x);
    const float z2 = l.read(kLineC2) + ap * z1;
    l.write(kLineC2, z1 - ap * z2);
    const float z3 = l.read(kLineC3) - ap * z2;
    l.write(kLineC3, ap * z3 + z2);
    const float z4 = l.read(kLineC4) + ap * z3;
    l.write(kLineC4, z3 - ap * z4);

    const float t = 0.7f * z4;
    float* d = s.dampState;
    float b[6];
    for (int j = 0; j < 6; j += 2) {
        d[j] += (l.read(kLineB1 + j) - d[j]) * k;
        b[j] = z4 - (g * t + d[j]) * 0.7f * g;
        d[j + 1] += (l.read(kLineB2 + j) - d[j + 1]) * k;
        b[j + 1] = (d[j + 1] - g * t) * 0.7f * g + z4;
    }
    for (int j = 0; j < 6; ++j) l.write(kLineB1 + j, b[j]);

    const float xL = l.readAt(kLineB1, kLineC1) + l.readAt(kLineB4, kLineC3) + b[4];
    const float xR = l.readAt(kLineB3, kLineC4) + l.readAt(kLineB2, kLineC2) + b[5];
    return {0.3f * bandPass(s.bandLeft, c, xL, offset), 0.3f * bandPass(s.bandRight, c, xR, offset)};
}

// Three loops of two A lines, each pass through two damped allpass stages on B lines; the input
// enters every loop once per pass.
TAPESTRINE_FORCE_INLINE Sample refinedSpring(ReverbState& s, float x, float offset) noexcept {
    const LineAccess l(s);
    const ReverbCoefficients& c = s.coefficients;
    float* d = s.dampState;
    float u[6];
    for (int j = 0; j < 6; ++j) {
        const bool odd = j % 2 == 0;  // lines 1, 3, 5
        const float a = l.read(kLineA1 + j);
        d[j] += (a - d[j]) * (odd ? c.springDampingA : c.springDampingB);
        const float damped = a + (d[j] - a) * (odd ? c.springMixOdd : c.springMixEven);
        const float ap = c.springAllpass[j / 2];
        if (odd) {
            u[j] = l.read(kLineB1 + j) - ap * damped;
            l.write(kLineB1 + j, ap * u[j] + damped);
        } else {
            u[j] = l.read(kLineB1 + j) + ap * damped;
            l.write(kLineB1 + j, damped - ap * u[j]);
        }
    }
    l.write(kLineA1, x + u[1]);
    l.write(kLineA2, u[0] * c.springGain1);
    l.write(kLineA3, x + u[3]);
    l.write(kLineA4, u[2] * c.springGain2);
    l.write(kLineA5, x + u[5]);
    l.write(kLineA6, u[4] * c.springGain3);

    const float xL = u[2] + kHalfRoot2 * u[0];
    const float xR = u[4] + kHalfRoot2 * u[0];
    return {bandPass(s.bandLeft, c, xL, offset) * 0.1625f * 1.4142f,
            bandPass(s.bandRight, c, xR, offset) * 0.1625f * 1.4142f};
}

// Eight damped A lines through allpasses on B lines, mixed back by an 8 x 8 Hadamard matrix; the
// input joins every A line a little behind the write index.
TAPESTRINE_FORCE_INLINE Sample refinedPlate(ReverbState& s, float x, float offset) noexcept {
    const LineAccess l(s);
    const ReverbCoefficients& c = s.coefficients;
    constexpr float kAllpass = 0.17071f;
    // The coefficients and the damping states in locals: a store into a line could otherwise be
    // taken for a store into them, and each would be read again after every line written. The
    // loops are written out in full, so each line's branch is decided while compiling.
    const float damping = c.plateDamping;
    const float feedback = c.plateFeedback;
    float d[8];
    for (int j = 0; j < 8; ++j) d[j] = s.dampState[j];
    float f[8];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
        const float a = l.read(kLineA1 + j);
        d[j] += (a - d[j]) * damping;
        const float damped = a + (d[j] - a) * 0.45f;
        float u;
        if (j == 1 || j == 4 || j == 7) {  // lines 2, 5 and 8
            u = l.read(kLineB1 + j) - damped * kAllpass;
            l.write(kLineB1 + j, u * kAllpass + damped);
        } else {
            u = damped * kAllpass + l.read(kLineB1 + j);
            l.write(kLineB1 + j, damped - u * kAllpass);
        }
        f[j] = feedback * u;
    }
    for (int j = 0; j < 8; ++j) s.dampState[j] = d[j];
    const int32_t behind = s.inputOffset + 1;
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) l.addBehind(kLineA1 + j, behind, x);

    const float s0 = f[0] + f[1] + f[2] + f[3];
    const float s1 = f[0] - f[1] + f[2] - f[3];
    const float s2 = f[0] + f[1] - f[2] - f[3];
    const float s3 = f[0] - f[1] - f[2] + f[3];
    l.write(kLineA1, s0 + f[4] + f[5] + f[6] + f[7]);
    l.write(kLineA2, s1 + f[4] - f[5] + f[6] - f[7]);
    l.write(kLineA3, s2 + f[4] + f[5] - f[6] - f[7]);
    l.write(kLineA4, s3 + f[4] - f[5] - f[6] + f[7]);
    l.write(kLineA5, s0 - f[4] - f[5] - f[6] - f[7]);
    l.write(kLineA6, s1 - f[4] + f[5] - f[6] + f[7]);
    l.write(kLineA7, s2 - f[4] - f[5] + f[6] + f[7]);
    l.write(kLineA8, s3 - f[4] + f[5] + f[6] - f[7]);

    const float xL = (d[0] - d[3] + d[5] - d[6]) * 0.5f;
    const float xR = (d[2] - d[1] + d[4] + d[7]) * 0.5f;
    return {0.3f * bandPass(s.bandLeft, c, xL, offset), 0.35f * bandPass(s.bandRight, c, xR, offset)};
}

}  // namespace tapestrine::dsp::reverb
