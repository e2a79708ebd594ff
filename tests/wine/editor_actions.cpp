// The steps of the live-versus-fresh sequences: their random choice, their text and their effect.
#include "editor_actions.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "editor_areas.h"
#include "editor_points.h"
#include "parameters/parameter_index.h"
#include "preset/product_key.h"
#include "preset/save_format_layout.h"

namespace wineditor {

namespace {

// splitmix64: the same numbers from a seed on every compiler, unlike the standard distributions.
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t next() {
        // Each call advances the state by a fixed step and mixes the result, so a seed always
        // yields the same sequence of numbers.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1
    int below(int n) { return int(next() % uint64_t(n)); }
    template <typename T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(int(N))];
    }

private:
    uint64_t state;
};

// Programs that differ in their zoom (100 ms, 500 ms, bars), time mode and tempo, many of them in
// neighbouring pairs that the rocker steps between.
constexpr int32_t kLastProgram = tapestrine::kNumPresets - 1;
constexpr int32_t kPrograms[] = {0, 2, 4, 6, 7, 8, 26, 27, 46, 47, 49, 50, 58, 59, 105, 106, 126, 127};

// The entries are steps out of 18. Step 0 appears three times in ten, so it is drawn more often
// than any other step.
constexpr int32_t kZoomLevels[] = {0, 0, 0, 1, 2, 5, 6, 7, 9, 18};
constexpr float kTimeModes[] = {0.0f, 0.5f, 1.0f};
constexpr int32_t kTempi[] = {60, 90, 120, 134, 160, 200};

// The Tempo parameter of a tempo in BPM (30 to 350 BPM over 0..1).
float tempoValue(int32_t bpm) {
    // For example, 120 BPM gives 90 / 320 = 0.28125. hostSetText undoes this with value × 320 +
    // 30.
    return float(bpm - 30) / 320.0f;
}

// The knobs the mouse drags: name, centre, and whether the drag is horizontal.
struct Knob {
    const char* name;
    int x, y;
    bool horizontal;
};
// DragKnob actions store an index into this table, and describe and perform read it back, so
// reordering the entries changes what a seed means.
const Knob kKnobs[] = {
    {"tap 1's delay bar", kDelayBarX, kTapRowY, true},
    {"tap 3's delay bar", kDelayBarX, kTapRowY + 2 * kTapRowPitch, true},
    {"tap 2's gain knob", kGainKnobX, kTapRowY + kTapRowPitch, false},
    {"the Input knob", kInputKnobX, kInputKnobY, false},
};

// The buttons a click presses; the time mode switch shows only in the normal view.
struct Button {
    const char* name;
    int x, y;
    bool normalViewOnly;
};
// ClickButton actions store an index into this table, in the same way as the knobs above.
const Button kButtons[] = {
    {"zoom +", kZoomUpX, kStepperY, false},
    {"zoom -", kZoomDownX, kStepperY, false},
    {"tempo +", kTempoUpX, kStepperY, false},
    {"tempo -", kTempoDownX, kStepperY, false},
    {"note +", kNoteUpX, kStepperY, false},
    {"note -", kNoteDownX, kStepperY, false},
    {"TimeMode: Time", kTimeModeX[0], kMidiRowY, true},
    {"TimeMode: Tempo", kTimeModeX[1], kMidiRowY, true},
    {"TimeMode: Sync", kTimeModeX[2], kMidiRowY, true},
};

// Both ramps run one block more than their count, so block 0 plays at the start tempo and the last
// block at the end tempo.
constexpr int kRampBlocks = 100;
constexpr int kParameterRampBlocks = 300;

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// The text is cut at 255 characters by the fixed buffer.
std::string format(const char* pattern, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    return text;
}

