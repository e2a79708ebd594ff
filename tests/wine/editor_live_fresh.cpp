// The live editor against a freshly opened one, in a Windows host under Wine on an X display.
//
// Seeded random sequences of what hosts and users do (editor_actions.h) run against the plug-in
// DLL with its window opened and closed in between. Then blocks and idles run until the picture
// stops changing, and the open window, in both views, must equal the window of a new instance that
// was given the same bank and host tempo; so must the same window closed and opened again, and each
// window's first frame after its open must equal its settled picture. The meters, their lamps, the
// MIDI lamp and the lines that scroll the about text or show hints are left out. Each check that
// fails is shortened on the first seed that shows it (steps removed while it still fails, within a
// count of reruns) and printed, with the two pictures written beside the program.
//
//   wine_editor_live_fresh [first seed] [seeds] [reruns for shortening]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor_actions.h"
#include "editor_areas.h"
#include "editor_points.h"
#include "editor_session.h"
#include "parameters/parameter_index.h"
#include "picture_compare.h"
#include "wine_check.h"

using wineditor::Action;
using wineditor::Difference;
using wineditor::EditorSession;
using wineditor::Picture;
using wineditor::SequenceHost;

namespace {

constexpr uint64_t kFirstSeed = 1;
constexpr int kSeeds = 8;
constexpr int kSteps = 12;
// Two windows drawn by the same code may differ by rounding where partial redraws blend.
constexpr int kLevels = 2;
// Rounds of blocks and idles before a picture that still changes counts as never settling.
constexpr int kSettleRounds = 40;
constexpr int kBlocksPerRound = 2;
constexpr int kIdlesPerRound = 3;
// Reruns allowed for shortening the failing sequences of one program run.
constexpr int kShorteningRuns = 40;

// The checks, most telling first.
enum class Check : uint8_t {
    Runs,                 // the plug-in loads and its windows open
    Settles,              // every window's picture stops changing
    LiveAgainstFresh,     // the live window in each view against a new instance's
    LiveAgainstReopened,  // the live window against itself closed and opened again
    ReopenedFirstFrame,   // the reopened window's first frame against its settled picture
    FreshFirstFrame,      // the new instance's first frame against its settled picture
};
constexpr int kChecks = 6;

const char* checkName(Check check) {
    switch (check) {
        case Check::Runs:
            return "the plug-in loads and shows its window";
        case Check::Settles:
            return "every window settles";
        case Check::LiveAgainstFresh:
            return "the live window equals a fresh instance's";
        case Check::LiveAgainstReopened:
            return "the live window equals itself reopened";
        case Check::ReopenedFirstFrame:
            return "the reopened window's first frame equals its settled picture";
        case Check::FreshFirstFrame:
            return "the fresh window's first frame equals its settled picture";
    }
    return "?";
}

struct Failure {
    Check check;
    bool graphView;
    Difference difference;
    Picture shown, reference;
};

// What one run of a sequence found, most telling check first.
struct Findings {
    std::vector<Failure> failures;
    bool fails(Check check) const {
        for (const Failure& failure : failures)
            if (failure.check == check) return true;
        return false;
    }
    void sort() {
        std::stable_sort(failures.begin(), failures.end(),
                         [](const Failure& a, const Failure& b) { return a.check < b.check; });
    }
};

Picture shownPicture(EditorSession& s) {
    Picture picture;
    picture.pixels = s.capture(picture.width, picture.height);
    return picture;
}

const char* viewName(bool graphView) {
    return graphView ? "graph" : "normal";
}

// Blocks (while audio runs) and idles, a round at a time, until a round leaves the picture as it
// was outside the areas that move by themselves; false when it still changes after every round.
bool settle(EditorSession& s, const std::function<void()>& blocks, bool graphView, Picture& settled) {
    Picture previous = shownPicture(s);
    for (int round = 0; round < kSettleRounds; ++round) {
        if (s.running()) blocks();
        s.idlePasses(kIdlesPerRound);
        Picture now = shownPicture(s);
        const bool still =
            wineditor::differenceOutside(now, previous, wineditor::movingAreas(graphView), 0).pixels == 0;
        previous = std::move(now);
        if (still && round > 0) {
            settled = previous;
            return true;
        }
    }
    return false;
}

// Opens the window and hands out its messages, without an idle, until its picture is drawn (the
// panic button is red; bounded by a count of message waits): the first frame a user sees.
Picture openFirstFrame(EditorSession& s) {
    s.openEditor();
    for (int wait = 0; wait < 500 && !wineditor::isRed(s.screenPixel(wineditor::kPanicX, wineditor::kPanicY)); ++wait)
        s.waitForMessages(10);
    s.drainMessages();
    return shownPicture(s);
}

// shown against reference outside the moving areas of the view; a failure when they differ.
void compare(Findings& findings, Check check, bool graphView, const Picture& shown, const Picture& reference) {
    const Difference difference =
        wineditor::differenceOutside(shown, reference, wineditor::movingAreas(graphView), kLevels);
    if (difference.pixels != 0) findings.failures.push_back({check, graphView, difference, shown, reference});
}

bool settled(Findings& findings, EditorSession& s, const std::function<void()>& blocks, bool graphView,
             Picture& picture) {
    if (settle(s, blocks, graphView, picture)) return true;
    findings.failures.push_back({Check::Settles, graphView, {}, {}, {}});
    return false;
}

void switchView(EditorSession& s, bool& graphView) {
    s.press(wineditor::kGraphButtonX, wineditor::kGraphButtonY);
    s.release(wineditor::kGraphButtonX, wineditor::kGraphButtonY);
    s.move(wineditor::kRestX, wineditor::kRestY, 0);
    graphView = !graphView;
}

std::vector<std::string> programNames(EditorSession& s) {
    std::vector<std::string> names;
    AEffect* fx = s.effect();
    for (int program = 0;; ++program) {
        char name[64] = {};
        if (fx->dispatcher(fx, effGetProgramNameIndexed, program, -1, name, 0.0f) != 1) break;
        names.push_back(name);
    }
    return names;
}

// The checks after a sequence; the live host's window is open. With `only`, the stages that no
// check but that one needs are left out (the reruns that shorten a sequence).
Findings checkLive(SequenceHost& live, const Check* only) {
    Findings findings;
    auto wanted = [&](Check check) { return !only || *only == check || *only < Check::LiveAgainstFresh; };
    EditorSession& s = live.session;
    const auto liveBlocks = [&] { live.audio.run(kBlocksPerRound); };
    Picture shown[2];
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) switchView(s, live.graphView);
        if (!settled(findings, s, liveBlocks, live.graphView, shown[live.graphView])) return findings;
    }

    // The same window closed and opened again, in the view it was left in.
    const std::vector<uint8_t> bank = s.chunk(false);
    s.closeEditor();
    if (wanted(Check::LiveAgainstReopened) || wanted(Check::ReopenedFirstFrame)) {
        const Picture first = openFirstFrame(s);
        Picture reopened;
        if (!settled(findings, s, liveBlocks, live.graphView, reopened)) return findings;
        compare(findings, Check::ReopenedFirstFrame, live.graphView, first, reopened);
        compare(findings, Check::LiveAgainstReopened, live.graphView, shown[live.graphView], reopened);
        s.closeEditor();
    }

    // A new instance with the same bank, host tempo and audio, in a window of its own (above the
    // live one, which is closed).
    if (wanted(Check::LiveAgainstFresh) || wanted(Check::FreshFirstFrame)) {
        EditorSession fresh;
        if (!fresh.load().empty() || !fresh.makeHostWindow()) {
            findings.failures.push_back({Check::Runs, false, {}, {}, {}});
            return findings;
        }
        fresh.setChunk(bank, false);
        if (s.running()) fresh.runBlocks(kBlocksPerRound);
        const Picture first = openFirstFrame(fresh);
        const auto freshBlocks = [&] { fresh.runBlocks(kBlocksPerRound); };
        bool graph = false;
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) switchView(fresh, graph);
            Picture picture;
            if (!settled(findings, fresh, freshBlocks, graph, picture)) break;
            if (pass == 0) compare(findings, Check::FreshFirstFrame, graph, first, picture);
            compare(findings, Check::LiveAgainstFresh, graph, shown[graph], picture);
        }
        fresh.closeEditor();
    }
    findings.sort();
    return findings;
}

