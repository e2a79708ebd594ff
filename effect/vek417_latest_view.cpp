// VEK417's read operations: getParameter, getParameterInternal, readShown and the rate the texts use.
// What a thread reads after it has set a value holds that value, with everything its rules derive, on
// every path: suspended the change is applied at once; once resumed it waits for the next block start,
// and what it does is worked out at once by a preview of the waiting changes (effect/change_preview.h,
// the same rules with the same inputs as that block), whether blocks run or not.
//
// Each published set (the engine's, the previews') says before which place among all changes it holds
// every change (effect/shown_values.h); a reader takes the place the next change will take as it
// begins, and reads a set that shows what is in effect and holds everything before that place. When
// none does, it works the view out itself, on a copy of its own (effect/reader_previews.h): no reader
// ever waits for another thread, whether that thread is working out a preview, leaving a change
// (its entry is sealed, effect/change_journal.h), publishing a set, saving or loading, and whatever its
// priority. Hosts read parameters and texts on their real-time audio thread, where a wait for a
// thread of lower priority would be a dropout.
//
// Any thread; the owner of the engine and the gate holder's preview read their own state. Never
// allocates, takes no lock, never yields; may ask the host for its tempo (nothing of ours held) when a
// timing change waits without one.
#include "effect/private_indices.h"
#include "effect/vek417.h"
#include "parameters/parameter_table.h"

namespace {

using tapestrine::effect::ChangePreview;
using tapestrine::effect::PendingChanges;
using tapestrine::effect::ShownValues;

// Looks at a reader's own copy: a second or third only when the engine published, or freed and
// reused entries the copy had still to read, while the copy was worked out.
constexpr int kOwnLooks = 3;

// A set that holds every change before `held` holds those before `place`: `held` is `place` or comes
// after it (places count up and wrap).
bool holdsEverythingBefore(uint32_t held, uint32_t place) noexcept {
    return held - place < 0x80000000u;
}

// A state's own values, read as a published set is (the engine's to its owner, a preview's to the
// thread running its rules): what a rule's call on the editor reads back on that thread.
struct StateReads {
    const tapestrine::dsp::EngineState& state;
    float valueOf(int32_t index) const noexcept {
        return index == ShownValues::kRateOfSet ? float(state.shownRate)
                                                : tapestrine::effect::internalValue(state, index);
    }
    uint32_t read(const int32_t* indices, int32_t count, float* out) const noexcept {
        for (int32_t i = 0; i < count; ++i) out[i] = valueOf(indices[i]);
        return 0;
    }
    uint32_t read(int32_t index, float& out) const noexcept { return read(&index, 1, &out); }
    uint32_t read(tapestrine::effect::ShownSet& out) const noexcept {
        for (int32_t k = 0; k < tapestrine::effect::kShownCount; ++k) out.values[k] = valueOf(k);
        out.rate = state.shownRate;
        return 0;
    }
};

}  // namespace

void VEK417::showWaitingChanges() noexcept {
    gate.showWaitingChanges();
}

template <typename Read>
bool VEK417::readSet(const ChangePreview* copy, Read& read, uint32_t place) noexcept {
    // The engine's own set shows what is in effect; a preview's while it was worked out on the
    // engine's latest publication.
    if (!copy) return holdsEverythingBefore(read(shown, false), place);
    return copy->shows(publishedGeneration.load(std::memory_order_acquire)) &&
           holdsEverythingBefore(read(copy->shown(), true), place);
}

template <typename Read>
bool VEK417::readPublished(Read& read, uint32_t place) noexcept {
    // Each is read only when it claims to hold the changes, and kept when the set read does (it may
    // have been published anew meanwhile); the one found is tried first from then on.
    const auto found = [&](ChangePreview* copy) {
        const ShownValues& values = copy ? copy->shown() : shown;
        if (!holdsEverythingBefore(values.held(), place) || !readSet(copy, read, place)) return false;
        latestSet.store(copy, std::memory_order_relaxed);
        return true;
    };
    if (found(nullptr) || found(&preview)) return true;
    for (int i = 0; i < tapestrine::effect::ReaderPreviews::kCopies; ++i)
        if (found(&readerPreviews[i])) return true;
    return false;
}