Action hostSet(Random& r) {
    Action action{Step::HostSet};
    action.betweenBlocks = r.below(2) == 0;
    // Out of seven rolls, two set the zoom and one each sets time mode, tempo, note, a delay time
    // or a gain.
    const int roll = r.below(7);
    if (roll < 2) {
        action.a = kZoomDelay;
        action.value = float(r.pick(kZoomLevels)) / 18.0f;
    } else if (roll == 2) {
        action.a = kTimeTempoSync;
        action.value = r.pick(kTimeModes);
    } else if (roll == 3) {
        action.a = kCurrentTempo;
        action.value = tempoValue(r.pick(kTempi));
    } else if (roll == 4) {
        action.a = kCurrentNote;
        action.value = float(r.below(16)) / 15.0f;
    } else if (roll == 5) {
        // Only taps 1 to 4 are chosen; delay times step by 0.05 and gains by 0.1.
        action.a = kDelayTimeTap0 + r.below(4);
        action.value = float(r.below(21)) / 20.0f;
    } else {
        action.a = kGainTap0 + r.below(4);
        action.value = float(r.below(11)) / 10.0f;
    }
    return action;
}

// A program chosen by the host: a session's bank, a program chunk, its program call. Half the
// chunks choose a neighbour of the current program, as a user stepping through programs does.
Action programChange(Random& r, int32_t current) {
    const int roll = r.below(10);
    // The program is drawn even when the roll picks HostProgram, which ignores it, so the random
    // stream consumed is the same on every branch. A neighbour of program 0 or of the last program
    // is clamped back into range.
    const int32_t program =
        r.below(2) == 0 ? std::clamp(current + (r.below(2) ? 1 : -1), 0, kLastProgram) : r.pick(kPrograms);
    // Six in ten load the bank chunk, three in ten a program chunk, one in ten call the host's
    // program.
    if (roll < 6) return {Step::BankChunk, program};
    if (roll < 9) return {Step::ProgramChunk, program};
    return {Step::HostProgram};
}

// A step of the host alone: what it may do with the window open or closed.
Action hostAction(Random& r, int32_t current) {
    // 43% program changes, 30% parameter sets, 7% a fixed tempo for 2 to 9 blocks, 5% each kind of
    // tempo ramp, 8% MIDI control, and 2% plain blocks.
    const int roll = r.below(100);
    if (roll < 43) return programChange(r, current);
    if (roll < 73) return hostSet(r);
    if (roll < 80) return {Step::HostTempo, r.pick(kTempi), 2 + r.below(8)};
    if (roll < 85) return {Step::HostTempoRamp, r.pick(kTempi), r.pick(kTempi)};
    if (roll < 90) return {Step::TempoRamp, r.pick(kTempi), r.pick(kTempi)};
    if (roll < 98) {
        const auto& controllers = mappedControllers();
        // The extra choice, equal to the count, sends the learned controller instead of a mapped
        // one: one chance in seven with six mapped controllers.
        const int choice = r.below(int(controllers.size()) + 1);
        return {Step::MidiControl,
                choice < int(controllers.size()) ? controllers[size_t(choice)].controller : kLearnedController,
                r.below(128)};
    }
    return {Step::Blocks, 1 + r.below(20)};
}

// A step of the user in the open window, or of the host.
Action openWindowAction(Random& r, int32_t current) {
    // Half the steps go to the host; the user's half splits 20% view switches, 15% rocker steps,
    // 6% learns, 24% drags and 35% clicks.
    if (r.below(2) == 0) return hostAction(r, current);
    const int roll = r.below(100);
    if (roll < 20) return {Step::SwitchView};
    if (roll < 35) return {Step::RockerStep, r.below(2) ? 1 : -1};
    if (roll < 41) return {Step::LearnController, kLearnedController};
    // The drag amount is (0..10 − 5) × 12, that is −60 to 60 pixels in steps of 12, including no
    // movement at all.
    if (roll < 65) return {Step::DragKnob, r.below(int(sizeof kKnobs / sizeof kKnobs[0])), (r.below(11) - 5) * 12};
    return {Step::ClickButton, r.below(int(sizeof kButtons / sizeof kButtons[0]))};
}

std::string programText(const std::vector<std::string>& names, int32_t program) {
    const bool known = program >= 0 && size_t(program) < names.size();
    // An out-of-range program still prints its number, with "?" as its name.
    return format("%d \"%s\"", program, known ? names[size_t(program)].c_str() : "?");
}