// Runs a sequence on a new instance and checks it.
Findings runSequence(const std::vector<Action>& steps, std::vector<std::string>& names, const Check* only = nullptr) {
    wineditor::writeControllerMap();
    EditorSession session;
    session.forgetHostTempo();
    Findings findings;
    if (!session.load().empty() || !session.makeHostWindow()) {
        findings.failures.push_back({Check::Runs, false, {}, {}, {}});
        return findings;
    }
    wineditor::AudioThread audio(session);
    SequenceHost live{session, audio, session.chunk(false), false};
    if (names.empty()) names = programNames(session);
    for (const Action& action : steps) wineditor::perform(live, action);
    if (!session.editorOpen()) session.openEditor();
    return checkLive(live, only);
}

// Removes steps, halves first and single ones last, while the check still fails; at most `runs`
// reruns, counted down.
std::vector<Action> shorten(std::vector<Action> steps, Check check, std::vector<std::string>& names, int& runs) {
    for (size_t chunk = steps.size() / 2; chunk >= 1 && runs > 0; chunk /= 2) {
        for (size_t start = 0; start + chunk <= steps.size() && runs > 0;) {
            std::vector<Action> candidate(steps.begin(), steps.begin() + long(start));
            candidate.insert(candidate.end(), steps.begin() + long(start + chunk), steps.end());
            --runs;
            if (runSequence(candidate, names, &check).fails(check))
                steps = std::move(candidate);
            else
                start += chunk;
        }
    }
    return steps;
}

