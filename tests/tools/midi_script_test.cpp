// MIDI scripts of the offline host: what a script line becomes, what is refused with which line,
// and how the schedule hands the events to the plug-in block by block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/host/midi_schedule.h"
#include "tools/render/midi_script.h"

namespace tapestrine::render {
namespace {

using Bytes = std::array<uint8_t, 3>;

// The rules shown here: "#" starts a comment anywhere on a line, blank lines are skipped, and
// spaces or tabs may lead. "cc ch ctrl value" becomes status 0xB0 + ch - 1. Any other line is a
// frame followed by three raw bytes, each written in decimal or in 0x/0X hex.
TEST(MidiScript, LinesBecomeTimedMessages) {
    std::vector<host::TimedMidi> events;
    std::string error;
    ASSERT_TRUE(
        parseMidiScript("# learned controller\n"
                        "\n"
                        "0 cc 1 64 127\n"
                        "  480\tcc 16 0 0   # last channel\n"
                        "0x100 0x90 60 100\n"
                        "7 255 0 0x7F\n"
                        "010 0XB0 010 0\n",
                        events, error))
        << error;
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].frame, 0);
    EXPECT_EQ(events[0].bytes, (Bytes{0xB0, 64, 127}));
    EXPECT_EQ(events[1].frame, 480);
    // Channel 16 gives 0xB0 + 15 = 0xBF.
    EXPECT_EQ(events[1].bytes, (Bytes{0xBF, 0, 0}));
    // The frame 0x100 is read as hex, giving 256.
    EXPECT_EQ(events[2].frame, 256);
    EXPECT_EQ(events[2].bytes, (Bytes{0x90, 60, 100}));
    // A raw first byte of 255 is accepted as it stands; raw lines only check the 0..255 range.
    EXPECT_EQ(events[3].bytes, (Bytes{0xFF, 0, 0x7F}));
    // A leading zero is decimal, never octal.
    EXPECT_EQ(events[4].frame, 10);
    EXPECT_EQ(events[4].bytes, (Bytes{0xB0, 10, 0}));
}

TEST(MidiScript, BadLinesAreRefusedWithTheirNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 cc 1 64 127\n-1 cc 1 64 0\n", "line 2: bad frame '-1'"},
        {"x cc 1 64 0", "line 1: bad frame 'x'"},
        {"0 cc 0 64 0", "line 1: cc needs a channel 1..16"},
        {"0 cc 17 64 0", "line 1: cc needs a channel 1..16"},
        {"0 cc 1 128 0", "line 1: cc needs a channel 1..16"},
        {"0 cc 1 64 200", "line 1: cc needs a channel 1..16"},
        {"0 176 64 256", "line 1: bad byte '256' (0..255)"},
        {"0 176 64 -1", "line 1: bad byte '-1' (0..255)"},
        {"0 0x0xB0 64 0", "line 1: bad byte '0x0xB0' (0..255)"},
        {"0 0x 64 0", "line 1: bad byte '0x' (0..255)"},
        {"0 176 64", "line 1: expected"},
        {"0 cc 1 64", "line 1: expected"},
        {"\n\n0 176 64 0 9", "line 3: expected"},
        {"0 note 1 64 0", "line 1: expected"},
    };
    for (const auto& c : cases) {
        std::vector<host::TimedMidi> events;
        std::string error;
        EXPECT_FALSE(parseMidiScript(c.text, events, error)) << c.text;
        // rfind(c.error, 0) == 0 only checks that the error starts with the expected text, so
        // anything after that prefix may vary.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(MidiScript, MissingFileIsNamed) {
    std::vector<host::TimedMidi> events;
    std::string error;
    EXPECT_FALSE(readMidiScript("/nonexistent/script.txt", events, error));
    // The message quotes the path and adds the system's text for the failed open.
    EXPECT_EQ(error, "cannot read MIDI script '/nonexistent/script.txt': No such file or directory");
}

// Each block gets the events of its own frames, in time order (same frame: script order), with
// offsets inside the block.
TEST(MidiSchedule, BlocksReceiveTheirOwnEventsWithOffsets) {
    // The events are given out of order. The schedule hands them out by frame, and the two events
    // at frame 64 keep their script order, 4 before 5.
    host::MidiSchedule schedule({{130, {0xB0, 3, 0}},
                                 {0, {0xB0, 1, 0}},
                                 {63, {0xB0, 2, 0}},
                                 {64, {0xB0, 4, 0}},
                                 {64, {0xB0, 5, 0}},
                                 {500, {0xB0, 6, 0}}});
    auto block = [&](int64_t start) {
        std::vector<std::pair<int, int>> got;  // controller, offset
        // A block with nothing due may yield null or an empty list; the lambda treats both as
        // empty.
        if (VstEvents* list = schedule.eventsFor(start, 64)) {
            VstEvent** slots = list->events;
            for (VstInt32 i = 0; i < list->numEvents; ++i) {
                const auto* e = reinterpret_cast<const VstMidiEvent*>(slots[i]);
                EXPECT_EQ(e->type, kVstMidiType);
                EXPECT_EQ(e->byteSize, VstInt32(sizeof(VstMidiEvent)));
                // Each event is recorded as its controller byte and its offset inside the block.
                got.emplace_back(e->midiData[1], e->deltaFrames);
            }
        }
        return got;
    };
    EXPECT_EQ(block(0), (std::vector<std::pair<int, int>>{{1, 0}, {2, 63}}));
    EXPECT_EQ(block(64), (std::vector<std::pair<int, int>>{{4, 0}, {5, 0}}));
    // The event at 130 falls in the block starting at 128, so its offset is 130 - 128 = 2.
    EXPECT_EQ(block(128), (std::vector<std::pair<int, int>>{{3, 2}}));
    EXPECT_TRUE(block(192).empty());
    // countFrom gives the events still ahead of a frame: from 448 only the one at 500 is left,
    // from 501 none.
    EXPECT_EQ(schedule.countFrom(448), 1u);
    EXPECT_EQ(schedule.countFrom(501), 0u);
    // A schedule with no events returns null rather than an empty list.
    EXPECT_EQ(host::MidiSchedule().eventsFor(0, 64), nullptr);
}

}  // namespace
}  // namespace tapestrine::render
