// ProbeEffect: an AudioEffectX whose virtuals record what reached them, for the dispatcher tests.
// It can be told to throw from every virtual, to show that nothing escapes to the host.
#pragma once

#include "platform/vst/aeffeditor.h"
#include "platform/vst/audioeffectx.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// The editor records what reaches it and sets *deleted in its destructor, so a test sees when its
// owner deletes it; a null deleted pointer suits editors a test owns itself.
class ProbeEditor : public AEffEditor {
public:
    ProbeEditor(AudioEffect* effect, bool* deleted) : AEffEditor(effect), deleted_(deleted) {}
    ~ProbeEditor() override {
        if (deleted_) *deleted_ = true;
    }
    // Hands out the address of its own rect_, which the dispatcher test compares with what the
    // host received.
    bool getRect(ERect** rect) override {
        *rect = &rect_;
        return true;
    }
    // Keeps the host's window pointer as systemWindow and reports success.
    bool open(void* ptr) override {
        systemWindow = ptr;
        return true;
    }
    void idle() override { ++idles; }
    bool onKeyDown(VstKeyCode& key) override {
        lastKey = key;
        return true;
    }
    bool setKnobMode(VstInt32 mode) override {
        knobMode = mode;
        return true;
    }

    ERect rect_{0, 0, 583, 870};
    int idles = 0;
    // knobMode starts at -1 so a test can tell a forwarded mode from none.
    VstInt32 knobMode = -1;
    VstKeyCode lastKey{};

private:
    bool* deleted_;
};

// The effect has 3 programs and 5 parameters; its overrides log each call with its arguments and
// return fixed answers the dispatcher tests compare against.
class ProbeEffect : public AudioEffectX {
public:
    static constexpr VstInt32 kPrograms = 3;
    static constexpr VstInt32 kParams = 5;

    // journal, when given, outlives the effect: it receives every log entry and "destroyed".
    explicit ProbeEffect(audioMasterCallback master, bool* deleted = nullptr,
                         std::vector<std::string>* journal = nullptr)
        : AudioEffectX(master, kPrograms, kParams), deleted_(deleted), journal_(journal) {}
    // Reports destruction through deleted_ and the journal, so a test can check that effClose
    // freed the object after closing it.
    ~ProbeEffect() override {
        if (deleted_) *deleted_ = true;
        if (journal_) journal_->push_back("destroyed");
    }

    // Every virtual below appends "name(args)" to log.
    std::vector<std::string> log;
    // When set, note throws after recording, so the log still shows which virtual was reached.
    bool throwing = false;
    // canDo's answer; at 0, resume asks the host for no MIDI unless a test sets it to 1.
    VstInt32 canDoAnswer = 0;

