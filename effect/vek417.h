// VEK417: the eight-tap stereo delay as the host sees it. One object per plug-in instance, created
// by createEffectInstance from the library's entry function and deleted by the host's effClose.
//
// Threads: the host thread (dispatcher, setParameter, getParameter, setSampleRate, resume,
// suspend), the audio thread (processReplacing) and the editor on the host's GUI thread. The
// engine's state has one owner at a time: the audio thread inside a block or its events, or a
// thread holding `gate` (effect/engine_gate.h) with a quiet hold. The audio thread takes no lock:
// work is handed to it through `pendingChanges` and the byte flags of `engine`. The other threads
// take turns through `gate`, which also keeps blocks out of the engine while buffers or programs
// are replaced. Only the constructor, setSampleRate and resume allocate. The
// engine state (flags, status, tables, buffers, working values) lives in `engine`.
//
// The operations are grouped by concern; each group's bodies live in their own file:
//   vek417.cpp                       construction, destruction
//   vek417_identity.cpp              names, vendor, version, capabilities, category, version text
//   vek417_boundary.cpp              the AEffect parameter functions (ZoomDel scaling), status,
//                                    reset, meters
//   vek417_parameters.cpp            names, labels, defaults and hints from the parameter table
//   vek417_display.cpp               parameter display texts
//   vek417_lifecycle.cpp             sample rate, block size, buffers, resume and suspend, a host
//                                    that stopped calling process, reverb set-up
//   vek417_process.cpp               processReplacing and the block processors
//   vek417_midi.cpp                  processEvents, MIDI learn and the controller map
//   parameter_application_vek417.cpp setParameter / getParameter and their internal forms
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "effect/asking_threads.h"
#include "effect/display_text_cache.h"
#include "effect/dsp/engine_hold.h"
#include "effect/dsp/engine_state.h"
#include "effect/effect_editor.h"
#include "effect/engine_gate.h"
#include "effect/engine_views.h"
#include "effect/folded_view.h"
#include "effect/host_tempo.h"
#include "effect/midi_cc_map.h"
#include "effect/parameter_application.h"
#include "effect/pending_changes.h"
#include "effect/reader_views.h"
#include "effect/told_changes.h"
#include "parameters/parameter_index.h"
#include "parameters/parameter_table.h"
#include "preset/cpreset_system_effect.h"

class VEK417 : public tapestrine::CPresetSystemEffect, private tapestrine::effect::WaitingChanges {
public:
    // ZoomDel (parameter 7) is held 0..18 inside the effect; the host sees 0..1.
    static constexpr float zoomDelayScale = parameterMaximum(kZoomDelay);
    // Size of the buffer getVersionText writes (the longest text and its NUL).
    static constexpr int kVersionTextSize = 36;

    // makeEditor creates the effect's editor object (the effect owns it); without one the effect
    // runs without an editor.
    VEK417(audioMasterCallback audioMaster, EffectEditorFactory makeEditor);
    ~VEK417() override;

    // ---- Lifecycle ----
    void suspend() override;
    void resume() override;
    void setSampleRate(float newSampleRate) override;
    void setBlockSize(VstInt32 newBlockSize) override;

    // ---- Processing (audio thread, no allocation) ----
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    // The three block processors; processReplacing picks one per block (vek417_process.cpp).
    void processMultiFb(float** inputs, float** outputs, VstInt32 sampleFrames);
    void processFourTaps(float** inputs, float** outputs, VstInt32 sampleFrames);
    void processEightTaps(float** inputs, float** outputs, VstInt32 sampleFrames);

    // Learned controllers become parameter changes (audio thread, no allocation, no lock; while a
    // host or GUI thread holds the engine they wait for its owner). Answers 1.
    VstInt32 processEvents(VstEvents* events) override;

