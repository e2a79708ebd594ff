// The steps of a seeded sequence, as the seed draws them (see sound_sequence.h).
#include "tests/effect/sound_sequence.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <sstream>

#include "parameters/parameter_index.h"
#include "preset/preset_types.h"

namespace soundtest {

// Maps MIDI controller numbers to the parameters they drive. next() draws from it for MIDI steps,
// and describe() searches it by controller number to name the parameter, so each controller
// appears only once.
const LearnedController kLearnedControllers[] = {
    {20, kCurrentTempo}, {21, kZoomDelay}, {22, kTimeTempoSync},     {23, kCurrentNote}, {24, kDelayTimeTap0},
    {25, kDelayTimeTap0 + 5}, {26, kNumMod}, {27, kSyncMod}, {28, kGainTap0 + 5}, {29, kDenomMod},
};
// Taken with std::size, so adding an entry widens the range next() draws from, between(0, count -
// 1).
const int kLearnedControllerCount = int(std::size(kLearnedControllers));

namespace {

// The parameters whose rules derive others: the timing group, the delays and the LFO's tempo lock.
const int32_t kTimingParameters[] = {kTimeTempoSync, kCurrentTempo,      kCurrentNote,       kZoomDelay,
                                     kSyncMod,       kNumMod,            kDenomMod,          kFreqMod,
                                     kSynchroMod,    kDelayTimeTap0,     kDelayTimeTap0 + 1, kDelayTimeTap0 + 5,
                                     kDelayTimeTap0 + 7};

// Draws one Sequence. suspended and paused follow the host's state as steps are drawn, so later
// draws fit it. program is the last program chosen, which the next load may step from.
class Generator {
public:
    // The seed sequence mixes the seed with the rate's whole part (44100.0f gives 44100). The same
    // seed gives different sequences at different rates, and the same seed and rate repeat the
    // same sequence.
    Generator(uint32_t seed, float rate) {
        std::seed_seq seeds{seed, uint32_t(rate)};
        random.seed(seeds);
        sequence.rate = rate;
    }

    // The order of the draws (block size, tempo, resume, program, length, then steps) decides
    // every value a seed yields. Moving one changes all that follow. hostBpm is 0 one time in
    // five, otherwise between(600, 1800) / 10, 60.0 to 180.0 BPM in steps of 0.1. Steps are
    // appended to the member, so make runs once per Generator, as sequenceOf does.
    Sequence make() {
        const int32_t blockSizes[] = {32, 64, 256, 512, 1024, 4096};
        sequence.blockSize = blockSizes[between(0, int(std::size(blockSizes)) - 1)];
        sequence.hostBpm = chance(0.2f) ? 0.0 : double(between(600, 1800)) / 10.0;
        sequence.resumed = chance(0.9f);
        program = between(0, tapestrine::kNumPresets - 1);
        const int length = between(4, 16);
        for (int i = 0; i < length; ++i) sequence.steps.push_back(next());
        return sequence;
    }

private:
    // Both ends are included: between(4, 16) can give 4 or 16.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    float unit() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); }
    // unit() lies in [0, 1), so this is true with probability p: chance(0.0f) never, chance(1.0f)
    // always.
    bool chance(float p) { return unit() < p; }
    template <size_t N>
    int32_t oneOf(const int32_t (&choices)[N]) {
        return choices[size_t(between(0, int(N) - 1))];
    }

