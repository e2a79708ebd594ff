// The cases of parameter changes (see change_cases.h).
#include "bench/change_cases.h"

#include "bench/configurations.h"

namespace tapestrine::bench {
namespace {

// Room for any plug-in's parameter text (VST 2.4 asks for 8 characters; many write more).
constexpr size_t kReadTextBytes = 64;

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

std::unique_ptr<PluginRunner> openChangeRunner(const char* configuration, int32_t block, std::string& error) {
    const std::vector<Configuration> list = configurations(Delays::Long);
    const Configuration* config = findConfiguration(list, configuration);
    if (!config) {
        error = std::string("no configuration ") + configuration;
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

const std::vector<ReadCase>& readCases() {
    static const std::vector<ReadCase> cases = {
        {"nothing", ""}, {"Mix", "Mix"}, {"Tempo", "Tempo"}, {"TimeMode", "TimeMode"}, {"every", kSetEvery}};
    return cases;
}

const ReadCase* findReadCase(const std::string& name) {
    for (const ReadCase& c : readCases())
        if (c.name == name) return &c;
    return nullptr;
}

bool readCaseSets(const ReadCase& c, const ParameterChanges& changes, SetRun& run, std::string& error) {
    if (c.set.empty()) {
        run = {};
    } else if (c.set == kSetEvery) {
        run = {0, kEveryParameter, false};
    } else {
        const int32_t which = changes.positionOf(c.set);
        if (which < 0) {
            error = "no parameter " + c.set + " among the changes";
            return false;
        }
        run = {which, 1, false};
    }
    return true;
}

double readEveryParameter(const host::PluginInstance& plugin) {
    // Straight through the plug-in's entry points, as a host's own loop calls them: what is counted
    // is the plug-in's work, not the offline host's strings.
    AEffect* effect = plugin.effect();
    double sum = 0.0;
    const int32_t count = plugin.numParams();
    for (int32_t index = 0; index < count; ++index) sum += double(effect->getParameter(effect, index));
    for (int32_t index = 0; index < count; ++index) {
        char text[kReadTextBytes];
        text[0] = '\0';
        effect->dispatcher(effect, effGetParamDisplay, index, 0, text, 0.0f);
        sum += double(static_cast<unsigned char>(text[0]));
    }
    return sum;
}

}  // namespace tapestrine::bench