    // ---- Host parameters ----
    // getParameter, getParameterInternal and the texts read the latest view (effect/vek417_latest_view.cpp):
    // what the engine's owner last published, with what the changes still waiting do folded onto the
    // reader's own copy of it where that publication does not hold them, so that whatever a thread
    // reads after it has set a value holds that value and all its rules derive, whether blocks run or
    // not; no read waits for another thread.
    // setParameter: any thread; never waits, takes no lock. Under this thread's quiet hold of the
    // engine (a program load, a resume), or while suspended when it can take a quiet hold at once,
    // the rules run here and read-backs follow at once. Otherwise the change waits for the engine's
    // owner: the next block start, which applies the waiting changes in the order they were made, or
    // the gate's holder; readers fold it onto their copies meanwhile (effect/folded_view.h), at once
    // while no block takes it (before the first block after a resume, or while processing counts as
    // paused), at the next read while blocks run. A TimeMode or Tempo change, whose rules use the
    // host's tempo, asks the host first (never with a lock of ours held) and keeps the answer for its
    // rules, whoever applies them.
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;

    // ---- Identity ----
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 canDo(char* text) override;
    VstPlugCategory getPlugCategory() override;

    // What the changes left for the engine's owner do, shown at once: while suspended applied to the
    // engine, once resumed folded onto a reader's copy (effect/folded_view.h), so that the editor
    // hears what they do, whether blocks run or the host has stopped calling process without
    // suspending (a stopped transport, a track put to sleep). The editor's idle calls it, as often as
    // it likes: never waits, takes no lock that waits, allocates nothing; may ask the host for its
    // tempo first (with nothing of ours held) when a timing change waits without it.
    void showWaitingChanges() noexcept;
    // While suspended, returns once every change left waiting before the call is applied, as a save
    // waits for them; once resumed at once (every read folds what waits). The editor's open, so its
    // window is built with every change the host made before it. Host and GUI threads; waits (at most
    // the stall limit and a block's wait) and may ask the host for its tempo with nothing of ours
    // held. Not for the audio thread.
    void applyChangesMadeBefore();

    // ---- Hints (GUI thread) ----
    void getParameterHint(VstInt32 tag, char* text) override;

    // ---- Parameter model ----
    virtual void setDefaultParameters();
    // The same as setParameter.
    virtual void setParameterInternal(VstInt32 index, float value);
    // A tap on the pad (kTapPad), told to the editor once, as it is made (any thread; the editor posts
    // what reaches it off its GUI thread): it times the taps. The change itself ends MIDI learn as any
    // change does, in its turn.
    void tellTap(float value) noexcept;
    virtual float getParameterInternal(VstInt32 index);

    // ---- Buffers ----
    virtual void freeBuffers();
    virtual void resetDspState();
    virtual void reinitDsp();

    // ---- Display texts (into kParameterDisplayBytes; `decimals` digits kept behind the point) ----
    // A delay given as a fraction of the delay line, in milliseconds ("4000" for 0.5 at 0 decimals).
    virtual void delayToString(float fraction, char* text, int16_t decimals);
    // A gain in decibels ("12.0"); "-100.0" at or below 0.0001.
    virtual void gainToDbString(float gain, char* text, int16_t decimals);
    // Samples in milliseconds with the unit ("12.5 ms").
    virtual void samplesToMsString(float samples, char* text, int16_t decimals);
    // A gain in decibels with the unit ("12.0dB"); "-100dB" at or below 0.0001.
    virtual void gainToDbUnitString(float gain, char* text, int16_t decimals);

    // ---- Meters (editor): read the peaks since the last call, then clear them ----
    virtual void readOutputPeaks(float* left, float* right);
    virtual void readInputPeaks(float* left, float* right);

