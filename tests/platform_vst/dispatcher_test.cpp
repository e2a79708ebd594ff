// The dispatcher seen from the host: which virtual each opcode reaches, what bad input is refused,
// the editor opcodes, effClose, and that exceptions stay inside the plug-in.
#include "tests/platform_vst/probe_effect.h"
#include "tests/support/recording_host.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// The fixture keeps the ProbeEffect on the heap because effClose deletes it; the effect's
// destructor sets effectDeleted, which tells TearDown whether a test already closed it.
class DispatcherTest : public ::testing::Test {
protected:
    // The effect gets the recording host's callback, so every call it makes back to the host is
    // recorded by RecordingHost.
    void SetUp() override {
        effect = new ProbeEffect(host.callback(), &effectDeleted);
        aeffect = effect->getAeffect();
    }
    // Ending through effClose mirrors how a host finishes with the effect, and skipping it once
    // the effect is gone keeps the dispatcher from touching freed memory.
    void TearDown() override {
        if (!effectDeleted) call(effClose);
    }
    // Every call goes through the AEffect's C dispatcher pointer with the AEffect itself as first
    // argument, as a host makes it; the defaults cover opcodes that ignore some arguments.
    VstIntPtr call(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f) {
        return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
    }

    RecordingHost host;
    bool effectDeleted = false;
    ProbeEffect* effect = nullptr;
    AEffect* aeffect = nullptr;
};

// The pointer a case passes: nothing, a text buffer pre-filled with "in", a one-event VstEvents
// list, or the address of a void* that receives chunk data.
enum class Ptr { None, Text, Events, ChunkOut };

// One row of the opcode table: the host's arguments, the single log entry the effect must record,
// and the value the dispatcher must return.
struct OpcodeCase {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
    Ptr ptr;
    const char* reached;  // the virtual's log entry; "" when no virtual is involved
    VstIntPtr result;
};