std::string failureText(uint64_t seed, const Failure& failure) {
    char text[256];
    const wineditor::Area& box = failure.difference.box;
    int length = std::snprintf(text, sizeof text, "  seed %llu: %s: no (%s view)", (unsigned long long)seed,
                               checkName(failure.check), viewName(failure.graphView));
    if (failure.difference.pixels > 0 && length > 0 && size_t(length) < sizeof text)
        std::snprintf(text + length, sizeof text - size_t(length), ": %ld pixels differ, x %d-%d, y %d-%d",
                      failure.difference.pixels, box.left, box.right - 1, box.top, box.bottom - 1);
    return std::string(text) + "\n";
}

// A check's shortened sequence, what its rerun showed, and that run's two pictures, written beside
// the program.
std::string report(Check check, uint64_t seed, size_t originalSteps, const std::vector<Action>& shorter,
                   const Findings& again, const std::vector<std::string>& names) {
    char line[256];
    std::snprintf(line, sizeof line, "FAIL %s: seed %llu, shortened from %zu to %zu steps:\n", checkName(check),
                  (unsigned long long)seed, originalSteps, shorter.size());
    std::string text = line;
    for (size_t i = 0; i < shorter.size(); ++i) {
        std::snprintf(line, sizeof line, "    %2zu. %s\n", i + 1, wineditor::describe(shorter[i], names).c_str());
        text += line;
    }
    const auto found = std::find_if(again.failures.begin(), again.failures.end(),
                                    [&](const Failure& failure) { return failure.check == check; });
    if (found == again.failures.end()) return text + "  (this run of it passed: the fault depends on timing)\n";
    text += "  " + failureText(seed, *found);
    if (found->shown.pixels.empty()) return text;
    char shownName[64], referenceName[64];
    std::snprintf(shownName, sizeof shownName, "live_fresh_%llu_%d_shown.png", (unsigned long long)seed, int(check));
    std::snprintf(referenceName, sizeof referenceName, "live_fresh_%llu_%d_reference.png", (unsigned long long)seed,
                  int(check));
    if (wineditor::writePng(shownName, found->shown) && wineditor::writePng(referenceName, found->reference))
        text += std::string("  pictures: ") + shownName + " (shown), " + referenceName + " (reference)\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const uint64_t firstSeed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : kFirstSeed;
    const int seeds = argc > 2 ? std::atoi(argv[2]) : kSeeds;
    int shorteningRuns = argc > 3 ? std::atoi(argv[3]) : kShorteningRuns;
    std::vector<std::string> names;
    // The first seed that fails each check, with its steps.
    struct FirstFailure {
        uint64_t seed = 0;
        std::vector<Action> steps;
    };
    std::optional<FirstFailure> first[kChecks];
    for (uint64_t seed = firstSeed; seed < firstSeed + uint64_t(seeds); ++seed) {
        const std::vector<Action> steps = wineditor::randomSequence(seed, kSteps);
        const Findings findings = runSequence(steps, names);
        if (findings.failures.empty()) {
            std::printf("  seed %llu: %zu steps, the windows agree\n", (unsigned long long)seed, steps.size());
            continue;
        }
        ++winecheck::failures();
        for (const Failure& failure : findings.failures) {
            std::printf("%s", failureText(seed, failure).c_str());
            if (!first[int(failure.check)]) first[int(failure.check)] = FirstFailure{seed, steps};
        }
    }
    // Each check that failed, shortened on the first seed that showed it, most telling first; the
    // reports come last, after the reruns' own output.
    std::string reports;
    for (int check = 0; check < kChecks; ++check) {
        if (!first[check]) continue;
        const Check which = Check(check);
        const std::vector<Action> shorter = shorten(first[check]->steps, which, names, shorteningRuns);
        const Findings again = runSequence(shorter, names, &which);
        reports += report(which, first[check]->seed, first[check]->steps.size(), shorter, again, names);
    }
    std::printf("%s", reports.c_str());
    // The programs that run after this one in the same prefix find no controller map of ours.
    wineditor::removeControllerMap();
    return winecheck::finish("editor_live_fresh");
}
