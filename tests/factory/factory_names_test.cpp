// Programs do what their names say, read from their values the way the effect interprets them:
// the tape-echo families switch on the heads their names list and feed back from the head named
// after FB, children keep their parent's layout; ping-pongs bounce, flangers sweep, reflections are
// short and dense, reverbs reverberate, choruses spread short voices, moving filters move.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/factory/program_reading.h"

using namespace tapestrine;

namespace {

using namespace tapestrine::factory::testing;

// Programs whose values are given to the digit; their names are not a design of ours.
bool isFixed(int index) {
    // Indexes 0 to 5 and 144 to 151, fourteen programs, are left out of the name rules.
    return index <= 5 || (index >= 144 && index <= 151);
}

// parent comes from a P or C first letter, family is the second letter, and feedbackHead is
// 0-based like heads.
struct HeadLayout {
    bool parent;
    std::string family;
    std::set<int> heads;  // taps 0-based
    int feedbackHead;
};

// "PD00-Mz-304-H5-6-FB6": heads 5 and 6, feedback head 6; "...-FB" without a number: the last
// head; no head list ("PB00-Binson"): the machine's four heads, the last one feeding back.
bool headLayout(const std::string& name, HeadLayout& layout) {
    // The groups are: parent or child letter, family letter, two-digit number, machine name (lazy,
    // so it stops before any -H list), head list, and an optional feedback digit. The head list
    // and -FB only match together.
    static const std::regex form(R"(^([PC])([A-Z])(\d\d)-(.+?)(?:-H([0-9-]+)-FB([0-9]?))?$)");
    std::smatch m;
    if (!std::regex_match(name, m, form)) return false;
    layout.parent = m[1] == "P";
    layout.family = m[2];
    layout.heads.clear();
    if (m[5].matched) {
        std::string heads = m[5];
        // The step of two skips the dashes, so "3-4-5" gives taps 2, 3 and 4; each head must be a
        // single digit.
        for (size_t at = 0; at < heads.size(); at += 2) layout.heads.insert(heads[at] - '1');
    } else {
        layout.heads = {0, 1, 2, 3};
    }
    // "FB6" gives 5; "FB" with no digit, or a name with no head list, falls back to the highest
    // head in the set.
    layout.feedbackHead = m[6].matched && m[6].length() ? std::stoi(m[6]) - 1 : *layout.heads.rbegin();
    return true;
}

TEST(FactoryNames, HeadLayoutsUseTheirHeadsAndFeedBackFromTheirFeedbackHead) {
    int families = 0, programs = 0;
    std::map<std::string, int> parents;
    for (int index = 0; index < kFactoryProgramCount; ++index) {
        const Program p = readProgram(index);
        HeadLayout layout;
        if (!headLayout(p.name, layout)) continue;
        ++programs;
        EXPECT_EQ(tapsOn(p), layout.heads) << index << " \"" << p.name << "\"";
        EXPECT_EQ(recirculatingTaps(p), std::set<int>{layout.feedbackHead}) << index << " \"" << p.name << "\"";
        // Tape heads sit at whole multiples of one spacing, in head order.
        const double spacing = delaySeconds(p, *layout.heads.begin()) / (*layout.heads.begin() + 1);
        for (int head : layout.heads)
            EXPECT_NEAR(delaySeconds(p, head), spacing * (head + 1), 2e-5) << index << " head " << head + 1;
        if (layout.parent) {
            ++families;
            // Only the latest parent index for each family letter is kept, and the children that
            // follow it are compared against it.
            parents[layout.family] = index;
        } else {
            ASSERT_TRUE(parents.count(layout.family)) << index << " \"" << p.name << "\" comes before its parent";
            // Whole value vectors are compared, so a child must differ from its parent in at least
            // one value.
            EXPECT_NE(p.v, readProgram(parents[layout.family]).v) << index << " is a variation of its parent";
        }
    }
    // 107 names fit the pattern, and 19 of them start a family.
    EXPECT_EQ(programs, 107);
    EXPECT_EQ(families, 19);
}

// Matching is case-insensitive and by substring, so a word also matches inside longer words.
bool nameHas(const std::string& name, std::initializer_list<const char*> words) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

// Sorted ascending, so front() is the shortest tap that is on and back() the longest.
std::vector<double> onDelays(const Program& p) {
    std::vector<double> d;
    for (int t : tapsOn(p)) d.push_back(delaySeconds(p, t));
    std::sort(d.begin(), d.end());
    return d;
}

// Pans run from left at 0 to right at 1. Hard left here means at most 0.2, and hard right at least
// 0.8.
bool panned(const Program& p, bool left) {
    for (int t : tapsOn(p)) {
        const float pan = p.tap(kPanTap0, t);
        if (left ? pan <= 0.2f : pan >= 0.8f) return true;
    }
    return false;
}

bool anyModulatedFilter(const Program& p) {
    for (int t : tapsOn(p))
        if (filterModulated(p, t)) return true;
    return false;
}

// This uses the same test as audibleSignature for a master filter that moves: a loop source, the
// filter and the modulator on, and a depth away from 0.5, which is treated as no movement.
bool masterFilterSwept(const Program& p) {
    return masterSource(p) >= 0 && isOn(p[kActiveFilterFB]) && isOn(p[kActiveMod]) &&
           std::abs(p[kDepthFilterFB] - 0.5f) > 1e-6f;
}

struct NameRule {
    const char* what;
    std::initializer_list<const char*> words;
    std::function<bool(const Program&)> holds;
};

// A program is checked against every rule whose words its name contains, so one name can have to
// satisfy several rules.
TEST(FactoryNames, ProgramsDoWhatTheirNamesSay) {
    const NameRule rules[] = {
        {"a ping-pong bounces: taps hard left and hard right, and a loop that carries on",
         {"ping"},
         [](const Program& p) { return panned(p, true) && panned(p, false) && masterSource(p) >= 0; }},
        {"a flanger sweeps: a very short tap, a loop round it, and an LFO moving a filter",
         {"flange", "planer"},
         [](const Program& p) {
             return !onDelays(p).empty() && onDelays(p).front() < 0.01 && !recirculatingTaps(p).empty() &&
                    (anyModulatedFilter(p) || masterFilterSwept(p));
         }},
        {"a reflection or room is short and dense: four or more taps, all within half a second",
         {"reflection", "early echoes", "room"},
         [](const Program& p) { return onDelays(p).size() >= 4 && onDelays(p).back() < 0.5; }},
        {"a reverb program reverberates, and a smooth one also spreads six or more taps over 100 ms",
         {"reverb", "spring", "plate", "cathedral", "cave"},
         [](const Program& p) {
             // Reverb counts only when it is on and heard, either through its output mode or
             // through at least one tap's send.
             const bool reverb = reverbOn(p) && (reverbOutMode(p) || !reverbSends(p).empty());
             if (!nameHas(p.name, {"smooth"})) return reverb;
             return reverb && onDelays(p).size() >= 6 && onDelays(p).back() < 0.1;
         }},
        {"a chorus or doubler spreads two or more voices under 40 ms to both sides of the centre",
         {"chorus", "doubler"},
         [](const Program& p) {
             int shortVoices = 0;
             bool left = false, right = false;
             for (int t : tapsOn(p))
                 if (delaySeconds(p, t) < 0.04) {
                     ++shortVoices;
                     left = left || p.tap(kPanTap0, t) < 0.5f;
                     right = right || p.tap(kPanTap0, t) > 0.5f;
                 }
             return shortVoices >= 2 && left && right;
         }},
        {"a moving filter moves: every tap's filter is on and the LFO or the envelope moves one",
         {"filtroid", "sweepy", "waw", "filter up", "quarter filter", "break filter", "phasor", "mphasis"},
         [](const Program& p) {
             for (int t : tapsOn(p))
                 if (!isOn(p.tap(kActiveFilter0, t))) return false;
             return anyModulatedFilter(p);
         }},
        {"a filtered delay filters every tap",
         {"filtered"},
         [](const Program& p) {
             for (int t : tapsOn(p))
                 if (!isOn(p.tap(kActiveFilter0, t))) return false;
             return true;
         }},
        {"triplets: a tempo with a triplet note unit",
         {"triplet"},
         [](const Program& p) {
             // The stored note value times 16, rounded, less one, gives the note index. For
             // example, 0.125 gives 2 - 1 = 1, and the test treats odd indexes as triplet units.
             const int note = static_cast<int>(std::lround(p[kCurrentNote] * 16.0f)) - 1;
             return p[kTimeTempoSync] > 0.25f && note % 2 == 1;
         }},
        {"a long delay reaches a second or more",
         {"long"},
         [](const Program& p) { return !onDelays(p).empty() && onDelays(p).back() >= 1.0; }},
        {"a driven or saturated program drives its taps or its loop",
         {"driven", "dirty", "saturated", "power"},
         [](const Program& p) {
             for (int t : tapsOn(p))
                 if (isOn(p.tap(kActiveDrv0, t))) return true;
             // A driven loop counts only when the loop has a source tap feeding it.
             return isOn(p[kActiveDrvFB]) && masterSource(p) >= 0;
         }},
    };
    std::map<std::string, int> matched;
    for (int index = 0; index < kFactoryProgramCount; ++index) {
        if (isFixed(index)) continue;
        const Program p = readProgram(index);
        for (const NameRule& rule : rules) {
            if (!nameHas(p.name, rule.words)) continue;
            ++matched[rule.what];
            EXPECT_TRUE(rule.holds(p)) << index << " \"" << p.name << "\": " << rule.what;
        }
    }
    // Each rule must have met at least one program, so a rule whose words no program name contains
    // fails instead of passing unused.
    for (const NameRule& rule : rules) EXPECT_GT(matched[rule.what], 0) << "no program named for: " << rule.what;
}

}  // namespace