TEST_F(DispatcherTest, EachOpcodeReachesItsVirtualWithTheHostsArguments) {
    // The expected entries show how arguments are forwarded: effSetProgram passes value as the
    // program, effSetSampleRate passes opt, effMainsChanged with value 0 calls suspend, and the
    // chunk opcodes read index 1 as preset and 0 as bank, with value as the size for effSetChunk.
    // effGetVstVersion and effSetSpeakerArrangement reach no virtual, and an unknown opcode such
    // as 9999 returns 0.
    const OpcodeCase cases[] = {
        {effOpen, 0, 0, 0, Ptr::None, "open", 0},
        {effSetProgram, 0, 1, 0, Ptr::None, "setProgram(1)", 0},
        {effGetProgram, 0, 0, 0, Ptr::None, "getProgram", 2},
        {effSetProgramName, 0, 0, 0, Ptr::Text, "setProgramName(in)", 0},
        {effGetProgramName, 0, 0, 0, Ptr::Text, "getProgramName", 0},
        {effGetParamLabel, 4, 0, 0, Ptr::Text, "getParameterLabel(4)", 0},
        {effGetParamDisplay, 0, 0, 0, Ptr::Text, "getParameterDisplay(0)", 0},
        {effGetParamName, 2, 0, 0, Ptr::Text, "getParameterName(2)", 0},
        {effSetSampleRate, 0, 0, 96000.0f, Ptr::None, "setSampleRate(96000)", 0},
        {effSetBlockSize, 0, 512, 0, Ptr::None, "setBlockSize(512)", 0},
        {effMainsChanged, 0, 0, 0, Ptr::None, "suspend", 0},
        {effGetChunk, 0, 0, 0, Ptr::ChunkOut, "getChunk(bank)", 12},
        {effGetChunk, 1, 0, 0, Ptr::ChunkOut, "getChunk(preset)", 12},
        {effSetChunk, 1, 12, 0, Ptr::Text, "setChunk(12,preset)", 0},
        {effSetChunk, 0, 40, 0, Ptr::Text, "setChunk(40,bank)", 0},
        {effProcessEvents, 0, 0, 0, Ptr::Events, "processEvents(1)", 1},
        {effCanBeAutomated, 3, 0, 0, Ptr::None, "canParameterBeAutomated(3)", 1},
        {effString2Parameter, 1, 0, 0, Ptr::Text, "string2parameter(1,in)", 1},
        // The bank behind the host's programs may be larger than numPrograms.
        {effGetProgramNameIndexed, 258, 0, 0, Ptr::Text, "getProgramNameIndexed(0,258)", 1},
        {effGetInputProperties, 1, 0, 0, Ptr::Text, "getInputProperties(1)", 1},
        {effGetOutputProperties, 0, 0, 0, Ptr::Text, "getOutputProperties(0)", 1},
        {effGetPlugCategory, 0, 0, 0, Ptr::None, "getPlugCategory", kPlugCategEffect},
        {effSetBypass, 0, 1, 0, Ptr::None, "setBypass(1)", 1},
        {effGetEffectName, 0, 0, 0, Ptr::Text, "getEffectName", 1},
        {effGetVendorString, 0, 0, 0, Ptr::Text, "getVendorString", 1},
        {effGetProductString, 0, 0, 0, Ptr::Text, "getProductString", 1},
        {effGetVendorVersion, 0, 0, 0, Ptr::None, "getVendorVersion", 0x01070000},
        {effCanDo, 0, 0, 0, Ptr::Text, "canDo(in)", 0},
        {effGetTailSize, 0, 0, 0, Ptr::None, "getGetTailSize", 77},
        {effGetVstVersion, 0, 0, 0, Ptr::None, "", 2400},
        {effBeginSetProgram, 0, 0, 0, Ptr::None, "beginSetProgram", 1},
        {effEndSetProgram, 0, 0, 0, Ptr::None, "endSetProgram", 1},
        {effStartProcess, 0, 0, 0, Ptr::None, "startProcess", 1},
        {effStopProcess, 0, 0, 0, Ptr::None, "stopProcess", 1},
        {effSetProcessPrecision, 0, kVstProcessPrecision64, 0, Ptr::None, "setProcessPrecision(1)", 1},
        {effSetSpeakerArrangement, 0, 0, 0, Ptr::None, "", 0},
        {9999, 0, 0, 0, Ptr::None, "", 0},
    };
    for (const OpcodeCase& c : cases) {
        // The trace names the opcode and index, so a failure inside the loop points at its row.
        SCOPED_TRACE("opcode " + std::to_string(c.opcode) + " index " + std::to_string(c.index));
        // Clearing the log for each row makes the check exact: afterwards it must hold that row's
        // entry and nothing else.
        effect->log.clear();
        // A fresh buffer per row starts as "in", which is why the text-taking virtuals log "(in)"
        // and why text written by an earlier row cannot leak into the next.
        alignas(8) char buffer[256] = "in";
        void* chunkData = nullptr;
        // The MIDI event is zeroed apart from its type and size; the probe reads only numEvents,
        // giving "processEvents(1)".
        VstMidiEvent midi{kVstMidiType, sizeof(VstMidiEvent), 0, 0, 0, 0, {0, 0, 0, 0}, 0, 0, 0, 0};
        VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&midi), nullptr}};
        void* ptr = c.ptr == Ptr::Text       ? static_cast<void*>(buffer)
                    : c.ptr == Ptr::Events   ? static_cast<void*>(&events)
                    : c.ptr == Ptr::ChunkOut ? static_cast<void*>(&chunkData)
                                             : nullptr;
        EXPECT_EQ(c.result, call(c.opcode, c.index, c.value, ptr, c.opt));
        // An empty reached string means the dispatcher must answer on its own, with no virtual
        // logged.
        if (*c.reached) {
            EXPECT_EQ(std::vector<std::string>{c.reached}, effect->log);
        } else {
            EXPECT_TRUE(effect->log.empty());
        }
        // For effGetChunk the dispatcher must store the effect's own chunk pointer through ptr;
        // the returned 12 is sizeof(chunk) from the probe.
        if (c.ptr == Ptr::ChunkOut) {
            EXPECT_EQ(static_cast<void*>(effect->chunk), chunkData);
        }
    }
}

