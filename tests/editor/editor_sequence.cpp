// The steps of a seeded sequence, as the seed draws them (see editor_sequence.h).
#include "tests/editor/editor_sequence.h"

#include <algorithm>
#include <random>

#include "parameters/parameter_index.h"
#include "preset/preset_types.h"

namespace editortest {

const LearnedController kLearnedControllers[] = {
    {20, kCurrentTempo},  {21, kZoomDelay},         {22, kTimeTempoSync}, {23, kCurrentNote},
    {24, kDelayTimeTap0}, {25, kDelayTimeTap0 + 5}, {26, kGainTap0 + 2},
};
const int kLearnedControllerCount = int(sizeof(kLearnedControllers) / sizeof(kLearnedControllers[0]));

namespace {

// Parameters hosts set and ramp: the timing ones, the delays and the tap levels.
bool isHostSetTarget(int32_t index) {
    return index == kZoomDelay || index == kTimeTempoSync || index == kCurrentTempo || index == kCurrentNote ||
           (index >= kDelayTimeTap0 && index <= kDelayTimeTap7) || (index >= kGainTap0 && index < kGainTap0 + 8);
}

// Tags a user edits with the mouse: every host parameter's control but the filter types, whose
// lists stay open after a click (a held state a fresh window cannot have), the edit rows' bars, the
// steppers, the edit-row buttons and the column headers' resets.
std::vector<int32_t> editableTags() {
    std::vector<int32_t> tags;
    for (int32_t tag = 0; tag < kNumParams; ++tag) {
        const bool filterType = (tag >= kTypeFilter0 && tag <= kTypeFilter7) || tag == kTypeFilterFB;
        if (!filterType && tag != kSyncMod) tags.push_back(tag);
    }
    for (int32_t tag = kGainTap0Display; tag <= kDelayTimeTap7Up; ++tag) tags.push_back(tag);
    tags.push_back(kLCD_Left);
    tags.push_back(kLCD_Right);
    for (int32_t tag = kResetOnOffKick; tag <= kResetRevKick; ++tag) tags.push_back(tag);
    return tags;
}

// The tags whose edits move the delays and their scale, drawn more often.
const int32_t kTimingTags[] = {kTimeTempoSync,  kCurrentTempo,      kCurrentNote,   kZoomDelay,
                               kDelayTimeTap0,  kDelayTimeTap0 + 3, kZoomDelayPlus, kZoomDelayMinus,
                               kCurrentTempoUp, kCurrentTempoDown,  kCurrentNoteUp, kDelayTimeTap0Up};

// How often each kind of step comes, in StepKind's order, while the window is open and while it is
// closed. A session browses programs (loads, opens and closes, edits, the zoom), plays automation
// (sets, ramps, the host's tempo, controllers) or mixes both. The window stays closed for a few steps
// at a time, and programs and zooms change meanwhile as often as while it is open.
struct Profile {
    int open[kStepKinds];
    int closed[kStepKinds];
};
constexpr Profile kBrowsing = {{0, 15, 5, 16, 2, 2, 4, 0, 0, 0, 8, 8, 4}, {8, 0, 0, 6, 0, 0, 18, 0, 0, 0, 0, 10, 0}};
constexpr Profile kPlaying = {{0, 6, 5, 6, 3, 4, 22, 8, 6, 6, 12, 8, 4}, {10, 0, 0, 3, 0, 0, 22, 6, 3, 6, 0, 8, 0}};
constexpr Profile kMixing = {{0, 10, 5, 12, 3, 3, 15, 5, 4, 4, 12, 8, 4}, {10, 0, 0, 15, 0, 0, 15, 4, 2, 4, 0, 8, 0}};

class Generator {
public:
    explicit Generator(uint32_t seed) : random(seed) {}

    std::vector<Step> sequence() {
        std::vector<Step> steps;
        const Profile* profiles[] = {&kBrowsing, &kBrowsing, &kPlaying, &kMixing};
        profile = profiles[between(0, 3)];
        // Half of the sessions step through the bank from its start, the others from anywhere.
        program = chance(0.5f) ? 0 : between(0, tapestrine::kNumPresets - 1);
        const int length = between(6, 18);
        for (int i = 0; i < length; ++i) steps.push_back(next());
        // Half of the sessions end with the window closed for a while; the check then opens it.
        if (chance(0.5f)) {
            if (open) steps.push_back(closing());
            for (int i = between(1, 3); i > 0; --i) steps.push_back(next(false));
        }
        return steps;
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    float unit() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); }
    bool chance(float p) { return unit() < p; }

    Step closing() {
        Step s;
        s.kind = StepKind::kClose;
        open = false;
        return s;
    }

