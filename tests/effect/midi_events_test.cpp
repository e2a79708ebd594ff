// processEvents against the controller map: which messages drive which parameter, what the host
// sees as automation, what the editor is told, and event lists a host should never send.
#include <atomic>
#include <climits>
#include <string>

#include "tests/effect/midi_fixture.h"

namespace {

constexpr int32_t kNone = -1;

class MidiEvents : public MidiTest {
protected:
    void SetUp() override {
        MidiTest::SetUp();
        map().setEntry(64, kAmtTap3);
        map().setEntry(0, kOutputGain);  // controller 0 arrives only through a settings file
        map().setEntry(7, kTapPad);
        map().setEntry(20, kZoomDelay);
        map().setEntry(100, kNumParams);  // damaged entries: no parameter behind them
        map().setEntry(101, 250);
        map().setEntry(120, kAmtTap3);  // channel-mode controllers are never looked up
    }
};

TEST_F(MidiEvents, EachMessageDrivesOnlyWhatTheMapAssigns) {
    const struct {
        const char* what;
        MidiBytes bytes;
        int32_t driven;  // parameter automated towards the host, or kNone
        float value;
    } cases[] = {
        {"CC 64 on channel 1", {0xB0, 64, 127}, kAmtTap3, 1.0f},
        {"CC 64 on channel 16", {0xBF, 64, 0}, kAmtTap3, 0.0f},
        {"CC 64 on channel 6, mid value", {0xB5, 64, 64}, kAmtTap3, 64.0f / 127.0f},
        {"controller 0", {0xB0, 0, 127}, kOutputGain, 1.0f},
        {"note on", {0x90, 64, 127}, kNone, 0.0f},
        {"note off", {0x80, 64, 0}, kNone, 0.0f},
        {"poly pressure", {0xA0, 64, 127}, kNone, 0.0f},
        {"program change", {0xC0, 64, 0}, kNone, 0.0f},
        {"pitch bend", {0xE0, 64, 127}, kNone, 0.0f},
        {"SysEx start", {0xF0, 64, 127}, kNone, 0.0f},
        {"timing clock", {0xF8, 64, 127}, kNone, 0.0f},
        {"reset", {0xFF, 64, 127}, kNone, 0.0f},
        {"controller byte with its top bit (masks to 64)", {0xB0, 0xC0, 127}, kNone, 0.0f},
        {"value byte with its top bit", {0xB0, 64, 0xFF}, kNone, 0.0f},
        {"channel-mode controller 120", {0xB0, 120, 127}, kNone, 0.0f},
        {"unassigned controller", {0xB0, 65, 127}, kNone, 0.0f},
        {"entry 216", {0xB0, 100, 127}, kNone, 0.0f},
        {"entry 250", {0xB0, 101, 127}, kNone, 0.0f},
    };
    uint32_t tick = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        effect->setParameter(kAmtTap3, 0.25f);
        effect->setParameter(kOutputGain, 0.25f);
        drainEditor();
        host.clear();
        const uint32_t changeBefore = editor()->getLastMidiChangeTick();
        clock.now = tick += 10;

        EXPECT_EQ(send({c.bytes}), 1);

        // Every MIDI message lights the activity light and stamps the time, whatever it is.
        auto posted = drainEditor();
        ASSERT_EQ(posted.count(kMIDIEvents), 1u);
        EXPECT_EQ(posted[kMIDIEvents].value, 1.0f);
        EXPECT_EQ(effect->getParameter(kMIDIEvents), float(tick));
        EXPECT_EQ(posted.count(kTapPad), 0u);
        if (c.driven == kNone) {
            EXPECT_TRUE(automations().empty());
            EXPECT_EQ(effect->getParameterInternal(kAmtTap3), 0.25f);
            EXPECT_EQ(effect->getParameterInternal(kOutputGain), 0.25f);
            EXPECT_EQ(editor()->getLastMidiChangeTick(), changeBefore);
        } else {
            ASSERT_EQ(automations().size(), 1u);
            EXPECT_EQ(automations()[0], std::make_pair(VstInt32{c.driven}, c.value));
            EXPECT_EQ(effect->getParameterInternal(c.driven), c.value);
            EXPECT_EQ(posted.count(c.driven), 1u);
            EXPECT_EQ(editor()->getLastMidiChangeTick(), tick);
        }
    }
}

// The tap pad is pressed only by the value 127, and a press is never host automation.
TEST_F(MidiEvents, TapPadControllerPressesThePadWithoutAutomation) {
    for (const auto& [value, pressed] : {std::pair{127, 1.0f}, {126, 0.0f}, {0, 0.0f}}) {
        drainEditor();
        send({{0xB3, 7, uint8_t(value)}});
        auto posted = drainEditor();
        ASSERT_EQ(posted.count(kTapPad), 1u) << value;
        EXPECT_EQ(posted[kTapPad].value, pressed) << value;
    }
    EXPECT_TRUE(automations().empty());
}

// ZoomDel is held 0..18 inside the effect: a controller reaches it as the host would, and the
// host records the same 0..1 value it would send back.
TEST_F(MidiEvents, ZoomControllerIsScaledLikeTheHostBoundary) {
    // In Time mode the zoom keeps every value it is given (Tempo and Sync fit it to the bars).
    effect->setParameter(kTimeTempoSync, 0.0f);
    send({{0xB0, 20, 127}});
    EXPECT_EQ(effect->getParameterInternal(kZoomDelay), 18.0f);
    send({{0xB0, 20, 0}});
    EXPECT_EQ(effect->getParameterInternal(kZoomDelay), 0.0f);
    EXPECT_EQ(automations(), (std::vector<std::pair<VstInt32, float>>{{kZoomDelay, 1.0f}, {kZoomDelay, 0.0f}}));
}

