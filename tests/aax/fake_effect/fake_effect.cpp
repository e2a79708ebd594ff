// The fake effect library: a configurable VST 2.4 effect that records what its host does.
// Built three times (entry "main", entry "Main", no entry); see fake_effect_control.h.
#include "tests/aax/fake_effect/fake_effect_control.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#if defined(FAKE_EFFECT_X11)
#include <X11/Xlib.h>
#endif

using namespace tapestrine::fake_effect;

namespace {

// The one panel that every instance and every test shares. It is a function-local static built on
// its first call, so fakeEffectControl and the entry reach the same object whichever of them runs
// first.
Control& control() {
    static Control panel;
    return panel;
}

// Bounds the values kept per instance. valid() checks an index against this as well as numParams,
// so a numParams above it, as with HugeParameterCount, never indexes past the values array.
constexpr VstInt32 kMaxValues = 4096;
constexpr uint32_t kDisplayTag = 0x44414531;  // "1EAD" in memory on a little-endian machine

// State of one effect. The AEffect is handed to the host, and its object field points back here so
// that instanceOf can recover the Instance from any callback. The entry releases it to the host,
// and only effClose deletes it.
struct Instance {
    AEffect effect{};
    audioMasterCallback host = nullptr;
    // Atomics: the threads test reaches one effect from three threads at once.
    std::atomic<float> values[kMaxValues] = {};
    // effSetProgram stores only values in [0, numPrograms), so with the default numPrograms of 1
    // only program 0 is ever kept.
    std::atomic<VstInt32> program{0};
    // ERect order is top, left, bottom, right: 583 high and 870 wide. effEditGetRect hands out
    // this field's address, which is valid as long as the instance lives.
    ERect rect{0, 0, 583, 870};
#if defined(FAKE_EFFECT_X11)
    // A non-null display marks an open editor. openEditor does nothing while one is open, and
    // closeEditor does nothing without one.
    Display* display = nullptr;
    Window child = 0;
#endif
};

// Every instance made, so one the bridge rightly never closes (a defective one) stays reachable,
// also for the leak check at exit (the list itself is never destroyed).
std::vector<Instance*>& instances() {
    // Held through a pointer that is never deleted, so the list outlives static destruction.
    // Instances remove themselves from it in effClose under the panel mutex.
    static auto* all = new std::vector<Instance*>;
    return *all;
}

Instance* instanceOf(AEffect* e) {
    return static_cast<Instance*>(e->object);
}

// An index is valid only within [0, numParams) and below kMaxValues. With a negative numParams, no
// index passes.
bool valid(AEffect* e, VstInt32 index) {
    return index >= 0 && index < e->numParams && index < kMaxValues;
}

// Copies the text with its terminating zero. A null ptr writes nothing.
void copyText(void* ptr, const std::string& text) {
    if (ptr) std::memcpy(ptr, text.c_str(), text.size() + 1);
}

// The flag is read under the panel mutex, but the X calls run outside it. A window is made only
// when the panel asks, a parent is given, and no editor is open yet.
void openEditor(Instance& in, void* parent) {
#if defined(FAKE_EFFECT_X11)
    {
        std::lock_guard<std::mutex> lock(control().mutex);
        if (!control().editorMakesWindow) return;
    }
    if (!parent || in.display) return;
    in.display = XOpenDisplay(nullptr);
    if (!in.display) return;
    // The parent pointer carries the X window id. The child is 870 x 583 at 0,0 in the parent.
    // XSync makes sure it exists on the server before a test looks it up through lastChildWindow.
    in.child = XCreateSimpleWindow(in.display, Window(reinterpret_cast<uintptr_t>(parent)), 0, 0, 870, 583, 0, 0, 0);
    XMapWindow(in.display, in.child);
    XSync(in.display, False);
    std::lock_guard<std::mutex> lock(control().mutex);
    control().lastChildWindow = in.child;
#else
    (void)in;
    (void)parent;
#endif
}

// Destroys the child before closing its display. Clearing both fields lets a later effEditOpen
// open a new one.
void closeEditor(Instance& in) {
#if defined(FAKE_EFFECT_X11)
    if (!in.display) return;
    XDestroyWindow(in.display, in.child);
    XCloseDisplay(in.display);
    in.display = nullptr;
    in.child = 0;
#else
    (void)in;
#endif
}

// The buffer's first four bytes are compared with kDisplayTag. On a match, the next four are read
// as a float: index 3 with 0.5 gives "probe 3 0.50". Otherwise the stored value is printed, so
// 0.25 gives "0.250".
std::string displayText(Instance& in, VstInt32 index, const char* buffer) {
    uint32_t tag = 0;
    std::memcpy(&tag, buffer, sizeof tag);
    char text[64];
    if (tag == kDisplayTag) {
        float value = 0.0f;
        std::memcpy(&value, buffer + 4, sizeof value);
        std::snprintf(text, sizeof text, "probe %d %.2f", index, double(value));
    } else {
        std::snprintf(text, sizeof text, "%.3f", double(in.values[index].load()));
    }
    return text;
}

// Every call is recorded before it is handled, effClose included. The record can therefore hold
// the pointer of an effect that has since been deleted.
VstIntPtr dispatcher(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    Control& c = control();
    Instance& in = *instanceOf(e);
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        c.dispatches.push_back({e, opcode, index, value, ptr, opt});
    }
    switch (opcode) {
        // The instance is deleted here, so e and in must not be touched after this case. The list
        // entry and the live count are changed under the same lock.
        case effClose: {
            closeEditor(in);
            std::lock_guard<std::mutex> lock(c.mutex);
            auto& all = instances();
            for (auto it = all.begin(); it != all.end(); ++it)
                if (*it == &in) {
                    all.erase(it);
                    break;
                }
            delete &in;
            --c.liveEffects;
            return 1;
        }
        case effSetProgram:
            // An out-of-range request is ignored, and the answer is 0 either way.
            if (value >= 0 && value < e->numPrograms) in.program = VstInt32(value);
            return 0;
        case effGetProgram:
            return in.program;
        case effSetProgramName:
            if (ptr) {
                std::lock_guard<std::mutex> lock(c.mutex);
                c.programNamesReceived.emplace_back(static_cast<const char*>(ptr));
            }
            return 0;
        case effGetProgramName: {
            std::lock_guard<std::mutex> lock(c.mutex);
            const size_t p = size_t(in.program.load());
            // A program beyond the configured names gets a made-up name: program 2 with the single
            // default name gives "Program 2".
            copyText(ptr, p < c.programNames.size() ? c.programNames[p] : "Program " + std::to_string(p));
            return 0;
        }
        case effGetParamName: {
            // For an invalid index, the comma expression copies an empty text and then answers 0.
            if (!valid(e, index)) return copyText(ptr, ""), 0;
            std::lock_guard<std::mutex> lock(c.mutex);
            copyText(ptr, size_t(index) < c.names.size() ? c.names[size_t(index)] : "P" + std::to_string(index));
            return 0;
        }
        case effGetParamLabel: {
            std::lock_guard<std::mutex> lock(c.mutex);
            copyText(ptr, valid(e, index) && size_t(index) < c.labels.size() ? c.labels[size_t(index)] : "");
            return 0;
        }
        case effGetParamDisplay:
            // A null buffer or an invalid index answers 0 with nothing recorded. Otherwise the
            // buffer's first 9 bytes are kept before the text overwrites them.
            if (!ptr || !valid(e, index)) return 0;
            {
                std::array<uint8_t, 9> head;
                std::memcpy(head.data(), ptr, head.size());
                std::lock_guard<std::mutex> lock(c.mutex);
                c.displayBuffers.push_back(head);
            }
            if (c.displayWithoutTerminator) {
                std::memset(ptr, 'x', 1024);
                return 0;
            }
            copyText(ptr, displayText(in, index, static_cast<const char*>(ptr)));
            return 0;
        case effGetChunk: {
            std::lock_guard<std::mutex> lock(c.mutex);
            // getChunkCalls is post-incremented, so only calls after the first add chunkGrowth.
            // With 100 bytes and a growth of 8, the answers are 100, then 108, then 108 again. The
            // pointer given is the panel's own bytes, or null when empty.
            const VstIntPtr size = VstIntPtr(c.chunk.size()) + (c.getChunkCalls++ > 0 ? c.chunkGrowth : 0);
            if (ptr) *static_cast<void**>(ptr) = c.chunk.empty() ? nullptr : c.chunk.data();
            return size;
        }
        // value is the byte count, and the offer is recorded whether accepted or not. The display
        // update goes to the host after the lock is released, since the host may call into
        // dispatcher, which takes the same mutex.
        case effSetChunk: {
            bool accept;
            {
                std::lock_guard<std::mutex> lock(c.mutex);
                const uint8_t* bytes = static_cast<const uint8_t*>(ptr);
                c.chunksReceived.push_back(
                    {e, value, bytes ? std::vector<uint8_t>(bytes, bytes + value) : std::vector<uint8_t>()});
                accept = c.acceptChunks;
            }
            if (!accept) return -1;
            in.host(e, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
            return 0;
        }
        case effMainsChanged:
            // Resuming asks the host whether it sends MIDI, as a real effect does.
            if (value == 1 && in.host(e, audioMasterCanDo, 0, 0, const_cast<char*>("sendVstMidiEvent"), 0.0f) == 1)
                in.host(e, audioMasterWantMidi, 0, 1, nullptr, 0.0f);
            return 0;
        // Each event is copied as a VstMidiEvent. The host's time is asked for outside the lock,
        // and the tempo is recorded as 0 when the host answers null.
        case effProcessEvents: {
            const VstEvents* events = static_cast<const VstEvents*>(ptr);
            std::vector<VstMidiEvent> block;
            for (VstInt32 i = 0; events && i < events->numEvents; ++i)
                block.push_back(*reinterpret_cast<const VstMidiEvent*>(events->events[i]));
            const auto* time = reinterpret_cast<VstTimeInfo*>(in.host(e, audioMasterGetTime, 0, 0, nullptr, 0.0f));
            std::lock_guard<std::mutex> lock(c.mutex);
            c.eventBlocks.push_back(std::move(block));
            c.tempoAtEvents.push_back(time ? time->tempo : 0.0);
            return 1;
        }
        // With editorRectNull, ptr receives null and the answer is 0. Otherwise ptr receives the
        // address of this instance's rect, and the answer is 1.
        case effEditGetRect: {
            bool none;
            {
                std::lock_guard<std::mutex> lock(c.mutex);
                none = c.editorRectNull;
            }
            if (ptr) *static_cast<ERect**>(ptr) = none ? nullptr : &in.rect;
            return none ? 0 : 1;
        }
        // Any child window is made first, then the configured answer is given: 1 unless
        // editorOpenAnswersZero is set.
        case effEditOpen: {
            openEditor(in, ptr);
            std::lock_guard<std::mutex> lock(c.mutex);
            return c.editorOpenAnswersZero ? 0 : 1;
        }
        case effEditClose:
            closeEditor(in);
            return 0;
        default:
            return 0;
    }
}

// Only a valid index is stored, but every write is recorded, out-of-range ones included.
void setParameter(AEffect* e, VstInt32 index, float value) {
    if (valid(e, index)) instanceOf(e)->values[index] = value;
    std::lock_guard<std::mutex> lock(control().mutex);
    control().parameterWrites.emplace_back(index, value);
}

float getParameter(AEffect* e, VstInt32 index) {
    return valid(e, index) ? instanceOf(e)->values[index].load() : 0.0f;
}

void processReplacing(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
    Instance& in = *instanceOf(e);
    ProcessCall call{e, {inputs[0], inputs[1]}, {outputs[0], outputs[1]}, frames, {}, false};
    if (auto* time = reinterpret_cast<VstTimeInfo*>(in.host(e, audioMasterGetTime, 0, 0, nullptr, 0.0f))) {
        call.time = *time;
        call.hadTime = true;
    }
    for (VstInt32 i = 0; i < frames; ++i) {
        const float left = inputs[0][i];
        const float right = inputs[1][i];
        outputs[0][i] = 0.5f * left;
        outputs[1][i] = 0.25f * right;
    }
    std::lock_guard<std::mutex> lock(control().mutex);
    control().processCalls.push_back(call);
}

// Spoils one field after the effect is fully set up, so a test sees only how the bridge treats
// that one field.
void applyDefect(AEffect& e, Defect defect) {
    switch (defect) {
        case Defect::NoDefect:
            break;
        case Defect::Magic:
            // Any value other than kEffectMagic.
            e.magic = 0x12345678;
            break;
        case Defect::NoDispatcher:
            e.dispatcher = nullptr;
            break;
        case Defect::NoProcessReplacing:
            e.processReplacing = nullptr;
            break;
        case Defect::NoGetParameter:
            e.getParameter = nullptr;
            break;
        case Defect::NoSetParameter:
            e.setParameter = nullptr;
            break;
        case Defect::NegativeParameterCount:
            e.numParams = -1;
            break;
        case Defect::HugeParameterCount:
            e.numParams = 0x7fffffff;
            break;
        case Defect::NegativeProgramCount:
            e.numPrograms = -5;
            break;
    }
}

}  // namespace