    // ---- MIDI controller map and learn (vek417_midi.cpp) ----
    // Learning, the map accessors and the registry run on the GUI thread (load and save in the
    // constructor and destructor); processEvents on the audio thread. The map's entries are atomic
    // bytes, so the two sides never need a lock.
    // The same as resetMidiMap.
    virtual void clearMidiMap();
    // Gives the controller heard while learning to parameter (removing it from every other
    // controller of 1..119), then ends learning in every case.
    virtual void learnMidiCC(VstInt32 parameter);
    // The lowest controller of 1..119 that drives parameter; 128 when none does.
    virtual VstInt32 findMidiCC(VstInt32 parameter);
    // The map itself, for the editor's MIDI settings file.
    virtual tapestrine::effect::MidiCcMap* getMidiMap();
    // learnMidiCC for the parameter a control's tag edits; a control that cannot be learned only
    // ends learning.
    virtual void learnMidiForTag(VstInt32 tag);
    virtual void loadMidiMap();
    virtual void saveMidiMap();
    // Every controller unassigned.
    virtual void resetMidiMap();

    // For DelayT1-8 (24-31) the tap fades in again from silence; other indices are ignored. Any
    // thread, never waits: like setParameter, at once or by the engine's owner.
    virtual void restartTapFade(VstInt32 index);

    // ---- Identity and status ----
    // The About text ("1.7.0 build 394") into text (kVersionTextSize bytes); null writes nothing.
    virtual void getVersionText(char* text);
    virtual uint8_t getStatus();
    virtual void mirrorParameters();
    // true: the next block is muted and reinitialises the engine; false withdraws the request.
    virtual void requestReset(bool reset);

    // ---- Reverb (any thread; each leaves the reverb stage a request for the next block) ----
    // Restarts the network of the working TypeRev and VarRev from silence, with the damping of
    // the working DampRev (the TypeRev, VarRev and ActRev rules, setSampleRate).
    virtual void setupReverb();
    // New coefficients for the working DampRev value; the tail stays (the DampRev rule, setupReverb).
    virtual void calcReverbCoefficients();
    // Host thread: zeroes every reverb line at once while no block runs (suspend does so too).
    virtual void clearReverb();

    // The calling thread holds the effect's lock (the engine gate): it must not call the host now.
    bool lockedByThisThread() const noexcept { return gate.heldByThisThread(); }

    // Tests only (nullptr ends it): told midway through each fold of the waiting changes onto a
    // reader's copy, once its rules have run and before it is read (effect/vek417_fold.cpp).
    void watchFoldsForTesting(tapestrine::effect::FoldWatch* watch) noexcept {
        foldWatch.store(watch, std::memory_order_release);
    }
    // Tests only (nullptr ends it): told on the leaving thread between a change's claim of its place
    // and its entry written whole (effect/pending_changes.h).
    void watchLeavingForTesting(tapestrine::effect::LeaveWatch* watch) noexcept {
        pendingChanges.watchForTesting(watch);
    }

    // The effect's editor object; exists from construction to destruction when a factory was given.
    EffectEditor* getEffectEditor();
    // Engine state, for the editor's read-backs and the tests.
    tapestrine::dsp::EngineState& getEngine() { return engine; }
    // What texts and the editor show, as one set (every getParameterInternal answer) of the latest
    // view: the owner's own values on the thread that owns the engine (a rule's editor call), the
    // values a fold is running the rules on to that fold's thread. Any thread; never waits for
    // another, allocates nothing.
    void readShown(tapestrine::effect::ShownSet& set) noexcept;
    // `count` values of one such set (see effect::shownValue: kRateOfView its rate, kHeardCcOfView the
    // controller MIDI learn heard), for a reader that needs a few.
    void readShown(const int32_t* indices, int32_t count, float* values) noexcept;

