// The steps of a sequence in words (see editor_sequence.h).
#include <cstdio>
#include <string>

#include "parameters/parameter_index.h"
#include "parameters/parameter_table.h"
#include "tests/editor/editor_sequence.h"

namespace editortest {

namespace {

// Parameter indices take their names from the parameter table, read into a zeroed buffer; any
// other index, such as an edit-row tag or the -1 of an unlearned controller, goes to
// parameterIndexName.
std::string nameOf(int32_t index) {
    if (index >= 0 && index < kNumParams) {
        char name[kParameterNameBytes] = {};
        getParameterNameText(index, name);
        return name;
    }
    return parameterIndexName(index);
}

// value as the host sets it, with what it means where a number says more.
std::string valueText(int32_t index, float value) {
    // Tempo and zoom values also show what they mean, e.g. Tempo 0.5 reads "0.5000 (190.0 BPM)"
    // (30 + 320 × 0.5), and zoom 2/18 reads "(step 2.00)".
    char text[80];
    if (index == kCurrentTempo)
        std::snprintf(text, sizeof text, "%.4f (%.1f BPM)", value, 30.0 + 320.0 * value);
    else if (index == kZoomDelay)
        std::snprintf(text, sizeof text, "%.4f (step %.2f)", value, value * 18.0);
    else
        std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// Blocks with their idles, e.g. (3, 1, 0) reads "3 blocks, an idle after each" and (5, 4, 2) "5
// blocks, an idle after every 4th" plus the tick-read note.
std::string blocksText(int count, int every, int turnAt) {
    char text[160];
    // every 1 gets its own wording, so the suffix below only has to cover 2 ("nd"), 3 ("rd") and
    // the rest ("th").
    if (every == 1)
        std::snprintf(text, sizeof text, "%d block%s, an idle after each", count, count == 1 ? "" : "s");
    else
        std::snprintf(text, sizeof text, "%d block%s, an idle after every %d%s", count, count == 1 ? "" : "s", every,
                      every == 2   ? "nd"
                      : every == 3 ? "rd"
                                   : "th");
    std::string out = text;
    // turnAt 0 puts the idle after the block, which the main line already says.
    if (turnAt > 0) {
        // The idle runs where the block reads the tick count for the turnAt-th time, if it does.
        std::snprintf(text, sizeof text, " (the idle inside the block, at its tick read %d on the audio thread)",
                      turnAt);
        out += text;
    }
    return out;
}

const char* threadText(bool audioThread) {
    return audioThread ? "from the audio thread, between blocks" : "from the host's thread";
}

std::string describeAction(const Step& s) {
    char text[320];
    switch (s.kind) {
        case StepKind::kOpen:
            return "open the editor";
        case StepKind::kClose:
            return "close the editor";
        case StepKind::kSwitchView:
            return "click the graph button (the other view)";
        case StepKind::kProgramLoad: {
            // Indexed by LoadPath, so these entries must stay in that enum's order; each formats
            // s.index, the rocker's with %+d, so its direction reads +1 or -1.
            const char* how[] = {"bank chunk with current program %d",
                                 "program chunk of program %d",
                                 "program %d chosen from the bank (host's thread)",
                                 "the editor loads a bank file with current program %d",
                                 "the editor loads a preset file of program %d",
                                 "the editor's program menu picks program %d",
                                 "click the preset row's rocker (%+d)"};
            std::snprintf(text, sizeof text, how[int(s.load)], s.index);
            // A single rocker click reads as the bare line, without a count.
            if (s.load == LoadPath::kRocker && s.count > 1)
                return text + (" " + std::to_string(s.count) + " times, a block and an idle after each");
            return text;
        }
        case StepKind::kStoreMemo:
            return "click store A";
        case StepKind::kRecallMemo:
            return "click recall A";
        case StepKind::kHostSet:
            return "host sets " + nameOf(s.index) + "=" + valueText(s.index, s.value) + " " + threadText(s.audioThread);
        case StepKind::kHostTempo:
            if (s.value <= 0.0f) return "the host reports no tempo";
            std::snprintf(text, sizeof text, "the host's tempo is %.1f BPM", s.value);
            return text;
        case StepKind::kRamp:
            // Index -1 marks a ramp of the host's own tempo, whose values are already BPM rather
            // than parameter values.
            if (s.index < 0) {
                std::snprintf(text, sizeof text, "ramp of the host's tempo %.1f -> %.1f BPM over ", s.value, s.to);
                return text + blocksText(s.count, s.every, s.turnAt);
            }
            return "ramp of " + nameOf(s.index) + " " + valueText(s.index, s.value) + " -> " +
                   valueText(s.index, s.to) + " " + threadText(s.audioThread) + ", over " +
                   blocksText(s.count, s.every, s.turnAt);
        case StepKind::kMidi: {
            // Stays -1 if no learned controller matches s.index; with duplicates, the last match
            // wins.
            int32_t parameter = -1;
            for (int i = 0; i < kLearnedControllerCount; ++i)
                if (kLearnedControllers[i].controller == s.index) parameter = kLearnedControllers[i].parameter;
            // turnAt 0 reads "an idle after it"; turnAt 2 reads "an idle at its tick read 2".
            std::snprintf(
                text, sizeof text,
                "MIDI controller %d = %d (learned for %s) on the audio thread, an idle %s%s, then 1 block and an idle",
                s.index, int(s.value), nameOf(parameter).c_str(), s.turnAt > 0 ? "at its tick read " : "after it",
                s.turnAt > 0 ? std::to_string(s.turnAt).c_str() : "");
            return text;
        }
        case StepKind::kUserDrag:
            std::snprintf(text, sizeof text, "user drags %s (tag %d) by (%d, %d)", nameOf(s.index).c_str(), s.index,
                          s.dx, s.dy);
            return text;
        case StepKind::kBlocks:
            return blocksText(s.count, s.every, s.turnAt);
        case StepKind::kIdles:
            std::snprintf(text, sizeof text, "%d idle%s", s.count, s.count == 1 ? "" : "s");
            return text;
    }
    // Reached only by a kind outside StepKind's values.
    return "";
}

}  // namespace

std::string describe(const Step& s) {
    std::string text = describeAction(s);
    // The trailing blocks always take one idle each and none inside them, e.g. blocksAfter 2 adds
    // "; then 2 blocks, an idle after each".
    if (s.blocksAfter > 0) text += "; then " + blocksText(s.blocksAfter, 1, 0);
    return text;
}

}  // namespace editortest
