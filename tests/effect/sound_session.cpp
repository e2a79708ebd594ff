// One run of a sound sequence and its check (see sound_session.h).
#include "tests/effect/sound_session.h"

#include <functional>

#include "effect/vek417.h"
#include "parameters/parameter_index.h"
#include "platform/os/clock.h"
#include "platform/os/registry.h"
#include "platform/os/registry_memory_store.h"
#include "tests/effect/effect_view.h"
#include "tests/effect/host_chunk.h"
#include "tests/effect/host_lock_watch.h"
#include "tests/effect/midi_fixture.h"
#include "tests/support/lockstep_audio.h"
#include "tests/support/recording_host.h"

namespace soundtest {
namespace {

// Long enough for the longest delay (the whole line, eight seconds) and its first repeat's onset.
constexpr double kRenderSeconds = 8.2;

// Forwards an opcode to the effect's own dispatcher; the defaults fill in the zero index, value,
// pointer and opt that most of the calls below need.
VstIntPtr dispatch(VEK417& effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                   float opt = 0.0f) {
    AEffect* e = effect.getAeffect();
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

// Accepts null because `restored` stays null unless `check` ran, and the destructor closes both
// effects either way.
void closeEffect(VEK417* effect) {
    if (effect) dispatch(*effect, effClose);
}

// audioMasterGetTime answers this tempo, or a record without one (bpm 0).
void reportTempo(RecordingHost& host, double bpm, float rate) {
    // Zero-initialised, so with bpm 0 the flags never get kVstTempoValid and the tempo stays 0,
    // while the sample rate is always filled in.
    VstTimeInfo info{};
    info.sampleRate = rate;
    if (bpm > 0.0) {
        info.tempo = bpm;
        info.flags = kVstTempoValid;
    }
    host.setTimeInfo(info);
}

// Maps a view difference to a finding kind; kEngineReadBack, and any kind not listed, ends as
// kEngineReadBack.
Finding::Kind kindOf(effecttest::ViewDifference::Kind kind) {
    switch (kind) {
        case effecttest::ViewDifference::Kind::kReadBack:
            return Finding::Kind::kReadBack;
        case effecttest::ViewDifference::Kind::kText:
            return Finding::Kind::kText;
        case effecttest::ViewDifference::Kind::kShown:
            return Finding::Kind::kShown;
        case effecttest::ViewDifference::Kind::kEngineReadBack:
            break;
    }
    return Finding::Kind::kEngineReadBack;
}

// Holds one run: the test registry, the lockstep clock and audio thread, the recording host and
// both effects. `apply` is called for each step in order, then `check` once.
class SoundRun {
public:
    // The registry and clock seams and the host's tempo are in place before the instance is
    // created, so the effect sees them from its first call. Two blocks are played even when the
    // sequence leaves the instance unresumed, as a host that never resumes does.
    SoundRun(const Sequence& sequence, const ProgramSource& programs)
        : programs(programs), rate(sequence.rate), blockSize(sequence.blockSize), hostBpm(sequence.hostBpm) {
        tapestrine::os::setRegistryForTesting(&registry);
        tapestrine::os::setClockForTesting(&audio);
        failHostCallsUnderLock(host, watched);
        reportTempo(host, hostBpm, rate);
        live = static_cast<VEK417*>(createEffectInstance(host.callback()));
        watched = live;
        randomcheck::teachControllers(*live->getMidiMap(), kLearnedControllers, kLearnedControllerCount);
        dispatch(*live, effSetSampleRate, 0, 0, nullptr, rate);
        dispatch(*live, effSetBlockSize, 0, blockSize);
        if (sequence.resumed) dispatch(*live, effMainsChanged, 0, 1);
        resumed = sequence.resumed;
        blocks(2);
    }
    // `watched` is cleared before the effects close, and the seams are reset only after both
    // closes, so effClose still runs against this run's registry and clock.
    ~SoundRun() {
        watched = nullptr;
        closeEffect(restored);
        closeEffect(live);
        tapestrine::os::setClockForTesting(nullptr);
        tapestrine::os::setRegistryForTesting(nullptr);
    }
    SoundRun(const SoundRun&) = delete;
    SoundRun& operator=(const SoundRun&) = delete;

    // Every step, of any kind, ends with its `blocksAfter` blocks; `blocks` does nothing for a
    // count of zero or less.
    void apply(const Step& step) {
        switch (step.kind) {
            case StepKind::kSets:
                if (step.audioThread) {
                    // All the sets land inside one audio-thread job, so no block runs between
                    // them.
                    audio.run([&] {
                        for (const Set& set : step.sets) hostSet(set);
                    });
                } else {
                    for (const Set& set : step.sets) hostSet(set);
                }
                break;
            case StepKind::kMidi: {
                std::vector<MidiBytes> messages;
                // 0xB0 is a control change on channel 1; Set{7, 64.0f} becomes the bytes B0 07 40,
                // the float value truncated to a byte.
                for (const Set& set : step.sets) messages.push_back({0xB0, uint8_t(set.index), uint8_t(set.value)});
                EventList events(messages);
                // The event list is built on the host side and stays alive across the run call
                // that dispatches it on the audio thread.
                audio.run([&] { dispatch(*live, effProcessEvents, 0, 0, events.list()); });
                break;
            }
            case StepKind::kProgramLoad:
                programs.loadsOf(step.index).load(*live, step.load);
                break;
            case StepKind::kHostTempo:
                // A value of 0 makes the host report no tempo from here on.
                hostBpm = step.value;
                reportTempo(host, hostBpm, rate);
                break;
            case StepKind::kBlocks:
                blocks(step.count);
                break;
            case StepKind::kSuspend:
                dispatch(*live, effMainsChanged, 0, 0);
                // Tracked so that `check` can leave the restored instance suspended or resumed as
                // the live one is.
                resumed = false;
                break;
            case StepKind::kResume:
                dispatch(*live, effMainsChanged, 0, 1);
                resumed = true;
                break;
            case StepKind::kRate:
                rate = step.value;
                // The time info carries the new rate before the effect hears it; this step does
                // not suspend, and a sequence that wants a suspend has its own step for it.
                reportTempo(host, hostBpm, rate);
                dispatch(*live, effSetSampleRate, 0, 0, nullptr, rate);
                break;
            case StepKind::kPause:
                // Advances the lockstep clock by `count` milliseconds with no process call; an
                // index of -1 skips the display read, and the text read is thrown away.
                audio.advance(uint32_t(step.count));
                if (step.index >= 0) {
                    char text[64] = {};
                    dispatch(*live, effGetParamDisplay, step.index, 0, text);
                }
                break;
            case StepKind::kSave:
                // The chunk is discarded: only the act of saving matters here.
                effecttest::chunkOf(live->getAeffect());
                break;
        }
        blocks(step.blocksAfter);
    }

    // The live effect against a new one restored from its bank chunk; with `sought`, stops at the
    // first finding like it.
    std::vector<Finding> check(const Finding* sought) {
        // The restored instance gets the rate, block size and resume state before effSetChunk, as
        // a host restoring a session does. An empty chunk or a nonzero answer yields a single
        // kSound finding and nothing else is compared.
        const std::vector<uint8_t> bank = effecttest::chunkOf(live->getAeffect());
        restored = static_cast<VEK417*>(createEffectInstance(host.callback()));
        dispatch(*restored, effSetSampleRate, 0, 0, nullptr, rate);
        dispatch(*restored, effSetBlockSize, 0, blockSize);
        if (resumed) dispatch(*restored, effMainsChanged, 0, 1);
        if (bank.empty() || dispatch(*restored, effSetChunk, 0, VstIntPtr(bank.size()),
                                     const_cast<uint8_t*>(bank.data())) != 0) {
            Finding f;
            f.kind = Finding::Kind::kSound;
            f.text = "the live effect's bank chunk does not load";
            return {f};
        }
        compare(effecttest::viewOf(*live), effecttest::viewOf(*restored), false);
        // With `sought` already found, the render below is skipped, which keeps shortening cheap.
        if (stop(sought)) return found;
        // Live renders first, then restored, each through the same audio thread.
        const std::vector<float> heard = render(*live);
        const std::vector<float> expected = render(*restored);
        compareSound(heard, expected);
        if (stop(sought)) return found;
        // The second comparison, after both have played, is marked afterPlaying.
        compare(effecttest::viewOf(*live), effecttest::viewOf(*restored), true);
        return found;
    }

private:
    void hostSet(const Set& set) {
        AEffect* e = live->getAeffect();
        e->setParameter(e, set.index, set.value);
    }

    void blocks(int count) {
        if (count <= 0) return;
        audio.run([&] {
            AEffect* e = live->getAeffect();
            // Silent buffers used for both input and output, in place; all `count` blocks run in
            // one audio-thread job.
            std::vector<float> l(size_t(blockSize), 0.0f), r(size_t(blockSize), 0.0f);
            float* io[2] = {l.data(), r.data()};
            for (int b = 0; b < count; ++b) e->processReplacing(e, io, io, blockSize);
        });
    }

    std::vector<float> render(VEK417& effect) {
        return effecttest::renderImpulse(effect, rate, blockSize, kRenderSeconds,
                                         [this](const std::function<void()>& job) { audio.run(job); });
    }

    void note(Finding::Kind kind, int32_t index, bool afterPlaying, const std::string& text) {
        Finding f;
        f.kind = kind;
        f.index = index;
        f.afterPlaying = afterPlaying;
        // The prefix tells the two comparison stages apart in the report; sound findings pass
        // index -1.
        f.text = (afterPlaying ? "once both played, " : "right after the restore, ") + text;
        found.push_back(f);
    }

    void compare(const effecttest::EffectView& seen, const effecttest::EffectView& fresh, bool afterPlaying) {
        for (const effecttest::ViewDifference& d : effecttest::differences(seen, fresh, "a restore of its save"))
            note(kindOf(d.kind), d.index, afterPlaying, d.text);
    }

    void compareSound(const std::vector<float>& heard, const std::vector<float>& expected) {
        const std::string difference = effecttest::soundDifference(heard, expected, rate);
        // An empty string means the two renders matched.
        if (!difference.empty()) note(Finding::Kind::kSound, -1, false, difference);
    }

    // Matches by kind, index and stage only, so a text that differs between runs still counts as
    // the same fault.
    bool stop(const Finding* sought) const {
        if (!sought) return false;
        for (const Finding& f : found)
            if (f.sameAs(*sought)) return true;
        return false;
    }

    const ProgramSource& programs;
    tapestrine::os::MemoryRegistryStore registry;
    LockStepAudio audio{1000};
    RecordingHost host;
    VEK417* live = nullptr;
    VEK417* restored = nullptr;
    VEK417* watched = nullptr;  // the effect whose host calls under its lock fail the test
    float rate;
    int32_t blockSize;
    double hostBpm;
    bool resumed = true;
    std::vector<Finding> found;
};

}  // namespace

// Each program-load step's index is prepared, a repeated index once per step.
void prepareLoads(ProgramSource& programs, const Sequence& sequence) {
    for (const Step& step : sequence.steps)
        if (step.kind == StepKind::kProgramLoad) programs.prepare(step.index);
}

std::vector<Finding> runSequence(const Sequence& sequence, const ProgramSource& programs, const Finding* sought) {
    // The run lives only for this call, so its destructor closes both effects and resets the seams
    // to nullptr before the findings return.
    SoundRun run(sequence, programs);
    for (const Step& step : sequence.steps) run.apply(step);
    return run.check(sought);
}

}  // namespace soundtest