std::string hostSetText(const Action& action) {
    const char* when = action.betweenBlocks ? "between blocks" : "between idles";
    const int32_t i = action.a;
    // The step is rounded back from the value: 5/18 × 18 + 0.5 gives step 5.
    if (i == kZoomDelay) return format("host sets ZoomDel to step %d (%s)", int(action.value * 18.0f + 0.5f), when);
    if (i == kTimeTempoSync)
        return format("host sets TimeMode to %s (%s)",
                      action.value < 0.25f   ? "Time"
                      : action.value < 0.75f ? "Tempo"
                                             : "Sync",
                      when);
    if (i == kCurrentTempo)
        return format("host sets Tempo to %.0f BPM (%s)", double(action.value) * 320.0 + 30.0, when);
    if (i == kCurrentNote) return format("host sets Note to %.3f (%s)", double(action.value), when);
    // Taps are printed counting from 1; any index outside the delay-time range is printed as a
    // gain.
    if (i >= kDelayTimeTap0 && i <= kDelayTimeTap7)
        return format("host sets DelayT%d to %.2f (%s)", int(i - kDelayTimeTap0 + 1), double(action.value), when);
    return format("host sets GainT%d to %.1f (%s)", int(i - kGainTap0 + 1), double(action.value), when);
}

// A click (press and release) at a window point, then the mouse rests on the background.
void click(EditorSession& s, int x, int y) {
    s.move(x, y, 0);
    s.press(x, y);
    s.release(x, y);
    s.move(kRestX, kRestY, 0);
    // The rest move comes before the idles, so no hover or press state is left on the control that
    // was clicked.
    s.idlePasses(2);
}

// Takes the bank by value and patches the copy's current-program field, in host byte order, after
// the host chunk head. A bank too short to hold that field is not loaded at all.
void loadWithCurrent(EditorSession& s, std::vector<uint8_t> bank, int32_t program, bool asProgram) {
    constexpr size_t kCurrentOffset =
        tapestrine::kHostChunkHeadSize + offsetof(tapestrine::PresetBlobHeader, currentPreset);
    if (bank.size() < kCurrentOffset + sizeof(uint32_t)) return;
    const uint32_t current = uint32_t(program);
    std::memcpy(bank.data() + kCurrentOffset, &current, sizeof current);
    s.setChunk(bank, asProgram);
}

// The rocker steps at its press and returns to rest at its timer's tick: the step ends once the
// rocker's picture is its picture at rest again (bounded by a count of message waits).
void stepWithRocker(EditorSession& s, int direction) {
    const int x = direction > 0 ? kRockerNextX : kRockerPreviousX;
    const Area area = presetRowArea(tapestrine::presetrow::RowControl::kRocker);
    const auto restPicture = [&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> all = s.capture(w, h);
        std::vector<uint32_t> rocker;
        for (int y = area.top; y < area.bottom && y < h; ++y)
            for (int px = area.left; px < area.right && px < w; ++px)
                rocker.push_back(all[size_t(y) * size_t(w) + size_t(px)]);
        return rocker;
    };
    const std::vector<uint32_t> atRest = restPicture();
    click(s, x, kPresetRowY);
    // Compares only the rocker's area and gives up after 500 waits even if the picture never
    // settles.
    for (int wait = 0; wait < 500 && restPicture() != atRest; ++wait) {
        s.waitForMessages(10);
        s.idlePasses(1);
    }
}

// The program a step leaves current, after `current`.
int32_t programAfter(const Action& action, int32_t current) {
    // Keeps randomSequence's idea of the current program for neighbour choices; a rocker step is
    // clamped to the same bounds as programChange's neighbours.
    if (action.step == Step::BankChunk || action.step == Step::ProgramChunk) return action.a;
    if (action.step == Step::RockerStep) return std::clamp(current + action.a, 0, kLastProgram);
    return current;
}

}  // namespace

const std::vector<MappedController>& mappedControllers() {
    // Built once on first use; it maps controllers 20 to 25 to six parameters.
    static const std::vector<MappedController> map = {
        {20, kCurrentTempo}, {21, kZoomDelay},     {22, kDelayTimeTap0},
        {23, kCurrentNote},  {24, kTimeTempoSync}, {25, kGainTap0},
    };
    return map;
}