    // ---- The engine's owner only (a block, its events, a quiet hold; effect/engine_gate.h) ----
    // One run of the rules; the rules' own re-dispatch comes back here.
    void applyAsOwner(VstInt32 index, float value) noexcept;
    // A change as the owner applies one that reached it (a set under its hold, a learned controller,
    // each change of a pass over those that wait): its rules, then the fitting of the delays that the
    // next block start would do before any sample (fitDelaysAsABlockStartWould), so that changes
    // meeting in one pass end as the same changes each applied at once as they were made, with the
    // engine's tempo as it stood; the block start takes the host's newer tempo over after them.
    void applyChange(VstInt32 index, float value) noexcept;
    // POWER switched by the rules: off asks the next bypassed block to reinitialise the engine.
    void powerSwitched(bool on) noexcept { engine.reinitPending.store(on ? 0 : 1, std::memory_order_relaxed); }
    // The block start's fitting of the note-locked delays and the zoom to the bars; nothing while a
    // program is being applied.
    void fitDelaysAsABlockStartWould() noexcept;
    // The block start's taking over of the host's tempo (as this owner asked it), then its fitting
    // (a rate change or a resume); nothing while a program is being applied.
    void settleAsABlockStartWould() noexcept;
    // The changes other threads left, in the order they were made, then the waiting fade restarts;
    // the program stores what each change's rule stores, in that order. A TimeMode or Tempo change
    // runs its rules with the host's tempo its maker asked, where it could ask.
    void applyPendingChanges() noexcept;
    // A learned controller (audio thread, processEvents): applied at once when the events own the
    // engine, after the changes left before it; otherwise left for the owner, with the host's tempo
    // the events asked (`asked`).
    void changeFromEvents(VstInt32 index, float value, bool owner,
                          const tapestrine::effect::HostTempoAnswer& asked) noexcept;
    bool changesWaiting() const noexcept override { return pendingChanges.waiting(); }
    uint32_t nextChangePlace() const noexcept override { return pendingChanges.nextPlace(); }
    bool changesAppliedBefore(uint32_t place) const noexcept override;
    // The engine's values, with what texts and read-backs show, published for the other threads
    // (effect/engine_views.h), the host's values brought up to date first; then the journal positions
    // the owner took may be claimed again.
    void publishShown() noexcept;

    // ---- The host's tempo for the timing rules ----
    // Each owner asks the host before it enters the engine (a block always; an events turn, a
    // setParameter and a pass over waiting changes when a TimeMode or Tempo change is to be
    // applied), hands the answer over as it becomes the owner and forgets it as it lets go; the
    // rules read it, so they never call the host and end alike on every path.
    // The owner: the answer it asked before it entered.
    void takeHostTempoAnswer(const tapestrine::effect::HostTempoAnswer& answer) noexcept { ownerTempo = answer; }
    // The owner, as it lets go.
    void forgetHostTempoAnswer() noexcept { ownerTempo = {}; }
    // The rules' view of the owner's answer: none asked (or a recursion refused) leaves the question
    // to the next block start.
    tapestrine::effect::ParameterHooks::HostTempo hostTempoForRules(float& bpm) noexcept;

protected:
    // The AEffect parameter functions: ZoomDel is scaled here and nowhere else.
    static void setParameterClass(AEffect* e, VstInt32 index, float value);
    static float getParameterClass(AEffect* e, VstInt32 index);

    // A program load keeps the audio blocks out of the engine; what waits as it begins is applied
    // before its values, what other threads leave during it after them (as the hold lets go).
    void holdProcessing() override;
    void releaseProcessing() override;
    // Under this thread's new quiet hold (a program load, a rate change, a resume, a suspend): the
    // changes made before it, applied first with the host's tempo asked before the hold was taken.
    void applyChangesBeforeHold(const tapestrine::effect::HostTempoAnswer& asked) noexcept;
    // How long without a block start before processing counts as paused follows the host's block
    // size and rate (the constructor, setSampleRate, setBlockSize).
    void updateStallLimit() noexcept;
    // A rate change or a resume under a quiet hold, once its values for the rate are derived: the
    // owner settles the delays as the next block start would.
    void settleAfterLifecycle() noexcept;
    // Under the save lock: the bank as a save writes it. While changes wait that the engine's owner
    // has not yet applied, a copy whose current program holds them, folded onto the gate holder's own
    // copy (the next block stores them into the bank itself); otherwise the bank.
    const tapestrine::PresetBank* bankForSave() override;
    // Chunks, blobs and names take the engine gate, as program loads do (never the audio thread).
    // What other threads left waiting is applied first, so a load or a name comes after them.
    void lockPrograms() override { gate.lockAfterWaitingChanges(); }
    void unlockPrograms() override { gate.unlock(); }
    // A save holds what other threads left before it: applied while suspended (the save waits for its
    // pass), folded by bankForSave once resumed, with the host's tempo asked here before the gate is
    // taken.
    void lockProgramsForSave() override;
    // A load applies what waits before its values (holdProcessing) with the rules' answer of the
    // host's tempo asked here, before the gate is taken, as a block asks it before it enters.
    void lockProgramsForLoad() override;

