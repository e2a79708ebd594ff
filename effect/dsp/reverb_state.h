// The reverb stage's state: twenty power-of-two lines shared by the four networks, where the
// running network reads them, its coefficients, its damping and band-pass filter states, the
// progress of the clearing that follows a set-up, the requests other threads leave for it, and
// the two switches that route the block's signal through it.
//
// Ownership and threads: one per engine (EngineState::reverb). The lines are allocated, released
// and cleared on the host thread while no block runs (reverb_lines.h). Everything below "audio
// thread" is read and written by the audio thread only (reverb_stage.h); other threads reach the
// stage through the atomic requests, which the audio thread takes over at the start of a block,
// and through the switches, which the parameter rules write and every processed sample reads.
// Constructing it allocates nothing.
#pragma once

#include <atomic>
#include <cstdint>

namespace tapestrine::dsp {

// Lines A1-A8 (0-7), B1-B8 (8-15), C1-C4 (16-19). The A lines share one write index with the B
// and C lines; a line's delay is the distance from that index back to where the line is read.
enum ReverbLine : int {
    kLineA1 = 0,
    kLineA2,
    kLineA3,
    kLineA4,
    kLineA5,
    kLineA6,
    kLineA7,
    kLineA8,
    kLineB1,
    kLineB2,
    kLineB3,
    kLineB4,
    kLineB5,
    kLineB6,
    kLineB7,
    kLineB8,
    kLineC1,
    kLineC2,
    kLineC3,
    kLineC4,
    kReverbLineCount,
};

// The four networks, numbered as TypeRev + 2 x VarRev.
enum ReverbAlgorithm : int32_t {
    kLegacySpring = 0,
    kLegacyPlate = 1,
    kRefinedSpring = 2,
    kRefinedPlate = 3,
    kReverbAlgorithmCount = 4,
};

struct ReverbCoefficients {
    // Output band-pass of both channels: b2 = -b0, b1 = 0.
    float bandB0 = 0.0f;
    float bandA1 = 0.0f;
    float bandA2 = 0.0f;
    float plateInputGain = 0.0f;
    // Legacy networks.
    float decay = 0.0f;
    float diffusion = 0.0f;
    float damping = 0.0f;
    // Refined networks: the damping shape and what follows from it.
    float dampShape = 0.0f;
    float springDampingA = 0.0f;  // lowpass of the odd A lines
    float springDampingB = 0.0f;  // lowpass of the even A lines
    float springGain1 = 0.0f;
    float springGain2 = 0.0f;
    float springGain3 = 0.0f;
    float springMixOdd = 0.0f;  // share of the damped signal, odd and even lines
    float springMixEven = 0.0f;
    float springAllpass[3] = {};  // allpass coefficient of lines 1-2, 3-4, 5-6
    float plateDamping = 0.0f;
    float plateFeedback = 0.0f;
};

// Last two inputs and outputs of one channel's band-pass.
struct BandPassState {
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
};

struct ReverbState {
    ReverbState() = default;
    // Releases any line still allocated (reverb_lines.cpp).
    ~ReverbState();
    ReverbState(const ReverbState&) = delete;
    ReverbState& operator=(const ReverbState&) = delete;

    // ---- Memory: sized for a rate on the host thread while no block runs ----
    float* lines[kReverbLineCount] = {};  // mask + 1 floats each
    int32_t mask = 0x7fff;
    float rate = 44100.0f;
    bool placed = false;       // false after an allocation: the next block places the lines for the rate
    bool linesSilent = false;  // every sample is 0 (allocated or cleared since the network last ran)

    // ---- Audio thread: the running network ----
    int32_t algorithm = kLegacySpring;
    int32_t writeIndex = 0;
    int32_t delay[kReverbLineCount] = {};  // samples behind the write index; 0 for a line not in use
    int32_t inputOffset = 0;               // refined plate: where the input joins the A lines
    float damping = 0.0f;                  // the DampRev value the coefficients were computed for
    ReverbCoefficients coefficients;
    float dampState[8] = {};
    BandPassState bandLeft;
    BandPassState bandRight;

    // ---- Audio thread: clearing after a set-up. The network runs once every span is clean ----
    int32_t clearSpan[kReverbLineCount] = {};  // samples behind the write index that a line reads before writing
    int32_t clearLine = kReverbLineCount;      // next line to clear; kReverbLineCount when done
    int32_t clearedInLine = 0;
    bool running = false;
    uint32_t setupsTaken = 0;

    // ---- Requests from any thread, taken over at the next block start ----
    std::atomic<int32_t> requestedAlgorithm{kLegacySpring};
    std::atomic<float> requestedDamping{0.0f};
    std::atomic<uint32_t> setupRequests{0};
};

}  // namespace tapestrine::dsp