    void open() override { note("open"); }
    void close() override { note("close"); }
    void setProgram(VstInt32 program) override { note("setProgram(" + std::to_string(program) + ")"); }
    VstInt32 getProgram() override {
        note("getProgram");
        return 2;
    }
    void setProgramName(char* name) override { note(std::string("setProgramName(") + name + ")"); }
    void getProgramName(char* name) override {
        note("getProgramName");
        std::strcpy(name, "Prog");
    }
    void getParameterLabel(VstInt32 index, char* text) override { noteText("getParameterLabel", index, text); }
    void getParameterDisplay(VstInt32 index, char* text) override { noteText("getParameterDisplay", index, text); }
    void getParameterName(VstInt32 index, char* text) override { noteText("getParameterName", index, text); }
    // Gives out the address of its own chunk buffer and its 12-byte size, so the test can check
    // that the pointer reaches the host unchanged.
    VstInt32 getChunk(void** data, bool isPreset) override {
        note(std::string("getChunk(") + (isPreset ? "preset" : "bank") + ")");
        *data = chunk;
        return sizeof(chunk);
    }
    VstInt32 setChunk(void* data, VstInt32 size, bool isPreset) override {
        note("setChunk(" + std::to_string(size) + (isPreset ? ",preset)" : ",bank)"));
        return 0;
    }
    void setParameter(VstInt32 index, float value) override {
        note("setParameter(" + std::to_string(index) + "," + std::to_string(value) + ")");
    }
    // Returns 0.25 per index step, so index 4 reads 1.0.
    float getParameter(VstInt32 index) override {
        note("getParameter(" + std::to_string(index) + ")");
        return 0.25f * static_cast<float>(index);
    }
    // Logs the rate cut to an int, so 96000.0f appears as 96000, then passes it on to the base
    // class.
    void setSampleRate(float rate) override {
        note("setSampleRate(" + std::to_string(static_cast<int>(rate)) + ")");
        AudioEffectX::setSampleRate(rate);
    }
    void setBlockSize(VstInt32 size) override { note("setBlockSize(" + std::to_string(size) + ")"); }
    void suspend() override { note("suspend"); }
    // Calling the base resume after logging lets its MIDI request run, so its canDo query follows
    // "resume" in the log.
    void resume() override {
        note("resume");
        AudioEffectX::resume();
    }
    void processReplacing(float** in, float** out, VstInt32 frames) override {
        note("processReplacing(" + std::to_string(frames) + ")");
    }
    VstInt32 processEvents(VstEvents* events) override {
        note("processEvents(" + std::to_string(events->numEvents) + ")");
        return 1;
    }
    bool canParameterBeAutomated(VstInt32 index) override {
        note("canParameterBeAutomated(" + std::to_string(index) + ")");
        return true;
    }
    bool string2parameter(VstInt32 index, char* text) override {
        note("string2parameter(" + std::to_string(index) + "," + text + ")");
        return true;
    }
    // Logs category then index, which lets the dispatcher test see index 258 arrive with category
    // 0.
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override {
        note("getProgramNameIndexed(" + std::to_string(category) + "," + std::to_string(index) + ")");
        std::strcpy(text, "Named");
        return true;
    }
    bool getInputProperties(VstInt32 index, VstPinProperties* p) override {
        note("getInputProperties(" + std::to_string(index) + ")");
        return true;
    }
    bool getOutputProperties(VstInt32 index, VstPinProperties* p) override {
        note("getOutputProperties(" + std::to_string(index) + ")");
        return true;
    }
    bool getEffectName(char* text) override { return noteName("getEffectName", text); }
    bool getVendorString(char* text) override { return noteName("getVendorString", text); }
    bool getProductString(char* text) override { return noteName("getProductString", text); }
    VstInt32 getVendorVersion() override {
        note("getVendorVersion");
        return 0x01070000;
    }
    // Logs the queried text and answers with canDoAnswer.
    VstInt32 canDo(char* text) override {
        note(std::string("canDo(") + text + ")");
        return canDoAnswer;
    }
    VstPlugCategory getPlugCategory() override {
        note("getPlugCategory");
        return kPlugCategEffect;
    }
    VstInt32 getGetTailSize() override {
        note("getGetTailSize");
        return 77;
    }
    bool setBypass(bool on) override {
        note(std::string("setBypass(") + (on ? "1" : "0") + ")");
        return true;
    }
    bool setProcessPrecision(VstInt32 precision) override {
        note("setProcessPrecision(" + std::to_string(precision) + ")");
        return true;
    }
    VstInt32 startProcess() override {
        note("startProcess");
        return 1;
    }
    VstInt32 stopProcess() override {
        note("stopProcess");
        return 1;
    }
    bool beginSetProgram() override {
        note("beginSetProgram");
        return true;
    }
    bool endSetProgram() override {
        note("endSetProgram");
        return true;
    }

    // Access to the protected state for the tests.
    float rate() const { return sampleRate; }
    // These accessors expose protected base fields for test checks.
    VstInt32 block() const { return blockSize; }
    AEffEditor* currentEditor() const { return editor; }
    VstInt32 programs() const { return numPrograms; }
    VstInt32 params() const { return numParams; }

    // 11 characters plus the terminator make 12 bytes, the size getChunk reports.
    char chunk[12] = "chunk bytes";

private:
    // Every virtual funnels through here: log first, journal second, then the optional throw, so
    // even a throwing call leaves its entry.
    void note(const std::string& entry) {
        log.push_back(entry);
        if (journal_) journal_->push_back(entry);
        if (throwing) throw std::runtime_error(entry);
    }
    // All three parameter text getters write the same "txt" into the host buffer.
    void noteText(const char* name, VstInt32 index, char* text) {
        note(std::string(name) + "(" + std::to_string(index) + ")");
        std::strcpy(text, "txt");
    }
    // The name getters write their own name into the host buffer and report success.
    bool noteName(const char* name, char* text) {
        note(name);
        std::strcpy(text, name);
        return true;
    }

    bool* deleted_;
    std::vector<std::string>* journal_;
};