    // The next step; with mayOpen false, one that leaves a closed window closed.
    Step next(bool mayOpen = true) {
        Step s;
        int weights[kStepKinds];
        std::copy(std::begin(open ? profile->open : profile->closed), std::end(open ? profile->open : profile->closed),
                  weights);
        if (!stored) weights[int(StepKind::kRecallMemo)] = 0;
        if (!mayOpen) weights[int(StepKind::kOpen)] = 0;
        std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
        s.kind = static_cast<StepKind>(pick(random));
        switch (s.kind) {
            case StepKind::kOpen:
                open = true;
                break;
            case StepKind::kClose:
                open = false;
                break;
            case StepKind::kProgramLoad:
                programLoad(s);
                break;
            case StepKind::kStoreMemo:
                stored = true;
                break;
            case StepKind::kHostSet:
                // Browsing, the host sets the zoom or the time mode (as a host's generic editor would).
                s.index = profile != &kBrowsing ? hostSetTarget()
                          : chance(0.85f)       ? int32_t(kZoomDelay)
                                                : int32_t(kTimeTempoSync);
                s.value = valueFor(s.index);
                s.audioThread = chance(0.5f);
                break;
            case StepKind::kHostTempo:
                s.value = chance(0.1f) ? 0.0f : float(between(400, 2400)) / 10.0f;
                break;
            case StepKind::kRamp:
                ramp(s);
                break;
            case StepKind::kMidi: {
                s.index = kLearnedControllers[between(0, kLearnedControllerCount - 1)].controller;
                s.value = float(between(0, 127));
                s.turnAt = between(0, 4);
                break;
            }
            case StepKind::kUserDrag:
                s.index = chance(0.3f) ? kTimingTags[between(0, int(std::size(kTimingTags)) - 1)]
                                       : tags[size_t(between(0, int(tags.size()) - 1))];
                s.dx = between(-40, 40);
                s.dy = between(-40, 40);
                break;
            case StepKind::kBlocks:
                s.count = between(1, 20);
                s.every = between(1, 4);
                s.turnAt = between(0, 4);
                break;
            case StepKind::kIdles:
                s.count = between(1, 5);
                break;
            case StepKind::kSwitchView:
            case StepKind::kRecallMemo:
                break;
        }
        if (s.kind != StepKind::kBlocks && s.kind != StepKind::kRamp && chance(0.5f)) s.blocksAfter = between(1, 4);
        return s;
    }

    void programLoad(Step& s) {
        const LoadPath paths[] = {LoadPath::kBankChunk, LoadPath::kProgramChunk, LoadPath::kChosenProgram,
                                  LoadPath::kBankFile,  LoadPath::kPresetFile,   LoadPath::kProgramMenu,
                                  LoadPath::kRocker};
        const int weights[] = {3, 2, 3, 1, 1, open ? 3 : 0, open ? 4 : 0};
        std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
        s.load = paths[pick(random)];
        // Many loads take a neighbour of the last program, as a user stepping through them.
        const int step = chance(0.75f) ? 1 : -1;
        const float neighbour = profile == &kBrowsing ? 0.75f : 0.5f;
        if (s.load == LoadPath::kRocker) {
            // A few clicks in a row, with blocks and idles between them.
            s.index = step;
            s.count = between(1, 6);
            program = std::clamp(program + step * s.count, 0, tapestrine::kNumPresets - 1);
            return;
        }
        program = chance(neighbour) ? std::clamp(program + step, 0, tapestrine::kNumPresets - 1)
                                    : between(0, tapestrine::kNumPresets - 1);
        s.index = program;
    }

    int32_t hostSetTarget() {
        for (;;) {
            const int32_t index = chance(0.6f) ? between(kTimeTempoSync, kZoomDelay) : between(0, kGainTap0 + 7);
            if (isHostSetTarget(index)) return index;
        }
    }

    float valueFor(int32_t index) {
        // Browsing, a time mode comes back to Time, where the zoom may show milliseconds.
        if (index == kTimeTempoSync && profile == &kBrowsing && chance(0.6f)) return 0.0f;
        // Zoom 0 (100 ms) is also what an opening window takes itself to show; it comes often.
        if (index == kZoomDelay && chance(0.5f)) return 0.0f;
        if (index == kZoomDelay && chance(0.7f)) return float(between(0, 18)) / 18.0f;
        // Playing, the delays follow the host's tempo half of the time.
        if (index == kTimeTempoSync && chance(0.8f)) return chance(0.5f) ? 1.0f : float(between(0, 1)) / 2.0f;
        return unit();
    }

    void ramp(Step& s) {
        // Half of the ramps move a parameter (mostly Tempo, from the audio thread, as hosts play
        // automation), the others the host's own tempo.
        if (chance(0.5f)) {
            s.index = chance(0.6f) ? int32_t(kCurrentTempo) : hostSetTarget();
            s.value = valueFor(s.index);
            s.to = valueFor(s.index);
            s.audioThread = chance(0.75f);
        } else {
            s.index = -1;
            s.value = float(between(400, 2400)) / 10.0f;
            s.to = float(between(400, 2400)) / 10.0f;
        }
        s.count = between(10, 300);
        s.every = between(1, 6);
        s.turnAt = between(0, 4);
    }

    std::mt19937 random;
    const Profile* profile = &kMixing;
    bool open = false;
    bool stored = false;
    int32_t program = 0;
    const std::vector<int32_t> tags = editableTags();
};

}  // namespace

std::vector<Step> sequenceOf(uint32_t seed) {
    return Generator(seed).sequence();
}

}  // namespace editortest