    // Learned controllers' changes for the host, told once the events have let go of the engine.
    struct HostAutomations {
        static constexpr int kCapacity = 128;
        struct Change {
            VstInt32 index;
            float value;
        };
        Change changes[kCapacity];
        int count = 0;
        bool full() const noexcept { return count == kCapacity; }
        void add(VstInt32 index, float value) noexcept { changes[count++] = {index, value}; }
    };
    // One turn of processEvents: the host's tempo as the events asked it, where the turn ended, and
    // why before the end.
    struct EventsTurn {
        tapestrine::effect::HostTempoAnswer asked;
        HostAutomations told;         // each change the host hears of
        bool needsHostTempo = false;  // stopped before a change whose rules need the host's tempo
    };
    // processEvents' work on events first..count-1: the activity light, learning's controller, and
    // the parameter changes of learned controllers (audio thread), at once when `owner` (the events
    // were let in). Answers the event to go on from: count when done, earlier when `turn.told` is
    // full or when the owner must first ask the host's tempo (`turn.needsHostTempo`).
    VstInt32 applyMidiEvents(VstEvents* events, VstInt32 first, VstInt32 count, bool owner, EventsTurn& turn) noexcept;

    // The owner: applying index now, with what waits, needs an answer it has not asked.
    bool needsHostTempoAnswer(VstInt32 index) const noexcept;
    // Any thread holding nothing of ours: the host's tempo, asked once per thread at a time (a host
    // that sets TimeMode or Tempo from inside its answer is not asked again on that thread).
    tapestrine::effect::HostTempoAnswer askHostTempo() noexcept;

    // A change of another thread while blocks run: the host value at once, the rules (and with
    // them the program's value) at the next block start; a TimeMode or Tempo change with the host's
    // tempo its maker asked (`asked`).
    void handOverChange(VstInt32 index, float value, const tapestrine::effect::HostTempoAnswer* asked) noexcept;
    // The gate's holder applies what other threads left, under a quiet hold (effect/engine_gate.h).
    bool waitingChangesNeedHostTempo() const noexcept override;
    tapestrine::effect::HostTempoAnswer askHostTempoForWaitingChanges() noexcept override;
    void applyWaitingChanges(const tapestrine::effect::HostTempoAnswer* asked) noexcept override;
    void ownerLetsGo() noexcept override;
    bool blocksMayCome() const noexcept override {
        // While the effect is built no other thread has it; from then on only a suspend keeps blocks away.
        return constructed && suspended.load(std::memory_order_acquire) == 0;
    }
    void foldWaitingChanges(const tapestrine::effect::HostTempoAnswer& asked) noexcept override;
    // One fold of the changes that wait onto `view` (effect/folded_view.h), with the host's tempo
    // `answer` (or, null, asked here when needed) for the rules of a change whose maker could not ask:
    // how far it got.
    enum class Folded : uint8_t {
        kWhole,          // every change left before it began
        kAsFarAsStored,  // all those but a change past the journal still being stored by another thread
        kBehind,         // stopped where the owner freed and reused an entry it had still to read
    };
    Folded fold(tapestrine::effect::FoldedView& view, const tapestrine::effect::HostTempoAnswer* answer) noexcept;
    // Folds onto `view` until it holds every change that stands before `place` (true), or the owner's
    // latest publication does (false): another look only where the owner went on meanwhile.
    bool foldUntilHeld(tapestrine::effect::FoldedView& view, const tapestrine::effect::HostTempoAnswer* answer,
                       uint32_t place) noexcept;
    // getParameterInternal on any thread but the engine's owner: the live read-backs from the engine,
    // a fold's values to the thread running its rules, else the latest view. Inline for both reads.
    [[gnu::always_inline]] inline float valueInEffect(VstInt32 index) noexcept;
    // The rate the delay texts use: the one the delay lines are sized for, as the latest view has it.
    float shownRate() noexcept;
    // The latest view (any thread that neither owns the engine nor runs a fold's rules): calls
    // read(source) once, with the owner's latest publication (effect/engine_views.h) where it holds
    // every change made before the call, else with this thread's own copy with the waiting changes
    // folded onto it (ReaderViews, or one on this thread's stack). Never waits for another thread.
    template <typename Read>
    [[gnu::always_inline]] inline void readLatest(Read&& read) noexcept;
    // readLatest once the publication does not hold this thread's changes: a copy of its own, up to
    // date or folded onto (readOnto), or one on its stack (readOnOwnCopy). Out of line, so that the
    // first look stays small.
    template <typename Read>
    [[gnu::noinline]] void readFolded(Read& read, uint32_t place) noexcept;
    template <typename Read>
    [[gnu::noinline]] void readOnto(Read& read, uint32_t place, tapestrine::effect::FoldedView& view) noexcept;
    template <typename Read>
    [[gnu::noinline, gnu::cold]] void readOnOwnCopy(Read& read, uint32_t place) noexcept;
    // The values this thread reads as its own: the engine to its owner, a fold's copy to the thread
    // running its rules (their editor calls read the values that go with them); else null.
    const tapestrine::dsp::EngineValues* valuesOfThisThread() noexcept {
        if (gate.ownedByThisThread()) return &engine;
        return readerViews.runningOnThisThread();
    }

