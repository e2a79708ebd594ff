// Command line of tapestrine-render: parsing into a plain options record, and the usage text.
//
// Callers: main() of tapestrine-render and the tests. Allocates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/render/signals.h"

namespace tapestrine::render {

struct ParamSetting {
    std::string nameOrIndex;
    float value = 0.0f;  // normalised 0..1
};

struct Options {
    std::string plugin;
    bool info = false;
    bool list = false;
    std::vector<ParamSetting> settings;
    std::optional<int32_t> program;
    std::string inPath;
    std::string outPath;
    std::optional<int64_t> impulseAt;
    std::vector<ToneBurst> toneBursts;
    int64_t length = 48000;
    double rate = 48000.0;
    int32_t block = 512;
    double tempo = 120.0;
    double ppq = 0.0;
    bool stopped = false;
    std::string saveChunk;
    std::string loadChunk;
    std::string midiScript;
    std::string loadBank;
    std::string saveBank;
    std::string loadPreset;
    std::string savePreset;
    bool programChunk = false;
    bool time = false;
    bool summary = false;
    bool logEdits = false;
    std::string logFile;
    bool help = false;
};

// Parses argv[1..argc-1]. False with a one-line reason in error for an unknown option, a missing or
// malformed value, or a combination that cannot work (no plug-in, more than one input).
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);

const char* usageText();

}  // namespace tapestrine::render