// Each getter copies the effect's text into the host's buffer: getProgramName writes "Prog", the
// parameter text getters write "txt", getProgramNameIndexed writes "Named", and the name getters
// write their own name.
TEST_F(DispatcherTest, TextsFromTheEffectReachTheHostsBuffer) {
    char buffer[64];
    call(effGetProgramName, 0, 0, buffer);
    EXPECT_STREQ("Prog", buffer);
    call(effGetParamDisplay, 1, 0, buffer);
    EXPECT_STREQ("txt", buffer);
    call(effGetProgramNameIndexed, 7, 0, buffer);
    EXPECT_STREQ("Named", buffer);
    call(effGetVendorString, 0, 0, buffer);
    EXPECT_STREQ("getVendorString", buffer);
}

// Value 1 calls resume, whose base part asks the effect canDo("receiveVstMidiEvent"); value 0 then
// calls suspend, so the log holds the three entries in call order.
TEST_F(DispatcherTest, MainsOnResumesAndOffSuspends) {
    call(effMainsChanged, 0, 1);
    call(effMainsChanged, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"resume", "canDo(receiveVstMidiEvent)", "suspend"}), effect->log);
}

// One invalid call: a label for the trace, the host's arguments, whether a real buffer is passed
// as ptr, and the value the dispatcher must return without reaching the effect.
struct BadCase {
    const char* what;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    bool withBuffer;
    VstIntPtr result;
};

TEST_F(DispatcherTest, BadIndicesAndNullPointersReachNoVirtual) {
    // Indices are refused at numPrograms or numParams and below 0, and a program of INTPTR_MAX
    // must not land in range once narrowed to 32 bits. Refused chunk loads (null data, zero or
    // negative size) return -1 instead of 0, and every editor opcode answers 0 while no editor is
    // set.
    const BadCase cases[] = {
        {"program == numPrograms", effSetProgram, 0, ProbeEffect::kPrograms, false, 0},
        {"negative program", effSetProgram, 0, -1, false, 0},
        {"program past 32 bits", effSetProgram, 0, static_cast<VstIntPtr>(INTPTR_MAX), false, 0},
        {"null program name", effSetProgramName, 0, 0, false, 0},
        {"null program name buffer", effGetProgramName, 0, 0, false, 0},
        {"label index == numParams", effGetParamLabel, ProbeEffect::kParams, 0, true, 0},
        {"display index negative", effGetParamDisplay, -1, 0, true, 0},
        {"name index huge", effGetParamName, INT32_MAX, 0, true, 0},
        {"null display buffer", effGetParamDisplay, 0, 0, false, 0},
        {"negative block size", effSetBlockSize, 0, -1, false, 0},
        {"null chunk out pointer", effGetChunk, 0, 0, false, 0},
        {"null chunk data", effSetChunk, 0, 100, false, -1},
        {"empty chunk", effSetChunk, 0, 0, true, -1},
        {"negative chunk size", effSetChunk, 1, -5, true, -1},
        {"null events", effProcessEvents, 0, 0, false, 0},
        {"automatable index == numParams", effCanBeAutomated, ProbeEffect::kParams, 0, false, 0},
        {"string2parameter index negative", effString2Parameter, -1, 0, true, 0},
        {"string2parameter null text", effString2Parameter, 0, 0, false, 0},
        {"null indexed program name", effGetProgramNameIndexed, 0, 0, false, 0},
        {"null input properties", effGetInputProperties, 0, 0, false, 0},
        {"null output properties", effGetOutputProperties, 0, 0, false, 0},
        {"null effect name", effGetEffectName, 0, 0, false, 0},
        {"null vendor", effGetVendorString, 0, 0, false, 0},
        {"null product", effGetProductString, 0, 0, false, 0},
        {"null canDo text", effCanDo, 0, 0, false, 0},
        {"rect without editor", effEditGetRect, 0, 0, true, 0},
        {"open without editor", effEditOpen, 0, 0, true, 0},
        {"close without editor", effEditClose, 0, 0, false, 0},
        {"idle without editor", effEditIdle, 0, 0, false, 0},
        {"key without editor", effEditKeyDown, 'a', 0, false, 0},
        {"knob mode without editor", effSetEditKnobMode, 0, 2, false, 0},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        effect->log.clear();
        alignas(8) char buffer[64] = "untouched";
        EXPECT_EQ(c.result, call(c.opcode, c.index, c.value, c.withBuffer ? buffer : nullptr));
        // The message, and with it log.front(), is evaluated only when the expectation fails, that
        // is when the log is not empty, so it names the virtual that was wrongly reached.
        EXPECT_TRUE(effect->log.empty()) << effect->log.front();
    }
}