    tapestrine::dsp::EngineState engine;
    tapestrine::effect::EngineGate gate{engine, *this};
    tapestrine::effect::MidiCcMap midiCcMap;
    tapestrine::effect::PendingChanges pendingChanges;
    // What the engine's owner publishes, and the copies readers fold the waiting changes onto.
    tapestrine::effect::EngineViews views;
    // What the owner applied of the pending changes, as it last published it (the owner's alone).
    tapestrine::effect::PendingChanges::Held publishedHeld;
    tapestrine::effect::ReaderViews readerViews;
    // The last text of each host parameter, with what it was made from (getParameterDisplay).
    tapestrine::effect::DisplayTextCache displayTexts;
    // Which waiting changes the editor heard of from a reader's fold.
    tapestrine::effect::ToldChanges toldChanges;
    std::atomic<tapestrine::effect::FoldWatch*> foldWatch{nullptr};
    // 1 from suspend to resume: no block comes, and changes are applied to the engine at once.
    std::atomic<uint8_t> suspended{0};
    // The bank a save writes while changes wait, and the copy they are folded onto for it, with the
    // host's tempo the save asked before it took the gate (bankForSave); the save lock's holder's.
    std::unique_ptr<tapestrine::PresetBank> saveBank;
    std::unique_ptr<tapestrine::effect::FoldedView> saveView;
    tapestrine::effect::HostTempoAnswer saveTempo;

    // The host's tempo as the engine's current owner asked it before it entered (see
    // takeHostTempoAnswer). Read and written by the owner only.
    tapestrine::effect::HostTempoAnswer ownerTempo;
    // The host's tempo as a program load asked it before it took the gate, for the changes its hold
    // applies before the program's values (lockProgramsForLoad, holdProcessing). The gate's holder
    // only.
    tapestrine::effect::HostTempoAnswer loadTempo;
    // The threads inside askHostTempo.
    tapestrine::effect::AskingThreads askingThreads;

private:
    // The effect's calls on its editor object: the object the bases hold as `editor`, or null.
    EffectEditor* effectEditor = nullptr;
};

// The product's factory for the entry glue (plugin/create_effect_instance.cpp): null when the host
// answers 0 to audioMasterVersion or the effect cannot be created.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);