template <typename Read>
void VEK417::readLatest(Read&& read) noexcept {
    // Every change this thread made stands before this place. A host that reads every text between
    // two blocks mostly finds the set last published or found holding them.
    const uint32_t place = pendingChanges.nextPlace();
    if (!readSet(latestSet.load(std::memory_order_relaxed), read, place)) readAfterAMiss(read, place);
}

template <typename Read>
void VEK417::readAfterAMiss(Read& read, uint32_t place) noexcept {
    // Inside the rules of this thread's own copy (their call on the editor reads back): the copy's values.
    if (ChangePreview* copy = readerPreviews.runningOnThisThread()) {
        read(StateReads{copy->state()}, true);
        return;
    }
    if (readPublished(read, place)) return;
    // Worked out here, with nothing of ours held: the host may be asked its tempo for the rules.
    const tapestrine::effect::HostTempoAnswer asked = askHostTempoForWaitingChanges();
    const int claimed = readerPreviews.claim();
    if (claimed < 0) {
        // Every copy is being worked on by another thread: what is published.
        const bool fromPreview = preview.shows(publishedGeneration.load(std::memory_order_acquire));
        read(fromPreview ? preview.shown() : shown, fromPreview);
        return;
    }
    bool done = false;
    for (int look = 0; look < kOwnLooks && !done; ++look) {
        workOutReaderPreview(claimed, asked);
        done = readPublished(read, place);
    }
    // A change past the journal still being stored by another thread: as far as it goes.
    if (!done) read(readerPreviews[claimed].shown(), true);
    readerPreviews.release(claimed);
}

float VEK417::getParameter(VstInt32 index) {
    if (const tapestrine::dsp::EngineState* s = stateOfThisThread())
        return tapestrine::effect::hostValueOf(engine, index,
                                               [s](int32_t k) { return tapestrine::effect::internalValue(*s, k); });
    if (tapestrine::effect::readBackIsLive(index)) return tapestrine::effect::internalValue(engine, index);
    float value = 0.0f;
    uint32_t held = 0;
    bool fromPreview = false;
    readLatest([&](const auto& set, bool preview) {
        fromPreview = preview;
        return held = set.read(index, value);
    });
    // A change the set does not hold yet is the host's latest: it reads that back as it set it, never
    // the older value the set shows.
    PendingChanges::Change waiting{};
    if (index >= 0 && index < kNumParams && pendingChanges.showingChange(index, waiting) &&
        !PendingChanges::isBefore(waiting.place(), held))
        return clampToParameterRange(index, waiting.value());
    // ZoomDel reads back its working value; only the engine's owner copies it into the host's values.
    if (fromPreview || index == kZoomDelay) return value;
    return tapestrine::effect::hostValueOf(engine, index, [value](int32_t) { return value; });
}

float VEK417::getParameterInternal(VstInt32 index) {
    // The owner reads its own values (the editor, told of a change on this thread, reads the
    // values that go with it while the rules still run), and so does the preview's worker; other
    // threads the latest view.
    if (tapestrine::effect::readBackIsLive(index)) return tapestrine::effect::internalValue(engine, index);
    if (const tapestrine::dsp::EngineState* s = stateOfThisThread())
        return tapestrine::effect::internalValue(*s, index);
    float value = 0.0f;
    readLatest([&](const auto& set, bool) { return set.read(index, value); });
    return value;
}

void VEK417::readShown(tapestrine::effect::ShownSet& set) noexcept {
    if (const tapestrine::dsp::EngineState* s = stateOfThisThread()) {
        StateReads{*s}.read(set);
        return;
    }
    readLatest([&](const auto& shownSet, bool) { return shownSet.read(set); });
}

void VEK417::readShown(const int32_t* indices, int32_t count, float* values) noexcept {
    if (const tapestrine::dsp::EngineState* s = stateOfThisThread()) {
        StateReads{*s}.read(indices, count, values);
        return;
    }
    readLatest([&](const auto& set, bool) { return set.read(indices, count, values); });
}

float VEK417::shownRate() noexcept {
    const int32_t rateOfSet = ShownValues::kRateOfSet;
    float rate = 0.0f;
    readShown(&rateOfSet, 1, &rate);
    return rate;
}