// With a 64-bit VstIntPtr, INT32_MAX + 1 is a size no 32-bit count holds; the dispatcher must
// answer -1 before any virtual runs.
TEST_F(DispatcherTest, ChunkSizeBeyond32BitsIsRefused) {
    // A 32-bit VstIntPtr cannot hold a value past INT32_MAX, so there is nothing to test.
    if (sizeof(VstIntPtr) < 8) GTEST_SKIP() << "a 32-bit value cannot exceed the range";
    char buffer[8] = {};
    EXPECT_EQ(-1, call(effSetChunk, 0, static_cast<VstIntPtr>(INT32_MAX) + 1, buffer));
    EXPECT_TRUE(effect->log.empty());
}

// The editor is created on the heap because the effect takes it over: effClose deletes it, which
// editorDeleted shows at the end.
TEST_F(DispatcherTest, EditorOpcodesReachTheEditor) {
    bool editorDeleted = false;
    auto* editor = new ProbeEditor(effect, &editorDeleted);
    effect->setEditor(editor);

    ERect* rect = nullptr;
    // effEditGetRect writes the editor's own ERect pointer through ptr and returns 1; a null ptr
    // returns 0 instead.
    EXPECT_EQ(1, call(effEditGetRect, 0, 0, &rect));
    ASSERT_EQ(&editor->rect_, rect);
    EXPECT_EQ(0, call(effEditGetRect, 0, 0, nullptr));

    int parent = 0;
    // effEditOpen hands ptr to the editor as the parent window and returns 1, after which the
    // editor reports itself open.
    EXPECT_EQ(1, call(effEditOpen, 0, 0, &parent));
    EXPECT_TRUE(editor->isOpen());
    call(effEditIdle);
    call(effEditIdle);
    EXPECT_EQ(2, editor->idles);
    // effEditKeyDown builds a VstKeyCode from index as the character, value as the virtual key and
    // opt as the modifier: 'q', 3 and 2.0f here.
    EXPECT_EQ(1, call(effEditKeyDown, 'q', 3, nullptr, 2.0f));
    EXPECT_EQ('q', editor->lastKey.character);
    EXPECT_EQ(3, editor->lastKey.virt);
    EXPECT_EQ(2, editor->lastKey.modifier);
    // Modifiers that no byte holds arrive as none.
    for (float odd : {std::nanf(""), -1.0f, 256.0f, 1.0e30f}) {
        call(effEditKeyDown, 'q', 3, nullptr, odd);
        EXPECT_EQ(0, editor->lastKey.modifier) << odd;
    }
    // effSetEditKnobMode passes value as the mode and returns the editor's answer.
    EXPECT_EQ(1, call(effSetEditKnobMode, 0, 2));
    EXPECT_EQ(2, editor->knobMode);
    // Closing the editor window leaves the editor object alive; it is deleted only with the
    // effect.
    call(effEditClose);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FALSE(editorDeleted);
    call(effClose);
    EXPECT_TRUE(editorDeleted);
}

// The editor flag in the AEffect follows setEditor: set for a non-null editor, cleared for null.
// Clearing it also keeps the fixture's effClose away from this stack-owned editor.
TEST_F(DispatcherTest, SetEditorSetsAndClearsTheEditorFlag) {
    EXPECT_EQ(0, aeffect->flags & effFlagsHasEditor);
    ProbeEditor editor(effect, nullptr);
    effect->setEditor(&editor);
    EXPECT_EQ(effFlagsHasEditor, aeffect->flags & effFlagsHasEditor);
    effect->setEditor(nullptr);
    EXPECT_EQ(0, aeffect->flags & effFlagsHasEditor);
    EXPECT_EQ(nullptr, effect->currentEditor());
}