// All events of one call take effect at once, in list order, whatever their frame offsets.
TEST_F(MidiEvents, ManyEventsApplyInListOrderRegardlessOfOffsets) {
    map().setEntry(65, kGainTap0);
    EventList events({{0xB0, 64, 10}, {0x90, 60, 100}, {0xB0, 65, 90}, {0xB1, 64, 20}, {0xB0, 64, 30}},
                     {500, 0, 4095, 100, 0});
    EXPECT_EQ(send(events), 1);
    EXPECT_EQ(automations(), (std::vector<std::pair<VstInt32, float>>{{kAmtTap3, 10.0f / 127.0f},
                                                                      {kGainTap0, 90.0f / 127.0f},
                                                                      {kAmtTap3, 20.0f / 127.0f},
                                                                      {kAmtTap3, 30.0f / 127.0f}}));
    EXPECT_EQ(effect->getParameterInternal(kAmtTap3), 30.0f / 127.0f);

    // A long list at every offset of a large block: the last value wins.
    std::vector<MidiBytes> many;
    std::vector<VstInt32> offsets;
    for (int i = 0; i < 4096; ++i) {
        many.push_back({0xB0, 64, uint8_t(i % 128)});
        offsets.push_back(i);
    }
    EventList big(many, offsets);
    host.clear();
    EXPECT_EQ(send(big), 1);
    EXPECT_EQ(automations().size(), 4096u);
    EXPECT_EQ(effect->getParameterInternal(kAmtTap3), float(4095 % 128) / 127.0f);
}

// The host is told of the changes after the events have let go of the engine (a host's answer may
// wait for a thread that waits for the engine), in list order, however many one call brings.
TEST_F(MidiEvents, TheHostHearsOfTheChangesOnceTheEventsHaveLetGoOfTheEngine) {
    std::atomic<int> insideEvents{0};
    host.setOnCall([&](const HostCall&) {
        if (effect->getEngine().processingBusy.load() != 0) ++insideEvents;
    });
    map().setEntry(65, kGainTap0);
    std::vector<MidiBytes> many;
    std::vector<std::pair<VstInt32, float>> expected;
    for (int i = 0; i < 300; ++i) {
        const bool gain = i % 3 == 0;
        many.push_back({0xB0, uint8_t(gain ? 65 : 64), uint8_t(i % 128)});
        expected.emplace_back(gain ? kGainTap0 : kAmtTap3, float(i % 128) / 127.0f);
    }
    EventList events(many);
    EXPECT_EQ(send(events), 1);
    EXPECT_EQ(automations(), expected);
    EXPECT_EQ(insideEvents.load(), 0);
    EXPECT_EQ(effect->getParameterInternal(kAmtTap3), float(299 % 128) / 127.0f);
    EXPECT_EQ(effect->getParameterInternal(kGainTap0), float(297 % 128) / 127.0f);
}

// While the user drags a control, a controller that drives the same parameter is ignored; the
// edit is asked for once and translated from the control's tag.
TEST_F(MidiEvents, ControllerOfTheDraggedParameterIsIgnoredDuringTheDrag) {
    map().setEntry(65, kGainTap0);
    editor()->noteEditState(true, kAmtTap3Display);  // the graph bar of AmtFBT4
    send({{0xB0, 64, 127}, {0xB0, 65, 127}});
    EXPECT_EQ(automations(), (std::vector<std::pair<VstInt32, float>>{{kGainTap0, 1.0f}}));

    editor()->noteEditState(false, kAmtTap3Display);
    send({{0xB0, 64, 127}});
    EXPECT_EQ(automations().back(), std::make_pair(VstInt32{kAmtTap3}, 1.0f));
}

// While learning, a control change only records its controller; the map drives nothing.
TEST_F(MidiEvents, LearningRecordsTheLastControllerAndDrivesNothing) {
    learnOn();
    host.clear();
    send({{0xB2, 64, 127}, {0xB0, 33, 5}, {0x90, 70, 1}, {0xB0, 0x85, 5}});
    EXPECT_TRUE(automations().empty());
    EXPECT_EQ(effect->getEngine().learnedCc, 33);
    EXPECT_NE(effect->getParameterInternal(kMIDILearnVEK417), 0.0f);
}

// Lists a host should never send: nothing is driven, nothing is read past a hole, and the
// answer is always 1.
TEST_F(MidiEvents, EmptyForeignAndDamagedListsDriveNothing) {
    EXPECT_EQ(effect->processEvents(nullptr), 1);
    for (VstInt32 count : {0, -1, INT32_MIN}) {
        EventList events({{0xB0, 64, 127}});
        events.list()->numEvents = count;
        EXPECT_EQ(send(events), 1) << count;
    }
    // A SysEx event and a null pointer that ends a list whose count claims more.
    EventList events({{0xB0, 64, 127}, {0xB0, 64, 127}, {0xB0, 64, 127}});
    events.event(0).type = 6;  // kVstSysExType
    events.list()->events[1] = nullptr;
    events.list()->numEvents = INT32_MAX;
    EXPECT_EQ(send(events), 1);

    EXPECT_TRUE(automations().empty());
    EXPECT_EQ(drainEditor().count(kMIDIEvents), 0u);
    EXPECT_EQ(effect->getParameter(kMIDIEvents), 0.0f);
}

}  // namespace
