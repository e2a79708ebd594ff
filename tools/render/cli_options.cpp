// Command-line parsing for tapestrine-render. See cli_options.h.
#include "tools/render/cli_options.h"

#include "tools/render/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tapestrine::render {
namespace {

// The whole text must parse: "0.5" passes, while "0.5x", "nan", "inf" and an overflowing "1e999"
// fail, as do values outside min..max. On failure out is left untouched.
bool parseDouble(const std::string& text, double& out, double min, double max) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(value) || value < min || value > max)
        return false;
    out = value;
    return true;
}

bool parseInt(const std::string& text, int64_t& out, int64_t min, int64_t max) {
    // parseInteger takes min and max before out, the reverse of this wrapper's order.
    return parseInteger(text, min, max, out);
}

bool parseSetting(const std::string& text, ParamSetting& out) {
    // The value follows the last '=', so parameter names may themselves contain '='.
    const size_t eq = text.rfind('=');
    // eq == 0 rejects an empty name such as "=0.5"; values outside 0..1 fail. "Mix=a=0.3" sets
    // parameter "Mix=a" to 0.3.
    if (eq == std::string::npos || eq == 0) return false;
    double value = 0.0;
    if (!parseDouble(text.substr(eq + 1), value, 0.0, 1.0)) return false;
    out.nameOrIndex = text.substr(0, eq);
    out.value = static_cast<float>(value);
    return true;
}

// "SECONDS@HZ[,SECONDS@HZ...]": a start time from 0 and a frequency above 0 for each burst.
bool parseToneBursts(const std::string& text, std::vector<ToneBurst>& out) {
    // Bursts gather in a local vector and replace out only when every item parses, so a bad list
    // leaves earlier bursts in place and a good one replaces them instead of adding.
    std::vector<ToneBurst> bursts;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        // E.g. "0@440,1.5@880" gives the items "0@440" and "1.5@880"; a trailing comma yields an
        // empty item, which has no '@' and fails.
        const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const size_t at = item.find('@');
        ToneBurst burst;
        if (at == std::string::npos || !parseDouble(item.substr(0, at), burst.startSeconds, 0.0, 1e6) ||
            !parseDouble(item.substr(at + 1), burst.hz, 1e-3, 1e6))
            return false;
        bursts.push_back(burst);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    out = bursts;
    return true;
}

using Handler = bool (*)(Options&, const std::string&);

// Options whose value is a file name: any text but an empty one.
template <std::string Options::*field>
bool setText(Options& o, const std::string& v) {
    // The field is set even when empty; the false return then becomes a "bad value" error.
    o.*field = v;
    return !v.empty();
}

// One row per option: its name, whether it needs a value, and the handler that stores that value
// into Options, returning false to reject it.
struct OptionEntry {
    const char* name;
    bool takesValue;
    Handler handle;
};

// Upper bound for --length and --impulse-at: 2^30 frames.
constexpr int64_t kMaxLength = int64_t{1} << 30;

// Looked up by a linear scan; each name appears once, so the row order does not matter.
const OptionEntry kOptions[] = {
    {"--plugin", true, setText<&Options::plugin>},
    {"--info", false, [](Options& o, const std::string&) { return o.info = true; }},
    {"--list", false, [](Options& o, const std::string&) { return o.list = true; }},
    {"--set", true,
     [](Options& o, const std::string& v) {
         ParamSetting s;
         if (!parseSetting(v, s)) return false;
         o.settings.push_back(s);
         return true;
     }},
    {"--program", true,
     [](Options& o, const std::string& v) {
         int64_t n = 0;
         // program is set only after the range check, so a rejected value leaves it as it was.
         if (!parseInt(v, n, 0, INT32_MAX)) return false;
         o.program = static_cast<int32_t>(n);
         return true;
     }},
    {"--in", true, setText<&Options::inPath>},
    {"--out", true, setText<&Options::outPath>},
    {"--impulse-at", true,
     [](Options& o, const std::string& v) {
         int64_t n = 0;
         // Setting impulseAt makes it count as an input source in parseOptions.
         if (!parseInt(v, n, 0, kMaxLength)) return false;
         o.impulseAt = n;
         return true;
     }},
    {"--tone-bursts", true, [](Options& o, const std::string& v) { return parseToneBursts(v, o.toneBursts); }},
    {"--length", true, [](Options& o, const std::string& v) { return parseInt(v, o.length, 1, kMaxLength); }},
    {"--rate", true, [](Options& o, const std::string& v) { return parseDouble(v, o.rate, 1000.0, 1536000.0); }},
    {"--block", true,
     [](Options& o, const std::string& v) {
         int64_t n = 0;
         // The same 1..65536 range that Renderer clamps to.
         if (!parseInt(v, n, 1, 65536)) return false;
         o.block = static_cast<int32_t>(n);
         return true;
     }},
    {"--tempo", true, [](Options& o, const std::string& v) { return parseDouble(v, o.tempo, 1.0, 999.0); }},
    {"--ppq", true, [](Options& o, const std::string& v) { return parseDouble(v, o.ppq, 0.0, 1e9); }},
    {"--stopped", false, [](Options& o, const std::string&) { return o.stopped = true; }},
    {"--save-chunk", true, setText<&Options::saveChunk>},
    {"--load-chunk", true, setText<&Options::loadChunk>},
    {"--load-bank", true, setText<&Options::loadBank>},
    {"--save-bank", true, setText<&Options::saveBank>},
    {"--load-preset", true, setText<&Options::loadPreset>},
    {"--save-preset", true, setText<&Options::savePreset>},
    {"--midi", true, setText<&Options::midiScript>},
    {"--program-chunk", false, [](Options& o, const std::string&) { return o.programChunk = true; }},
    {"--time", false, [](Options& o, const std::string&) { return o.time = true; }},
    {"--summary", false, [](Options& o, const std::string&) { return o.summary = true; }},
    {"--log-edits", false, [](Options& o, const std::string&) { return o.logEdits = true; }},
    {"--log-file", true,
     [](Options& o, const std::string& v) {
         o.logFile = v;
         // A --log-file also turns on logEdits.
         o.logEdits = true;
         return !v.empty();
     }},
    {"--help", false, [](Options& o, const std::string&) { return o.help = true; }},
};

