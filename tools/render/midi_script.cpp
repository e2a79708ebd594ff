// Parsing of MIDI scripts. See midi_script.h.
#include "tools/render/midi_script.h"

#include <cctype>
#include <sstream>

#include "tools/host/input_file.h"
#include "tools/render/number_text.h"

namespace tapestrine::render {
namespace {

// Frames a render can reach (the render tool's longest input).
constexpr int64_t kMaxFrame = int64_t{1} << 40;
// A script is read whole into memory; one this long is a wrong file, not a schedule.
constexpr uint64_t kMaxScriptBytes = uint64_t{64} * 1024 * 1024;

// Decimal, or hexadecimal after "0x"; a leading 0 is no octal sign.
bool parseNumber(const std::string& word, int64_t min, int64_t max, int64_t& out) {
    // A word counts as hexadecimal only when something follows the "0x", so a bare "0x" goes to
    // the decimal path and is refused there. With base 10 forced, "010" reads as ten.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    if (!hex) return parseInteger(word, min, max, out);
    const std::string digits = word.substr(2);
    // strtoll in base 16 would also take a sign, leading spaces or a second "0x" prefix, so "0x-5"
    // or "0x0x5" would pass. Checking every character first limits hex words to plain digits.
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return parseInteger(digits, min, max, out, 16);
}

// The caller passes only non-empty word lists, so words[0] always exists. The frame must fall in
// 0..kMaxFrame.
bool parseLine(const std::vector<std::string>& words, host::TimedMidi& event, std::string& reason) {
    int64_t frame = 0;
    if (!parseNumber(words[0], 0, kMaxFrame, frame)) {
        reason = "bad frame '" + words[0] + "'";
        return false;
    }
    event.frame = frame;
    const bool controlChange = words.size() > 1 && words[1] == "cc";
    // A line with "cc" as its second word but not exactly five words gets no other reading. It
    // falls through to the format error below.
    if (controlChange && words.size() == 5) {
        int64_t channel = 0, controller = 0, value = 0;
        if (!parseNumber(words[2], 1, 16, channel) || !parseNumber(words[3], 0, 127, controller) ||
            !parseNumber(words[4], 0, 127, value)) {
            reason = "cc needs a channel 1..16, a controller and a value 0..127";
            return false;
        }
        // This is the control-change status with the channel in its low four bits. For example,
        // "480 cc 2 7 100" gives frame 480 and bytes {0xB1, 7, 100}.
        event.bytes = {uint8_t(0xB0 + channel - 1), uint8_t(controller), uint8_t(value)};
        return true;
    }
    if (!controlChange && words.size() == 4) {
        // The raw form checks only the 0..255 range. The first byte is not required to be a status
        // byte.
        for (size_t b = 0; b < 3; ++b) {
            int64_t byte = 0;
            if (!parseNumber(words[b + 1], 0, 255, byte)) {
                reason = "bad byte '" + words[b + 1] + "' (0..255)";
                return false;
            }
            event.bytes[b] = uint8_t(byte);
        }
        return true;
    }
    reason = "expected 'FRAME cc CHANNEL CONTROLLER VALUE' or 'FRAME STATUS DATA1 DATA2'";
    return false;
}

}  // namespace

bool parseMidiScript(const std::string& text, std::vector<host::TimedMidi>& out, std::string& error) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    // Lines are numbered from 1 and include blank and comment lines, so the number in an error
    // matches the line in the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t hash = line.find('#');
        // A '#' anywhere starts a comment, so "0 144 60 100 # note" parses as four words.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;) words.push_back(word);
        if (words.empty()) continue;
        host::TimedMidi event;
        std::string reason;
        // Parsing stops at the first bad line. out then still holds the events of the lines before
        // it, in file order, unsorted.
        if (!parseLine(words, event, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        out.push_back(event);
    }
    return true;
}

bool readMidiScript(const std::string& path, std::vector<host::TimedMidi>& out, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string reason;
    // The size cap refuses an oversized file before it is parsed.
    if (!host::readInputFile(path, kMaxScriptBytes, bytes, reason)) {
        error = "cannot read MIDI script '" + path + "': " + reason;
        return false;
    }
    if (!parseMidiScript(std::string(bytes.begin(), bytes.end()), out, error)) {
        error = "MIDI script '" + path + "' " + error;
        return false;
    }
    return true;
}

}  // namespace tapestrine::render