    // discrete_distribution picks kind i with probability weights[i] / sum. While suspended, a
    // second suspend, blocks, pauses and MIDI are excluded and resume weighs 30, so the host
    // resumes before anything plays.
    Step next() {
        // In StepKind's order.
        int weights[] = {30, 8, 8, 6, 14, 4, 0, 3, 5, 4};
        if (suspended) {
            weights[int(StepKind::kSuspend)] = 0;
            weights[int(StepKind::kResume)] = 30;
            weights[int(StepKind::kBlocks)] = 0;
            weights[int(StepKind::kPause)] = 0;
            weights[int(StepKind::kMidi)] = 0;  // a host sends no events while suspended
        }
        std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
        Step s;
        s.kind = static_cast<StepKind>(pick(random));
        switch (s.kind) {
            case StepKind::kSets:
                // One set 55% of the time, else two to four made before one block.
                for (int i = chance(0.55f) ? 1 : between(2, 4); i > 0; --i) s.sets.push_back(set());
                // During a pause, sets on the audio thread are its own, come late: its blocks follow.
                s.audioThread = !suspended && chance(paused ? 0.25f : 0.4f);
                // A set made on the audio thread means blocks are running again, so the pause is
                // over.
                if (s.audioThread) paused = false;
                break;
            case StepKind::kMidi:
                for (int i = between(1, 4); i > 0; --i) {
                    const LearnedController& c = kLearnedControllers[between(0, kLearnedControllerCount - 1)];
                    s.sets.push_back({c.controller, float(between(0, 127))});
                }
                // The events come with the next block: the host plays on.
                paused = false;
                break;
            case StepKind::kProgramLoad: {
                const ProgramLoad loads[] = {ProgramLoad::kBankChunk, ProgramLoad::kProgramChunk,
                                             ProgramLoad::kChosenProgram, ProgramLoad::kBankFile,
                                             ProgramLoad::kPresetFile};
                s.load = loads[between(0, int(std::size(loads)) - 1)];
                // Half the time the program steps to a neighbour, up 70% and down 30%, clamped to
                // the bank: at the last program an upward step stays put. Otherwise any program is
                // drawn.
                program = chance(0.5f) ? std::clamp(program + (chance(0.7f) ? 1 : -1), 0, tapestrine::kNumPresets - 1)
                                       : between(0, tapestrine::kNumPresets - 1);
                s.index = program;
                break;
            }
            case StepKind::kHostTempo:
                // Each chance draws anew. No tempo is 15%, an extreme 20 or 330 BPM is 0.85 × 0.05
                // ≈ 4%, and otherwise 40.0 to 240.0 BPM.
                s.value = chance(0.15f)   ? 0.0f
                          : chance(0.05f) ? float(chance(0.5f) ? 20 : 330)
                                          : float(between(400, 2400)) / 10.0f;
                break;
            case StepKind::kBlocks:
                s.count = between(1, 12);
                paused = false;
                break;
            case StepKind::kSuspend:
                suspended = true;
                break;
            case StepKind::kResume:
                suspended = false;
                paused = false;
                break;
            case StepKind::kRate:
                s.value = effecttest::kSupportedRates[between(0, int(std::size(effecttest::kSupportedRates)) - 1)];
                break;
            case StepKind::kPause:
                // Mostly longer than any stall limit, sometimes within the limits of long blocks or
                // of every block size (a later step may lengthen it); then the host reads one text
                // (or none).
                s.count = chance(0.6f) ? 1100 : (chance(0.5f) ? 250 : 30);
                // -1 means the host reads no text, as describe() checks. The split is 30% none,
                // 0.7 × 0.6 = 42% a timing parameter, and 28% any parameter.
                s.index = chance(0.3f) ? -1 : (chance(0.6f) ? oneOf(kTimingParameters) : between(0, kNumParams - 1));
                paused = true;
                break;
            case StepKind::kSave:
                break;
        }
        // No blocks are added while suspended or paused, or after a blocks step. Otherwise 60% of
        // steps get one to three.
        if (!suspended && !paused && s.kind != StepKind::kBlocks && chance(0.6f)) s.blocksAfter = between(1, 3);
        if (s.kind == StepKind::kMidi || s.audioThread) s.blocksAfter = std::max(s.blocksAfter, 1);
        return s;
    }

    // 70% of the sets go to a timing parameter, 15% to a tap's on/off or gain, and 15% to any
    // parameter.
    Set set() {
        Set s;
        const float which = unit();
        if (which < 0.7f) {
            s.index = oneOf(kTimingParameters);
            // A draw of DelayT on tap 1 is spread over all eight taps' delays, so every tap gets
            // timing sets.
            if (s.index == kDelayTimeTap0 + 1) s.index = kDelayTimeTap0 + between(0, 7);
        } else if (which < 0.85f) {
            s.index = chance(0.5f) ? kOnOffTap0 + between(0, 7) : kGainTap0 + between(0, 7);
        } else {
            s.index = between(0, kNumParams - 1);
        }
        s.value = valueFor(s.index);
        return s;
    }

