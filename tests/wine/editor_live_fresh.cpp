// The live editor against a freshly opened one, in a Windows host under Wine on an X display.
//
// Seeded random sequences of what hosts and users do (editor_actions.h) run against the plug-in
// DLL with its window opened and closed in between. Then blocks and idles run until the picture
// stops changing, and the open window, in both views, must equal the window of a new instance that
// was given the same bank and host tempo; so must the same window closed and opened again, and each
// window's first frame after its open must equal its settled picture. The meters, their lamps, the
// MIDI lamp and the lines that scroll the about text or show hints are left out. A failing seed is
// shortened (steps removed while the same check still fails) and printed, with the two pictures.
//
//   wine_editor_live_fresh [first seed] [seeds]
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "editor_actions.h"
#include "editor_areas.h"
#include "editor_points.h"
#include "editor_session.h"
#include "picture_compare.h"
#include "wine_check.h"

using wineditor::Action;
using wineditor::Difference;
using wineditor::EditorSession;
using wineditor::Picture;
using wineditor::SequenceHost;

namespace {

constexpr uint64_t kFirstSeed = 1;
constexpr int kSeeds = 6;
constexpr int kSteps = 14;
// Two windows drawn by the same code may differ by rounding where partial redraws blend.
constexpr int kLevels = 2;
// Rounds of blocks and idles before a picture that still changes counts as never settling.
constexpr int kSettleRounds = 40;
constexpr int kBlocksPerRound = 2;
constexpr int kIdlesPerRound = 3;
// Reruns allowed for shortening one failing sequence.
constexpr int kShorteningRuns = 40;

struct Failure {
    std::string check;
    Difference difference;
    Picture shown, reference;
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
bool settle(EditorSession& s, bool graphView, Picture& settled) {
    Picture previous = shownPicture(s);
    for (int round = 0; round < kSettleRounds; ++round) {
        if (s.running()) s.runBlocks(kBlocksPerRound);
        s.idlePasses(kIdlesPerRound);
        Picture now = shownPicture(s);
        const bool still = wineditor::differenceOutside(now, previous, wineditor::movingAreas(graphView), 0).pixels == 0;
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

// shown against reference outside the moving areas of the view; the failure, or none.
std::optional<Failure> compare(const std::string& check, const Picture& shown, const Picture& reference,
                               bool graphView) {
    const Difference difference =
        wineditor::differenceOutside(shown, reference, wineditor::movingAreas(graphView), kLevels);
    if (difference.pixels == 0) return std::nullopt;
    return Failure{check, difference, shown, reference};
}

void switchView(SequenceHost& host) {
    host.session.press(wineditor::kGraphButtonX, wineditor::kGraphButtonY);
    host.session.release(wineditor::kGraphButtonX, wineditor::kGraphButtonY);
    host.session.move(wineditor::kRestX, wineditor::kRestY, 0);
    host.graphView = !host.graphView;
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

// The checks after a sequence; the live host's window is open.
std::optional<Failure> checkLive(SequenceHost& live) {
    EditorSession& s = live.session;
    Picture settled[2];
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) switchView(live);
        if (!settle(s, live.graphView, settled[live.graphView]))
            return Failure{std::string("the live ") + viewName(live.graphView) + " view settles", {}, {}, {}};
    }

    // The same window closed and opened again, in the view it was left in.
    s.closeEditor();
    const Picture first = openFirstFrame(s);
    Picture reopened;
    if (!settle(s, live.graphView, reopened))
        return Failure{std::string("the reopened ") + viewName(live.graphView) + " view settles", {}, {}, {}};
    if (auto f = compare(std::string("the reopened window's first frame against its settled picture (") +
                             viewName(live.graphView) + " view)",
                         first, reopened, live.graphView))
        return f;
    if (auto f = compare(std::string("the live window against the reopened one (") + viewName(live.graphView) +
                             " view)",
                         settled[live.graphView], reopened, live.graphView))
        return f;
    const std::vector<uint8_t> bank = s.chunk(false);
    s.closeEditor();

    // A new instance with the same bank, host tempo and audio, in a window of its own (above the
    // live one, which is closed).
    EditorSession fresh;
    if (!fresh.load().empty() || !fresh.makeHostWindow()) return Failure{"a fresh instance loads", {}, {}, {}};
    fresh.setChunk(bank, false);
    if (s.running()) fresh.runBlocks(kBlocksPerRound);
    const Picture freshFirst = openFirstFrame(fresh);
    Picture freshSettled[2];
    SequenceHost freshHost{fresh, {}, false};
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) switchView(freshHost);
        const bool graph = freshHost.graphView;
        if (!settle(fresh, graph, freshSettled[graph]))
            return Failure{std::string("the fresh ") + viewName(graph) + " view settles", {}, {}, {}};
        if (pass == 0)
            if (auto f = compare("the fresh window's first frame against its settled picture (normal view)",
                                 freshFirst, freshSettled[0], false))
                return f;
        if (auto f = compare(std::string("the live ") + viewName(graph) + " view against a fresh instance's",
                             settled[graph], freshSettled[graph], graph))
            return f;
    }
    fresh.closeEditor();
    return std::nullopt;
}

// Runs a sequence on a new instance; the first check that fails, or none.
std::optional<Failure> runSequence(const std::vector<Action>& steps, std::vector<std::string>& names) {
    wineditor::writeControllerMap();
    EditorSession session;
    const std::string problem = session.load();
    if (!problem.empty() || !session.makeHostWindow()) return Failure{"the plug-in loads: " + problem, {}, {}, {}};
    SequenceHost live{session, session.chunk(false), false};
    if (names.empty()) names = programNames(session);
    for (const Action& action : steps) wineditor::perform(live, action);
    if (!session.editorOpen()) session.openEditor();
    return checkLive(live);
}

// Removes steps, halves first and single ones last, while the same check still fails.
std::vector<Action> shorten(std::vector<Action> steps, const std::string& check, std::vector<std::string>& names) {
    int runs = 0;
    for (size_t chunk = steps.size() / 2; chunk >= 1 && runs < kShorteningRuns; chunk /= 2) {
        for (size_t start = 0; start + chunk <= steps.size() && runs < kShorteningRuns;) {
            std::vector<Action> candidate(steps.begin(), steps.begin() + long(start));
            candidate.insert(candidate.end(), steps.begin() + long(start + chunk), steps.end());
            ++runs;
            const std::optional<Failure> failure = runSequence(candidate, names);
            if (failure && failure->check == check)
                steps = std::move(candidate);
            else
                start += chunk;
        }
    }
    return steps;
}

void printSteps(const std::vector<Action>& steps, const std::vector<std::string>& names) {
    for (size_t i = 0; i < steps.size(); ++i)
        std::printf("    %2zu. %s\n", i + 1, wineditor::describe(steps[i], names).c_str());
}

void report(uint64_t seed, const Failure& failure, size_t originalSteps, const std::vector<Action>& shortened,
            const std::vector<std::string>& names) {
    const wineditor::Area& box = failure.difference.box;
    std::printf("FAIL seed %llu: %s: %ld pixels differ, within x %d-%d, y %d-%d\n", (unsigned long long)seed,
                failure.check.c_str(), failure.difference.pixels, box.left, box.right - 1, box.top, box.bottom - 1);
    std::printf("  shortened from %zu to %zu steps:\n", originalSteps, shortened.size());
    printSteps(shortened, names);
    if (!failure.shown.pixels.empty()) {
        char name[64];
        std::snprintf(name, sizeof name, "live_fresh_%llu_shown.png", (unsigned long long)seed);
        wineditor::writePng(name, failure.shown);
        std::snprintf(name, sizeof name, "live_fresh_%llu_reference.png", (unsigned long long)seed);
        wineditor::writePng(name, failure.reference);
        std::printf("  pictures: live_fresh_%llu_shown.png, live_fresh_%llu_reference.png\n",
                    (unsigned long long)seed, (unsigned long long)seed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const uint64_t firstSeed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : kFirstSeed;
    const int seeds = argc > 2 ? std::atoi(argv[2]) : kSeeds;
    std::vector<std::string> names;
    for (uint64_t seed = firstSeed; seed < firstSeed + uint64_t(seeds); ++seed) {
        const std::vector<Action> steps = wineditor::randomSequence(seed, kSteps);
        const std::optional<Failure> failure = runSequence(steps, names);
        if (!failure) {
            std::printf("  seed %llu: %zu steps, live equals fresh\n", (unsigned long long)seed, steps.size());
            continue;
        }
        WINE_CHECK(!failure);
        const std::vector<Action> shortened = shorten(steps, failure->check, names);
        const std::optional<Failure> again = runSequence(shortened, names);
        report(seed, again ? *again : *failure, steps.size(), shortened, names);
    }
    return winecheck::finish("editor_live_fresh");
}