// Exported so that a test which loads this same library finds the same panel by symbol.
extern "C" __attribute__((visibility("default"))) Control* fakeEffectControl() {
    return &control();
}

// A null host returns before anything is allocated. The configuration is copied under the lock.
// Then each opcode in callsDuringEntry is sent to the host, with the text "supplyIdle" and opt
// 0.5, before the effect is counted or listed.
extern "C" AEffect* fakeEffectEntry(audioMasterCallback host) {
    Control& c = control();
    if (!host) return nullptr;
    auto in = std::make_unique<Instance>();
    in->host = host;
    AEffect& e = in->effect;
    std::vector<VstInt32> calls;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        // The unique_ptr frees the unused instance on this return.
        if (c.entryReturnsNull) return nullptr;
        e.magic = kEffectMagic;
        e.dispatcher = dispatcher;
        e.setParameter = setParameter;
        e.getParameter = getParameter;
        e.processReplacing = processReplacing;
        e.numParams = c.numParams;
        e.numPrograms = c.numPrograms;
        e.numInputs = 2;
        e.numOutputs = 2;
        e.flags = c.flags;
        e.initialDelay = c.initialDelay;
        e.uniqueID = 0x46616b65;
        e.object = in.get();
        applyDefect(e, c.defect);
        calls = c.callsDuringEntry;
    }
    std::vector<VstIntPtr> answers;
    char text[64] = "supplyIdle";
    for (VstInt32 opcode : calls) answers.push_back(host(&e, opcode, 0, 0, text, 0.5f));
    std::lock_guard<std::mutex> lock(c.mutex);
    c.entryAnswers = answers;
    ++c.liveEffects;
    c.lastEffect = &e;
    instances().push_back(in.get());
    // Ownership passes to the host; only effClose frees the instance from here on.
    return &in.release()->effect;
}

#if defined(FAKE_EFFECT_ENTRY_MAIN)
// C++ cannot declare a function named main that returns a pointer: give the entry a second name.
__asm__(".globl main\n\t.type main, @function\n\t.set main, fakeEffectEntry");
#elif defined(FAKE_EFFECT_ENTRY_CAPITAL_MAIN)
// Entry under the capitalised name, forwarding to the common entry.
extern "C" __attribute__((visibility("default"))) AEffect* Main(audioMasterCallback host) {
    return fakeEffectEntry(host);
}
#endif