// Exact, case-sensitive match against kOptions; nullptr for anything else.
const OptionEntry* findOption(const std::string& name) {
    for (const OptionEntry& entry : kOptions)
        if (name == entry.name) return &entry;
    return nullptr;
}

}  // namespace

bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    // out is reset first, so nothing from an earlier call carries over.
    out = Options{};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        const size_t eq = arg.find('=');
        // Only arguments starting with "--" are split, at their first '=': "--set=Gain=0.5" gives
        // "--set" and "Gain=0.5". An argument without "--" is looked up whole and reported as
        // unknown.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionEntry* option = findOption(arg);
        if (option == nullptr) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (option->takesValue && !inlineValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // The next argument is taken as the value even when it starts with "--": "--out
            // --time" names an output file "--time".
            value = argv[++i];
        } else if (!option->takesValue && inlineValue) {
            error = arg + " takes no value";
            return false;
        }
        // Handlers run in command-line order, so repeated --set entries append while a repeated
        // single-value option keeps its last value.
        if (!option->handle(out, value)) {
            error = "bad value for " + arg + ": '" + value + "'";
            return false;
        }
    }
    // --help skips every check below, so it succeeds even without --plugin.
    if (out.help) return true;
    if (out.plugin.empty()) {
        error = "--plugin is required";
        return false;
    }
    // Counts the input sources given; e.g. --in together with --impulse-at gives 2 and fails.
    const int inputs = int{!out.inPath.empty()} + int{out.impulseAt.has_value()} + int{!out.toneBursts.empty()};
    if (inputs > 1) {
        error = "--in, --impulse-at and --tone-bursts exclude each other";
        return false;
    }
    // Options that consume audio are refused without a source; --info, --list and the chunk, bank
    // and preset options need none.
    if (inputs == 0 && (out.time || out.summary || !out.outPath.empty() || !out.midiScript.empty())) {
        error = "--out, --time, --summary and --midi need an input: --in, --impulse-at or --tone-bursts";
        return false;
    }
    return true;
}

const char* usageText() {
    // A string literal, so the returned pointer stays valid for the whole run.
    return "usage: tapestrine-render --plugin PATH [options]\n"
           "  --info                 print name, vendor, product, version, counts, unique ID, flags, category\n"
           "  --list                 print every parameter: index, name, label, display text, value\n"
           "  --set NAME|INDEX=V     set a parameter (normalised 0..1); repeatable, applied in order\n"
           "  --program N            select program N before the settings\n"
           "  --load-chunk FILE      restore the plug-in's chunk from FILE (bank unless --program-chunk)\n"
           "  --save-chunk FILE      save the plug-in's chunk to FILE after all settings\n"
           "  --program-chunk        use the current program's chunk instead of the bank's\n"
           "  --load-bank FILE       load a VEK 417 Tapestrine bank file (.vkb) and select its first program\n"
           "  --load-preset FILE     load a VEK 417 Tapestrine preset file (.vek) into the current program\n"
           "  --save-bank FILE       save the bank as a bank file after all settings\n"
           "  --save-preset FILE     save the current program as a preset file after all settings\n"
           "  --in FILE              audio input (mono is duplicated to both channels)\n"
           "  --impulse-at N         generate an input: a unit impulse at frame N ...\n"
           "  --tone-bursts LIST     generate an input: decaying 80 ms sine bursts, LIST is\n"
           "                         SECONDS@HZ[,SECONDS@HZ...] (amplitude 0.5, 20 ms decay) ...\n"
           "  --length N             ... in N frames (default 48000)\n"
           "  --out FILE             write the processed audio as 32-bit float stereo WAV\n"
           "  --midi FILE            send the MIDI messages of a script while rendering; one per line:\n"
           "                         'FRAME cc CHANNEL CONTROLLER VALUE' or 'FRAME STATUS DATA1 DATA2'\n"
           "                         (decimal or 0x hex; '#' starts a comment)\n"
           "  --rate HZ              sample rate for generated input (default 48000; files keep theirs)\n"
           "  --block N              block size, 1..65536 (default 512)\n"
           "  --tempo BPM            tempo reported to the plug-in (default 120)\n"
           "  --ppq P                quarter-note position of the first frame (default 0)\n"
           "  --stopped              report the transport as stopped (default playing)\n"
           "  --time                 print processing time: ns per stereo sample and real-time factor\n"
           "                         (audio time / processing time)\n"
           "  --summary              print length, peak and onsets (sounds starting out of quiet)\n"
           "                         of the input and the output\n"
           "  --log-edits            log automate, begin/end edit and update-display calls to stderr\n"
           "  --log-file FILE        ... to FILE instead\n";
}

}  // namespace tapestrine::render