void removeControllerMap() {
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(tapestrine::kMidiSubKeyPath));
}

void writeControllerMap() {
    const auto* path = reinterpret_cast<const wchar_t*>(tapestrine::kMidiSubKeyPath);
    // Removing first leaves only these entries under the key. If the key cannot be created, no map
    // is written.
    removeControllerMap();
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    for (const MappedController& entry : mappedControllers()) {
        wchar_t name[32];
        // Value names carry the controller zero-padded to three digits, as in "MIDI CC - 020".
        std::swprintf(name, 32, L"MIDI CC - %03d", int(entry.controller));
        const DWORD value = DWORD(entry.parameter);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(key);
}

std::vector<Action> randomSequence(uint64_t seed, int length) {
    Random r(seed);
    std::vector<Action> steps;
    // Followed through each added step so that programChange can choose neighbours of it.
    int32_t current = 0;
    const auto add = [&](const Action& action) {
        steps.push_back(action);
        current = programAfter(action, current);
    };
    // Phases with the window open (one to four steps of the user or the host) and closed (up to
    // three of the host), each ended by the window's opening or closing. The last phase is a closed
    // one that begins with a program change: the check's own open then meets a program the host
    // chose while the window was closed, and what it did after.
    bool open = r.below(2) == 0;
    if (open) add({Step::OpenEditor});
    for (;;) {
        // `length` is only where the final closed phase may begin, not an exact count. With length
        // 10, the first closed phase reached at six or more steps is the last one, adding a
        // program change and up to two host steps.
        const bool last = !open && int(steps.size()) >= length - 4;
        if (last) add(programChange(r, current));
        const int phase = open ? 1 + r.below(4) : r.below(3);
        for (int i = 0; i < phase; ++i) add(open ? openWindowAction(r, current) : hostAction(r, current));
        if (last) return steps;
        add({open ? Step::CloseEditor : Step::OpenEditor});
        open = !open;
    }
}

std::string describe(const Action& action, const std::vector<std::string>& programNames) {
    switch (action.step) {
        case Step::OpenEditor:
            return "host opens the editor";
        case Step::CloseEditor:
            return "host closes the editor";
        case Step::SwitchView:
            return "user clicks the graph button (switches the view)";
        case Step::BankChunk:
            return "host loads the session's first bank chunk with program " + programText(programNames, action.a) +
                   " current";
        case Step::ProgramChunk:
            return "host loads a program chunk (the bank as it is) with program " +
                   programText(programNames, action.a) + " current";
        case Step::HostProgram:
            return "host calls effSetProgram 0";
        case Step::RockerStep:
            return action.a > 0 ? "user clicks the preset row's next program"
                                : "user clicks the preset row's previous program";
        case Step::HostSet:
            return hostSetText(action);
        case Step::HostTempo:
            return format("host tempo %d BPM, %d blocks", int(action.a), int(action.b));
        case Step::HostTempoRamp:
            return format("host tempo ramp %d -> %d BPM over %d blocks", int(action.a), int(action.b), kRampBlocks);
        case Step::TempoRamp:
            return format("host automates Tempo %d -> %d BPM between blocks over %d blocks", int(action.a),
                          int(action.b), kParameterRampBlocks);
        case Step::MidiControl:
            return format("MIDI CC %d = %d, one block", int(action.a), int(action.b));
        case Step::LearnController:
            return format("user learns MIDI CC %d onto the tempo + stepper", int(action.a));
        case Step::DragKnob:
            return format(
                "user drags %s %d pixels %s", kKnobs[action.a].name, int(action.b < 0 ? -action.b : action.b),
                kKnobs[action.a].horizontal ? (action.b < 0 ? "left" : "right") : (action.b < 0 ? "down" : "up"));
        case Step::ClickButton:
            return format("user clicks %s", kButtons[action.a].name);
        case Step::Blocks:
            return format("%d blocks", int(action.a));
    }
    return "?";
}

void perform(SequenceHost& host, const Action& action) {
    EditorSession& s = host.session;
    AudioThread& audio = host.audio;
    AEffect* fx = s.effect();
    const bool open = s.editorOpen();
    switch (action.step) {
        case Step::OpenEditor:
            // Opening an editor that is already open only idles.
            if (!open) s.openEditor();
            s.idlePasses(2);
            return;
        case Step::CloseEditor:
            s.closeEditor();
            return;
        case Step::SwitchView:
            if (!open) return;
            click(s, kGraphButtonX, kGraphButtonY);
            host.graphView = !host.graphView;
            return;
        case Step::BankChunk:
            // Always starts from the session's first bank, not from the effect's current state; a
            // program chunk instead takes the effect's present chunk.
            loadWithCurrent(s, host.firstBank, action.a, false);
            s.idlePasses(1);
            return;
        case Step::ProgramChunk:
            loadWithCurrent(s, s.chunk(true), action.a, true);
            s.idlePasses(1);
            return;
        case Step::HostProgram:
            fx->dispatcher(fx, effSetProgram, 0, 0, nullptr, 0.0f);
            s.idlePasses(1);
            return;
        case Step::RockerStep:
            if (open) stepWithRocker(s, action.a);
            return;
        case Step::HostSet:
            if (action.betweenBlocks) {
                // The parameter is set before block 1, so block 0 still runs at the old value.
                audio.run(2, [&](int block) {
                    if (block == 1) fx->setParameter(fx, action.a, action.value);
                });
            } else {
                // One idle on each side, so the editor has a pass both before and after the
                // change.
                s.idlePasses(1);
                fx->setParameter(fx, action.a, action.value);
                s.idlePasses(1);
            }
            return;
        case Step::HostTempo:
            s.setHostTempo(double(action.a));
            audio.run(action.b);
            return;
        case Step::HostTempoRamp:
            audio.run(kRampBlocks + 1, [&](int block) {
                // For example, a ramp from 60 to 120 over 100 blocks gives 90 BPM at block 50.
                s.setHostTempo(double(action.a) + double(action.b - action.a) * block / kRampBlocks);
            });
            return;
        case Step::TempoRamp:
            audio.run(kParameterRampBlocks + 1, [&](int block) {
                const double bpm = double(action.a) + double(action.b - action.a) * block / kParameterRampBlocks;
                // Rounded to whole BPM before being converted to the parameter value.
                fx->setParameter(fx, kCurrentTempo, tempoValue(int32_t(bpm + 0.5)));
            });
            return;
        case Step::MidiControl:
            audio.run(1, [&](int) { s.controlChange(action.a, action.b); });
            return;
        case Step::LearnController:
            // Learning needs the normal view. The CC 64 arrives on the audio thread after the
            // learn click, then the tempo + click completes the learn.
            if (!open || host.graphView) return;
            click(s, kMidiLearnX, kMidiRowY);
            audio.run(1, [&](int) { s.controlChange(action.a, 64); });
            s.idlePasses(1);
            click(s, kTempoUpX, kStepperY);
            return;
        case Step::DragKnob: {
            if (!open) return;
            const Knob& knob = kKnobs[action.a];
            const int dx = knob.horizontal ? action.b : 0;
            // Positive amounts move vertical knobs up, which is a smaller y in window coordinates.
            const int dy = knob.horizontal ? 0 : -action.b;
            s.move(knob.x, knob.y, 0);
            s.press(knob.x, knob.y);
            s.idlePasses(1);
            for (int part = 1; part <= 4; ++part) {
                // The drag goes in four steps with the button held; for 60 pixels these are 15,
                // 30, 45 and 60, and for −12 they are −3, −6, −9 and −12.
                s.move(knob.x + dx * part / 4, knob.y + dy * part / 4, MK_LBUTTON);
                s.idlePasses(1);
            }
            s.release(knob.x + dx, knob.y + dy);
            s.move(kRestX, kRestY, 0);
            s.idlePasses(2);
            return;
        }
        case Step::ClickButton: {
            const Button& button = kButtons[action.a];
            // In the graph view, the time mode buttons are not clicked.
            if (open && !(button.normalViewOnly && host.graphView)) click(s, button.x, button.y);
            return;
        }
        case Step::Blocks:
            audio.run(action.a);
            return;
    }
}

}  // namespace wineditor
