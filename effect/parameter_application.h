// Parameter application: every value from the host, the editor, a learned MIDI controller or a
// program being applied becomes working and derived engine state here, so that the block
// processors read prepared values and compute no parameter curve of their own.
//
// applyParameter is the body of VEK417::setParameterInternal: the entry (MIDI learn ends, the host
// values become stale), the rule of the index, and the common tail (the editor is told, and
// outside program application the current program receives all working values). Only the
// engine's owner runs it (engine_state.h): the audio thread inside a block or its events, or a host
// or GUI thread under a quiet hold of the engine. It takes no lock and allocates nothing. Everything outside the engine state is reached through ParameterHooks, so the
// rules run and are tested without a host or an editor.
//
// Values that are NaN or infinite are ignored, and so are indices outside 0..428. Every other
// value is clamped to its parameter's range (0..1; ZoomDel 0..18; ModeFB 0..2) before anything is
// derived from it, so no derived table index can leave its table.
#pragma once

#include <cstdint>

#include "effect/dsp/block_hooks.h"
#include "effect/dsp/engine_state.h"

namespace tapestrine::effect {

// What the rules need from the effect object, its editor, its program store and the host.
class ParameterHooks {
public:
    virtual ~ParameterHooks() = default;

    // The preset system is pushing a program's values (selectPreset).
    virtual bool applyingPreset() const = 0;
    // The editor object exists (it does from construction to destruction of the effect).
    virtual bool editorExists() const = 0;

    // Re-dispatch through the effect's virtual operations: ghost aliases and derived changes go
    // through setParameterInternal, the tap switch's feedback re-apply through setParameter.
    virtual void setParameterInternal(int32_t index, float value) = 0;
    virtual void setParameter(int32_t index, float value) = 0;

    // Editor calls (each checks for the editor itself except where noted).
    virtual void editorSetParameter(int32_t index, float value) = 0;
    virtual void editorRefreshLfoRate() = 0;
    virtual void editorRefreshGraphBars() = 0;
    virtual void editorShowTempoDigits(float tempoValue) = 0;
    // shownZoomDelay := 19, so that the editor's next idle redraws the zoom readout.
    virtual void editorInvalidateZoom() = 0;

    // One value of the current program (indices above 215 are ignored by the store).
    virtual void storeProgramValue(int32_t index, float value) = 0;
    // Asked by the tail before it stores every working value into the program: true when the
    // caller stores them itself once it has applied a whole pass of changes (storeWorkingProgram),
    // so a pass over many changes stores the program once instead of once per change.
    virtual bool deferWorkingProgramStore() noexcept { return false; }

    // The host's tempo, as the engine's owner asked it before it entered (the rules never call
    // the host themselves).
    enum class HostTempo : uint8_t {
        kReported,  // bpm holds the tempo the host reported with the tempo flag
        kNone,      // the host reports no tempo
        kNotAsked,  // nobody could ask: the next block start asks
    };
    virtual HostTempo hostTempo(float& bpm) = 0;

    // Reverb set-up after a change of type, switch or variation, and its damping coefficients.
    virtual void setupReverb() = 0;
    virtual void calcReverbCoefficients() = 0;

    // What the engine alone does beside its values: POWER switched (off asks the next bypassed block
    // to reinitialise the engine), and a new meter mode starting the editor's meters from 0.
    virtual void powerSwitched(bool on) = 0;
    virtual void metersStartAgain() = 0;
    // Processing has run since the effect was made: a Tempo set in Sync takes the host's tempo.
    virtual bool processingStarted() = 0;
};

// The block start's bookkeeping (effect/dsp/block_start.h) as the engine's owner runs it between
// changes, through the rules' hooks: the host's tempo as the owner asked it (none asked: nothing is
// taken over, the next block start asks), the program store, and a tap's feedback switched off
// through the rules.
class RuleBlockHooks final : public dsp::BlockHooks {
public:
    explicit RuleBlockHooks(ParameterHooks& hooks) noexcept : hooks_(hooks) {}

    bool applyingPreset() const noexcept override { return hooks_.applyingPreset(); }
    bool hostTempo(float& bpm) noexcept override {
        return hooks_.hostTempo(bpm) == ParameterHooks::HostTempo::kReported;
    }
    void storeProgramValue(int32_t index, float value) noexcept override { hooks_.storeProgramValue(index, value); }
    void reinitialise() noexcept override {}
    void postFeedbackTooShort(int32_t tap) noexcept override;

private:
    ParameterHooks& hooks_;
};

// setParameterInternal: entry, rule, tail.
void applyParameter(dsp::EngineValues& s, ParameterHooks& hooks, int32_t index, float value) noexcept;
// What a block start fits before any sample (the note-locked delays and the zoom to the bars), as
// whoever applies a change runs it after the change; nothing while a program is being applied (its
// first block fits its delays).
void fitAsABlockStartWould(dsp::EngineValues& s, ParameterHooks& hooks) noexcept;
// The tail's store: every host parameter's working value into the current program.
void storeWorkingProgram(const dsp::EngineValues& s, ParameterHooks& hooks) noexcept;
// True when the change of index skips the common tail (the editor's setParameter and the store of
// the value set): a Tempo change in Sync, where the tempo in use is the host's. Its rule stores the
// working values itself (deferred with the rest of a pass), so the program holds what is in effect.
bool changeSkipsTail(const dsp::EngineValues& s, int32_t index) noexcept;

// mirrorPending := 0, then hostValues := working values for all host parameters. Run at the end of a
// block (audio thread).
void mirrorParameters(dsp::EngineValues& s) noexcept;

// MIDI learn ends: no learn mode, no controller heard.
void endMidiLearn(dsp::EngineValues& s) noexcept;

// Every tap filter and the feedback filter count as set up for no type, so the next type value of
// each sets its filter up in full.
void markFilterTypesStale(dsp::EngineValues& s) noexcept;

// For DelayT1-8 (24-31): the tap fades in again from silence. Other indices are ignored.
void restartTapFade(dsp::EngineValues& s, int32_t index) noexcept;

}  // namespace tapestrine::effect
