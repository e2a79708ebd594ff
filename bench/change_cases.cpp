// The cases of parameter changes (see change_cases.h).
#include "bench/change_cases.h"

#include "bench/configurations.h"

namespace tapestrine::bench {
namespace {

constexpr double kWarmUpSeconds = 9.0;  // the eight-second line and a second more
// one_knob: the changes that wait before the knob moves (distinct parameters, none of them the knob),
// and how many times it moves in each pause.
constexpr int32_t kWaitingBeforeKnob[] = {0, 8, 88};
constexpr int32_t kKnobSets = 20;

std::vector<PausedCase> makePausedCases() {
    const SetRun every{0, kEveryParameter, false};
    std::vector<PausedCase> cases;
    cases.push_back({"lone", {}, {0, 1, false}, {}});
    cases.push_back({"distinct", {}, {0, kNamedChanges, false}, {}});
    for (int32_t waiting : kWaitingBeforeKnob)
        cases.push_back({"one_knob/" + std::to_string(waiting), {1, waiting, false}, {0, kKnobSets, true}, {}});
    cases.push_back({"every_twice/first", {}, every, every});
    cases.push_back({"every_twice/second", every, every, {}});
    return cases;
}

}  // namespace

std::unique_ptr<PluginRunner> openChangeRunner(int32_t block, std::string& error) {
    const std::vector<Configuration> list = configurations(Delays::Long);
    const Configuration* config = findConfiguration(list, "eight_taps_stages");
    if (!config) {
        error = "no configuration eight_taps_stages";
        return nullptr;
    }
    std::unique_ptr<PluginRunner> runner =
        PluginRunner::open(ourPluginPath(), kChangeRate, block, config->settings, error);
    if (runner) runner->run(runner->blocksFor(kWarmUpSeconds));
    return runner;
}

const std::vector<PausedCase>& pausedCases() {
    static const std::vector<PausedCase> cases = makePausedCases();
    return cases;
}

const PausedCase* findPausedCase(const std::string& name) {
    for (const PausedCase& c : pausedCases())
        if (c.name == name) return &c;
    return nullptr;
}

int32_t setsOf(const SetRun& run, const ParameterChanges& changes) noexcept {
    return run.sets == kEveryParameter ? changes.count() - run.first : run.sets;
}

}  // namespace tapestrine::bench
