// Command-line parsing of the offline host: what it accepts and what it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "tools/render/cli_options.h"

namespace tapestrine::render {
namespace {

// Puts the program name in front as argv[0], so the cases list only options. args is taken by
// value, so the insert leaves the caller's list as it was.
bool parse(std::vector<const char*> args, Options& options, std::string& error) {
    args.insert(args.begin(), "tapestrine-render");
    return parseOptions(static_cast<int>(args.size()), args.data(), options, error);
}

// Mixes the separate form (--set value) with the joined form (--set=3=1, --impulse-at=100) and
// ends with bare flags.
TEST(CliOptions, ParsesAFullCommandLine) {
    Options o;
    std::string error;
    // The parser's error text is printed if it refuses.
    ASSERT_TRUE(parse({"--plugin",
                       "/p/x.so",
                       "--set",
                       "Delay 0 time=0.25",
                       "--set=3=1",
                       "--program",
                       "5",
                       "--impulse-at=100",
                       "--length",
                       "9600",
                       "--out",
                       "o.wav",
                       "--rate",
                       "44100",
                       "--block",
                       "64",
                       "--tempo",
                       "97.5",
                       "--ppq",
                       "2",
                       "--stopped",
                       "--time",
                       "--save-chunk",
                       "c.bin",
                       "--program-chunk",
                       "--load-bank",
                       "in.vkb",
                       "--load-preset",
                       "in.vek",
                       "--save-bank",
                       "out.vkb",
                       "--save-preset",
                       "out.vek",
                       "--info",
                       "--list"},
                      o, error))
        << error;
    EXPECT_EQ(o.plugin, "/p/x.so");
    EXPECT_EQ(o.loadBank, "in.vkb");
    EXPECT_EQ(o.loadPreset, "in.vek");
    EXPECT_EQ(o.saveBank, "out.vkb");
    EXPECT_EQ(o.savePreset, "out.vek");
    ASSERT_EQ(o.settings.size(), 2u);
    // The value "Delay 0 time=0.25" is split at its '=', so a parameter name may hold spaces and
    // digits.
    EXPECT_EQ(o.settings[0].nameOrIndex, "Delay 0 time");
    EXPECT_FLOAT_EQ(o.settings[0].value, 0.25f);
    // In "--set=3=1" the option takes the text after its own '='; "3=1" then splits into the name
    // or index "3" and the value 1.
    EXPECT_EQ(o.settings[1].nameOrIndex, "3");
    EXPECT_FLOAT_EQ(o.settings[1].value, 1.0f);
    EXPECT_EQ(o.program, 5);
    // The impulse is the input that the output file and --time need; without an input, both are
    // refused below.
    EXPECT_EQ(o.impulseAt, 100);
    EXPECT_EQ(o.length, 9600);
    EXPECT_EQ(o.outPath, "o.wav");
    EXPECT_DOUBLE_EQ(o.rate, 44100.0);
    EXPECT_EQ(o.block, 64);
    EXPECT_DOUBLE_EQ(o.tempo, 97.5);
    EXPECT_DOUBLE_EQ(o.ppq, 2.0);
    // Each of these is a bare flag that takes no value.
    EXPECT_TRUE(o.stopped && o.time && o.programChunk && o.info && o.list);
    EXPECT_EQ(o.saveChunk, "c.bin");
}

TEST(CliOptions, ToneBurstsAndSummary) {
    Options o;
    std::string error;
    // Bursts are start@hz pairs joined by commas. A start of 0 is accepted, and the bursts count
    // as the input that --summary needs.
    ASSERT_TRUE(parse({"--plugin", "x.so", "--tone-bursts", "1@440,1.5@660.5,0@20", "--summary"}, o, error)) << error;
    ASSERT_EQ(o.toneBursts.size(), 3u);
    EXPECT_DOUBLE_EQ(o.toneBursts[0].startSeconds, 1.0);
    EXPECT_DOUBLE_EQ(o.toneBursts[0].hz, 440.0);
    EXPECT_DOUBLE_EQ(o.toneBursts[1].startSeconds, 1.5);
    EXPECT_DOUBLE_EQ(o.toneBursts[1].hz, 660.5);
    // The third burst's frequency is not checked here; only the start of 0 matters.
    EXPECT_DOUBLE_EQ(o.toneBursts[2].startSeconds, 0.0);
    EXPECT_TRUE(o.summary);
}

TEST(CliOptions, NameWithEqualsSplitsAtTheLastOne) {
    Options o;
    std::string error;
    // With more than one '=', the last one divides name from value, giving the name "a=b" and the
    // value 0.5.
    ASSERT_TRUE(parse({"--plugin", "x.so", "--set", "a=b=0.5"}, o, error)) << error;
    EXPECT_EQ(o.settings.at(0).nameOrIndex, "a=b");
}

// Each case should be refused alone: no plug-in, a missing or surplus value, a number out of range
// or with trailing text, two input sources, an output or report with no input, or an empty file
// name.
TEST(CliOptions, RefusesBadCommandLines) {
    const std::vector<std::vector<const char*>> cases = {
        {},                                         // no plug-in
        {"--info"},                                 // still no plug-in
        {"--plugin"},                               // value missing
        {"--plugin", "x.so", "--bogus"},            // unknown option
        {"--plugin", "x.so", "--info=1"},           // flag with a value
        {"--plugin", "x.so", "--set", "gain"},      // no value
        {"--plugin", "x.so", "--set", "=0.5"},      // no name
        {"--plugin", "x.so", "--set", "gain=1.5"},  // outside 0..1
        {"--plugin", "x.so", "--set", "gain=-0.1"},
        {"--plugin", "x.so", "--set", "gain=nan"},
        {"--plugin", "x.so", "--set", "gain=0.5x"},
        {"--plugin", "x.so", "--block", "0"},
        {"--plugin", "x.so", "--block", "65537"},
        {"--plugin", "x.so", "--block", "12abc"},
        {"--plugin", "x.so", "--rate", "0"},
        {"--plugin", "x.so", "--program", "-1"},
        {"--plugin", "x.so", "--length", "0"},
        {"--plugin", "x.so", "--impulse-at", "-5"},
        {"--plugin", "x.so", "--in", "a.wav", "--impulse-at", "3"},  // two inputs
        {"--plugin", "x.so", "--out", "o.wav"},                      // output without input
        {"--plugin", "x.so", "--time"},                              // timing without input
        {"--plugin", "x.so", "--summary"},                           // summary without input
        {"--plugin", "x.so", "--tone-bursts", "1"},                  // no frequency
        {"--plugin", "x.so", "--tone-bursts", "1@"},
        {"--plugin", "x.so", "--tone-bursts", "@440"},
        {"--plugin", "x.so", "--tone-bursts", "1@0"},  // no pitch
        {"--plugin", "x.so", "--tone-bursts", "-1@440"},
        {"--plugin", "x.so", "--tone-bursts", "1@440,"},  // an empty burst
        {"--plugin", "x.so", "--tone-bursts", "1@440;2@880"},
        {"--plugin", "x.so", "--tone-bursts", "1@440", "--impulse-at", "3"},  // two inputs
        {"--plugin", "x.so", "--tone-bursts", "1@440", "--in", "a.wav"},
        {"--plugin", "x.so", "--midi", "s.txt"},  // MIDI without input
        {"--plugin", "x.so", "--load-bank"},      // no file named
        {"--plugin", "x.so", "--save-preset", ""},
        {"--plugin", "x.so", "--midi", "", "--impulse-at", "0"},  // no script named
    };
    // Fresh Options and error for each case, so nothing carries over from one case to the next.
    for (const auto& args : cases) {
        Options o;
        std::string error;
        // Labels a failure by its last argument, or "(empty)" for the empty list.
        EXPECT_FALSE(parse(args, o, error)) << (args.empty() ? "(empty)" : args.back());
        // Every refusal has to say why.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace tapestrine::render