// Built without the fixture because effClose deletes the effect here; the journal outlives it and
// shows close running before the destructor, and the editor goes with the effect.
TEST(DispatcherClose, EffCloseClosesThenDeletesTheEffectAndItsEditor) {
    RecordingHost host;
    std::vector<std::string> journal;
    bool effectDeleted = false;
    bool editorDeleted = false;
    auto* effect = new ProbeEffect(host.callback(), &effectDeleted, &journal);
    effect->setEditor(new ProbeEditor(effect, &editorDeleted));
    AEffect* aeffect = effect->getAeffect();
    EXPECT_EQ(1, aeffect->dispatcher(aeffect, effClose, 0, 0, nullptr, 0.0f));
    EXPECT_EQ((std::vector<std::string>{"close", "destroyed"}), journal);
    EXPECT_TRUE(effectDeleted);
    EXPECT_TRUE(editorDeleted);
}

// With throwing set, every virtual records its entry and then throws; the dispatcher must catch it
// and return 0 for each opcode listed, and the parameter and audio trampolines must swallow it
// too, getParameter then answering 0.0f.
TEST_F(DispatcherTest, NoExceptionCrossesTheCBoundary) {
    effect->throwing = true;
    const VstInt32 opcodes[] = {effOpen,
                                effSetProgram,
                                effGetProgram,
                                effGetProgramName,
                                effGetParamDisplay,
                                effGetParamName,
                                effSetSampleRate,
                                effMainsChanged,
                                effGetChunk,
                                effSetChunk,
                                effProcessEvents,
                                effCanBeAutomated,
                                effString2Parameter,
                                effGetEffectName,
                                effCanDo,
                                effGetPlugCategory,
                                effSetBypass,
                                effStartProcess,
                                effStopProcess};
    alignas(8) char buffer[64] = "x";
    VstEvents events{0, 0, {nullptr, nullptr}};
    for (VstInt32 opcode : opcodes) {
        SCOPED_TRACE(opcode);
        // effProcessEvents gets an empty VstEvents; every other opcode gets the text buffer.
        void* ptr = opcode == effProcessEvents ? static_cast<void*>(&events) : buffer;
        // Starting at 1 proves that the 0 checked afterwards came from the call.
        VstIntPtr result = 1;
        // value 1 and opt 44100 give each opcode workable arguments, such as program 1, mains on
        // and a sample rate.
        EXPECT_NO_THROW(result = call(opcode, 0, 1, ptr, 44100.0f));
        EXPECT_EQ(0, result);
    }
    float left[4] = {}, right[4] = {};
    float* channels[2] = {left, right};
    EXPECT_NO_THROW(aeffect->setParameter(aeffect, 1, 0.5f));
    EXPECT_NO_THROW(EXPECT_EQ(0.0f, aeffect->getParameter(aeffect, 1)));
    EXPECT_NO_THROW(aeffect->processReplacing(aeffect, channels, channels, 4));
    EXPECT_FALSE(effect->log.empty());  // the virtuals were reached and did throw

    // A close that throws still ends with the object gone: the host never calls it again.
    EXPECT_EQ(1, call(effClose));
    EXPECT_TRUE(effectDeleted);
}

// An AEffect whose object points at the effect but whose magic is left unset must be refused like
// a null one: the dispatcher returns 0, getParameter returns 0.0f, the others do nothing, and the
// log stays empty.
TEST_F(DispatcherTest, CallsWithANullOrForeignAeffectAreIgnored) {
    AEffect foreign{};
    foreign.object = effect;  // right object, but not our magic
    EXPECT_EQ(0, aeffect->dispatcher(nullptr, effGetVendorVersion, 0, 0, nullptr, 0.0f));
    EXPECT_EQ(0, aeffect->dispatcher(&foreign, effGetVendorVersion, 0, 0, nullptr, 0.0f));
    aeffect->setParameter(nullptr, 0, 1.0f);
    EXPECT_EQ(0.0f, aeffect->getParameter(&foreign, 1));
    aeffect->processReplacing(nullptr, nullptr, nullptr, 16);
    EXPECT_TRUE(effect->log.empty());
}

}  // namespace