    // Values that rules treat as steps often land exactly on one. TimeMode gets 0, 0.5 or 1,
    // ZoomDel gets k/18 for k from 0 to 18, and switches get 0 or 1. Otherwise the value is
    // uniform in [0, 1).
    float valueFor(int32_t index) {
        if (index == kTimeTempoSync && chance(0.7f)) return float(between(0, 2)) / 2.0f;
        if (index == kZoomDelay && chance(0.6f)) return float(between(0, 18)) / 18.0f;
        if (index == kSyncMod || (index >= kOnOffTap0 && index < kOnOffTap0 + 8)) return chance(0.6f) ? 1.0f : 0.0f;
        return unit();
    }

    std::mt19937 random;
    Sequence sequence;
    int32_t program = 0;
    bool suspended = false;
    bool paused = false;
};

std::string setText(const Set& set) {
    std::ostringstream text;
    text << parameterIndexName(set.index) << " = " << set.value;
    return text.str();
}

}  // namespace

// A new Generator on each call, so the result depends only on seed and rate.
Sequence sequenceOf(uint32_t seed, float rate) {
    return Generator(seed, rate).make();
}

std::string describe(const Step& step) {
    std::ostringstream text;
    switch (step.kind) {
        case StepKind::kSets:
            text << (step.sets.size() > 1 ? "before one block, " : "") << "from the "
                 << (step.audioThread ? "audio thread between blocks" : "host's thread") << ":";
            for (size_t i = 0; i < step.sets.size(); ++i) text << (i ? "," : "") << " " << setText(step.sets[i]);
            break;
        case StepKind::kMidi:
            text << "learned controllers in one event list:";
            for (size_t i = 0; i < step.sets.size(); ++i) {
                // Turns the controller number stored as the set's index back into its parameter,
                // to name it.
                const auto& c = *std::find_if(std::begin(kLearnedControllers), std::end(kLearnedControllers),
                                              [&](const LearnedController& l) { return l.controller == step.sets[i].index; });
                text << (i ? "," : "") << " CC " << step.sets[i].index << " (" << parameterIndexName(c.parameter)
                     << ") = " << step.sets[i].value;
            }
            break;
        case StepKind::kProgramLoad:
            text << "program " << step.index << " by " << nameOf(step.load);
            break;
        case StepKind::kHostTempo:
            // A value of 0 is how the generator draws a host with no tempo.
            if (step.value == 0.0f) {
                text << "the host reports no tempo";
            } else {
                text << "the host reports " << step.value << " BPM";
            }
            break;
        case StepKind::kBlocks:
            text << step.count << " block" << (step.count > 1 ? "s" : "");
            break;
        case StepKind::kSuspend:
            text << "suspend";
            break;
        case StepKind::kResume:
            text << "resume";
            break;
        case StepKind::kRate:
            text << "sample rate " << step.value;
            break;
        case StepKind::kPause:
            text << "the host stops calling process for " << step.count << " ms";
            if (step.index >= 0) text << ", then reads the text of " << parameterIndexName(step.index);
            break;
        case StepKind::kSave:
            text << "the host saves the bank chunk";
            break;
    }
    // Adds the blocks drawn to follow the step, if any.
    if (step.blocksAfter > 0) text << "; " << step.blocksAfter << " block" << (step.blocksAfter > 1 ? "s" : "");
    return text.str();
}

// Describes the start the steps run from: rate, block size, host tempo and whether the instance
// was resumed.
std::string describeStart(const Sequence& sequence) {
    std::ostringstream text;
    text << sequence.rate << " Hz, blocks of " << sequence.blockSize << ", ";
    if (sequence.hostBpm > 0.0) {
        text << "the host at " << sequence.hostBpm << " BPM";
    } else {
        text << "a host that reports no tempo";
    }
    text << (sequence.resumed ? ", resumed" : ", processed without a resume");
    return text.str();
}

}  // namespace soundtest
