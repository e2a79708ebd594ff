// VEK417's read operations: getParameter, getParameterInternal, readShown and the rate the texts use.
// What a thread reads after it has set a value holds that value, with everything its rules derive, on
// every path: suspended the change is applied at once; once resumed it waits for the next block start,
// and what it does is worked out at once by the preview of the waiting changes (effect/change_preview.h,
// the same rules with the same inputs as that block), whether blocks run or not.
//
// Each published set (the engine's, the preview's) says before which place among all changes it holds
// every change (effect/shown_values.h); a reader takes the place the next change will take as it
// begins, and reads until the set it copied holds everything before it: a block that publishes while
// the reader looks, or a preview another thread began before the reader's own change, makes it look
// again. It waits only for what never waits itself (another thread's preview, another thread leaving a
// change), never for a save or a load, and reads what is published after a bounded number of looks of
// its own.
//
// Any thread; the owner of the engine and the preview's worker read their own state. Never allocates,
// takes no lock that waits.
#include <thread>

#include "effect/private_indices.h"
#include "effect/vek417.h"
#include "parameters/parameter_table.h"

namespace {

using tapestrine::effect::PendingChanges;
using tapestrine::effect::ShownValues;

// Looks of its own (no other thread's preview or change under way) before a reader takes what is
// published as it is.
constexpr int kLooksBeforeGivingUp = 64;

// A set that holds every change before `held` holds those before `place`.
bool holdsEverythingBefore(uint32_t held, uint32_t place) noexcept {
    return held == place || PendingChanges::isBefore(place, held);
}

}  // namespace

void VEK417::showWaitingChanges() noexcept {
    gate.showWaitingChanges();
}

template <typename Read>
void VEK417::readLatest(Read&& read) noexcept {
    // Every change this thread made stands before this place.
    const uint32_t place = pendingChanges.nextPlace();
    for (int look = 0, fruitless = 0;; ++look) {
        // The first look only reads: a set that holds every change made so far is the latest, and a
        // host that reads every text between two blocks mostly finds one. Then what waits is shown;
        // from the third look on a look of our own, whatever the last one found: the changes may
        // have been taken by a block that has not published yet, or found by another thread's
        // preview before ours were made.
        const bool gateWasFree = look == 0 || gate.showWaitingChanges(nullptr, look > 1);
        const uint32_t generation = publishedGeneration.load(std::memory_order_acquire);
        const bool fromPreview = preview.shows(generation);
        const uint32_t held = read(fromPreview ? preview.shown() : shown, fromPreview);
        if (holdsEverythingBefore(held, place) || gate.heldByThisThread()) return;
        // Another thread's preview held the gate (it may have begun before our changes), or another
        // thread is leaving a change that stands before ours: neither ever waits, so each ends soon.
        // Anything else holding the gate (a save, a load) is not waited for.
        if ((!gateWasFree && !gate.longTurnElsewhere()) || gate.shortTurnElsewhere() ||
            pendingChanges.changeBeingLeft()) {
            std::this_thread::yield();
        } else if (++fruitless == kLooksBeforeGivingUp) {
            return;
        }
    }
}

float VEK417::getParameter(VstInt32 index) {
    if (const tapestrine::dsp::EngineState* s = stateOfThisThread())
        return tapestrine::effect::hostValueOf(engine, index,
                                               [s](int32_t k) { return tapestrine::effect::internalValue(*s, k); });
    if (tapestrine::effect::readBackIsLive(index)) return tapestrine::effect::internalValue(engine, index);
    float answer = 0.0f;
    readLatest([&](const ShownValues& set, bool fromPreview) {
        float value = 0.0f;
        const uint32_t held = set.read(index, value);
        // A change the set does not hold yet is the host's latest: it reads that back as it set it,
        // never the older value the set shows.
        PendingChanges::Change waiting{};
        if (index >= 0 && index < kNumParams && pendingChanges.showingChange(index, waiting) &&
            !PendingChanges::isBefore(waiting.place(), held)) {
            answer = clampToParameterRange(index, waiting.value());
        } else if (fromPreview) {
            answer = value;
        } else {
            answer = tapestrine::effect::hostValueOf(engine, index, [value](int32_t) { return value; });
        }
        return held;
    });
    return answer;
}

float VEK417::getParameterInternal(VstInt32 index) {
    // The owner reads its own values (the editor, told of a change on this thread, reads the
    // values that go with it while the rules still run), and so does the preview's worker; other
    // threads the latest published set.
    if (tapestrine::effect::readBackIsLive(index)) return tapestrine::effect::internalValue(engine, index);
    if (const tapestrine::dsp::EngineState* s = stateOfThisThread())
        return tapestrine::effect::internalValue(*s, index);
    float value = 0.0f;
    readLatest([&](const ShownValues& set, bool) { return set.read(index, value); });
    return value;
}

void VEK417::readShown(tapestrine::effect::ShownSet& set) noexcept {
    if (const tapestrine::dsp::EngineState* s = stateOfThisThread()) {
        for (int32_t k = 0; k < tapestrine::effect::kShownCount; ++k)
            set.values[k] = tapestrine::effect::internalValue(*s, k);
        set.rate = s->shownRate;
        return;
    }
    readLatest([&](const ShownValues& shownSet, bool) { return shownSet.read(set); });
}

void VEK417::readShown(const int32_t* indices, int32_t count, float* values) noexcept {
    if (const tapestrine::dsp::EngineState* s = stateOfThisThread()) {
        for (int32_t i = 0; i < count; ++i)
            values[i] = indices[i] == ShownValues::kRateOfSet ? float(s->shownRate)
                                                              : tapestrine::effect::internalValue(*s, indices[i]);
        return;
    }
    readLatest([&](const ShownValues& set, bool) { return set.read(indices, count, values); });
}

float VEK417::shownRate() noexcept {
    const int32_t rateOfSet = ShownValues::kRateOfSet;
    float rate = 0.0f;
    readShown(&rateOfSet, 1, &rate);
    return rate;
}
