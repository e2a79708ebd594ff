// compare: our plug-in's named configurations and LSP Artistic Delay Stereo (eight delays with
// filters and feedback) side by side, in one process, through the offline host's library.
//
// Every instance is first given half a second of wall time with a block now and then, so set-up
// work a plug-in hands to threads of its own is done (LSP configures its delays so), then runs
// untimed for as long as it is then timed (and at least through its whole delay line, so
// first-touch page faults are not counted). The timed audio is cut into
// rounds that go round the instances in turn, so a change in the machine's load falls on all of
// them alike; each cost is the median round. Prints ns per stereo sample, the real-time factor,
// and how many times cheaper than the peer each configuration is.
//
// Usage: compare [--rate HZ] [--block N] [--delays short|long] [--seconds S] [--rounds N]
//                [--only NAME,NAME...] [--peer PATH]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/configurations.h"
#include "bench/plugin_runner.h"

namespace {

using namespace tapestrine::bench;

struct Options {
    double rate = 48000.0;
    int32_t block = 512;
    Delays delays = Delays::Long;
    double seconds = 12.0;  // timed audio per instance
    int rounds = 12;
    std::vector<std::string> only;
    std::string peer = kPeerPluginPath;
};

constexpr double kLineSeconds = 9.0;  // the eight-second line and a second more
constexpr int kSettleSteps = 50;      // blocks of the settling time, 10 ms apart

struct Entry {
    std::string name;
    std::unique_ptr<PluginRunner> runner;
    std::vector<double> roundNs;  // ns per stereo sample of each round
    double median() const {
        std::vector<double> v = roundNs;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    }
    double best() const { return roundNs.empty() ? 0.0 : *std::min_element(roundNs.begin(), roundNs.end()); }
};

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (a == "--rate") {
            o.rate = std::atof(v.c_str());
        } else if (a == "--block") {
            o.block = std::atoi(v.c_str());
        } else if (a == "--delays" && (v == "short" || v == "long")) {
            o.delays = v == "short" ? Delays::Short : Delays::Long;
        } else if (a == "--seconds") {
            o.seconds = std::atof(v.c_str());
        } else if (a == "--rounds") {
            o.rounds = std::atoi(v.c_str());
        } else if (a == "--only") {
            o.only = splitList(v);
        } else if (a == "--peer") {
            o.peer = v;
        } else {
            return false;
        }
    }
    return o.rate >= 8000.0 && o.block >= 1 && o.block <= 65536 && o.seconds > 0.0 && o.rounds >= 1;
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return in ? one + " " + five + " " + fifteen : "unknown";
}

double timeRound(PluginRunner& runner, int64_t blocks) {
    const auto start = std::chrono::steady_clock::now();
    runner.run(blocks);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(stop - start).count() / (double(blocks) * runner.block());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: compare [--rate HZ] [--block N] [--delays short|long] [--seconds S] [--rounds N]\n"
                     "               [--only NAME,NAME...] [--peer PATH]\n");
        return 2;
    }

    std::vector<Entry> entries;
    std::string error;
    entries.push_back({kPeerName, PluginRunner::open(o.peer, o.rate, o.block, peerSettings(o.delays), error), {}});
    if (!entries.back().runner) {
        std::fprintf(stderr, "compare: the peer does not run: %s\n", error.c_str());
        return 1;
    }
    for (const Configuration& c : configurations(o.delays)) {
        if (!o.only.empty() && std::find(o.only.begin(), o.only.end(), c.name) == o.only.end()) continue;
        entries.push_back({c.name, PluginRunner::open(ourPluginPath(), o.rate, o.block, c.settings, error), {}});
        if (!entries.back().runner) {
            std::fprintf(stderr, "compare: %s does not run: %s\n", c.name.c_str(), error.c_str());
            return 1;
        }
    }

    for (int step = 0; step < kSettleSteps; ++step) {
        for (Entry& e : entries) e.runner->run(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string loadBefore = loadAverage();
    const int64_t roundBlocks = entries[0].runner->blocksFor(o.seconds / o.rounds);
    const int64_t warmBlocks = std::max(roundBlocks * o.rounds, entries[0].runner->blocksFor(kLineSeconds));
    for (Entry& e : entries) e.runner->run(warmBlocks);
    for (int r = 0; r < o.rounds; ++r)
        for (Entry& e : entries) e.roundNs.push_back(timeRound(*e.runner, roundBlocks));

    std::printf(
        "compare: %.0f Hz, block %d, %s delays; %.1f s of audio timed per instance in %d rounds, after\n"
        "%.1f s untimed; load average %s before, %s after\n",
        o.rate, o.block, delaysName(o.delays), double(roundBlocks * o.rounds * o.block) / o.rate, o.rounds,
        double(warmBlocks * o.block) / o.rate, loadBefore.c_str(), loadAverage().c_str());
    std::printf("%-24s %12s %10s %14s %12s\n", "instance", "ns/sample", "(best)", "real-time x", "peer/this");
    const double peerNs = entries[0].median();
    for (const Entry& e : entries) {
        const double ns = e.median();
        std::printf("%-24s %12.2f %10.2f %14.1f %12.2f\n", e.name.c_str(), ns, e.best(), 1e9 / (ns * o.rate),
                    peerNs / ns);
    }
    return 0;
}
