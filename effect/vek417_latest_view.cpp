// VEK417's read operations: getParameter, getParameterInternal, readShown and the rate the texts use.
// What a thread reads after it has set a value holds that value, with everything its rules derive, on
// every path: suspended the change is applied at once; once resumed it waits for the next block start,
// and the reader folds it onto a copy of its own of what the engine's owner last published
// (effect/vek417_fold.cpp, the same rules with the same inputs as that block), whether blocks run or not.
//
// Each publication says before which place among all changes it holds every change
// (effect/engine_views.h); a reader takes the place the next change will take as it begins, and reads
// the latest publication when it holds everything before that place. Otherwise it reads its own copy
// with the waiting changes folded onto it: one kept for it (effect/reader_views.h), which goes on
// from where it stood, or one on its stack when every kept one is in use. However many threads read at
// once, each reads its own writes, and none ever waits for another, whether that thread is folding,
// leaving a change (its entry is sealed, effect/change_journal.h), publishing, saving or loading, and
// whatever its priority. Hosts read parameters and texts on their real-time audio thread, where a wait
// for a thread of lower priority would be a dropout.
//
// Any thread; the owner of the engine and a fold's rules read their own values. Never allocates,
// takes no lock, never yields; may ask the host for its tempo when a timing change waits without one
// (holding only its own copy, which no other thread waits for).
#include <algorithm>

#include "effect/private_indices.h"
#include "effect/vek417.h"
#include "parameters/parameter_table.h"

namespace {

using tapestrine::effect::FoldedView;
using tapestrine::effect::holdsEverythingBefore;

// What a reader's own copy shows, in the form a publication is read (effect/engine_views.h).
struct ShownRead {
    const tapestrine::effect::Shown& shown;
    void read(const int32_t* indices, int32_t count, float* out) const noexcept {
        for (int32_t i = 0; i < count; ++i) out[i] = shown.at(indices[i]);
    }
    void read(int32_t index, float& out) const noexcept { out = shown.at(index); }
    void read(tapestrine::effect::ShownSet& out) const noexcept {
        std::copy(shown.values, shown.values + tapestrine::effect::kShownCount, out.values);
        out.rate = shown.at(tapestrine::effect::kRateOfView);
    }
};

}  // namespace

void VEK417::showWaitingChanges() noexcept {
    gate.showWaitingChanges();
}

template <typename Read>
void VEK417::readLatest(Read&& read) noexcept {
    // Every change this thread made stands before this place. A host that reads every text between
    // two blocks mostly finds them all published.
    const uint32_t place = pendingChanges.nextPlace();
    if (holdsEverythingBefore(views.heldPlace(), place)) {
        // The set read may be published anew meanwhile: kept when it still holds them.
        uint32_t held = 0;
        read([&](auto&&... args) { held = views.read(args...); });
        if (holdsEverythingBefore(held, place)) return;
    }
    readFolded(read, place);
}

template <typename Read>
void VEK417::readFolded(Read& read, uint32_t place) noexcept {
    const tapestrine::effect::ReaderViews::Claim claim(readerViews);
    FoldedView* view = claim.view();
    // A copy that found every change left so far on the latest publication reads as it is: a host
    // that reads every value and text after a set folds it once.
    if (view && view->upToDate(pendingChanges.leftSoFar(), views.generation())) {
        read([&](auto&&... args) { ShownRead{view->shown()}.read(args...); });
        return;
    }
    if (view) {
        readOnto(read, place, *view);
        return;
    }
    // Every kept copy is in use by another thread: one of this thread's own.
    readOnOwnCopy(read, place);
}

template <typename Read>
void VEK417::readOnto(Read& read, uint32_t place, FoldedView& view) noexcept {
    while (!foldUntilHeld(view, nullptr, place)) {
        // The owner published them all meanwhile; a set published anew since may not hold them.
        uint32_t held = 0;
        read([&](auto&&... args) { held = views.read(args...); });
        if (holdsEverythingBefore(held, place)) return;
    }
    read([&](auto&&... args) { ShownRead{view.shown()}.read(args...); });
}

template <typename Read>
void VEK417::readOnOwnCopy(Read& read, uint32_t place) noexcept {
    FoldedView own;
    readOnto(read, place, own);
}

float VEK417::valueInEffect(VstInt32 index) noexcept {
    if (tapestrine::effect::readBackIsLive(index)) return tapestrine::effect::liveReadBack(engine, index);
    // Inside the rules of a fold on this thread (their editor calls read back): that fold's values.
    if (const tapestrine::dsp::EngineValues* own = readerViews.runningOnThisThread())
        return tapestrine::effect::internalValue(*own, index);
    float value = 0.0f;
    readLatest([&](auto&& source) { source(index, value); });
    return value;
}

float VEK417::getParameter(VstInt32 index) {
    // The engine's owner reads the host's values as its rules leave them. Other threads read what is
    // in effect: the host's values equal the working values in every set the owner publishes (it
    // mirrors them first), and a waiting change reads back as the next block leaves it.
    if (gate.ownedByThisThread()) return tapestrine::effect::hostParameterValue(engine, index);
    return valueInEffect(index);
}

float VEK417::getParameterInternal(VstInt32 index) {
    // The owner reads its own values (the editor, told of a change on this thread, reads the values
    // that go with it while the rules still run); other threads the latest view.
    if (gate.ownedByThisThread() && !tapestrine::effect::readBackIsLive(index))
        return tapestrine::effect::internalValue(engine, index);
    return valueInEffect(index);
}

void VEK417::readShown(tapestrine::effect::ShownSet& set) noexcept {
    if (const tapestrine::dsp::EngineValues* own = valuesOfThisThread()) {
        tapestrine::effect::internalValues(*own, set.values);
        set.rate = tapestrine::effect::shownValue(*own, tapestrine::effect::kRateOfView);
        return;
    }
    readLatest([&](auto&& source) { source(set); });
}

void VEK417::readShown(const int32_t* indices, int32_t count, float* values) noexcept {
    if (const tapestrine::dsp::EngineValues* own = valuesOfThisThread()) {
        for (int32_t i = 0; i < count; ++i) values[i] = tapestrine::effect::shownValue(*own, indices[i]);
        return;
    }
    readLatest([&](auto&& source) { source(indices, count, values); });
}

float VEK417::shownRate() noexcept {
    const int32_t rateOfView = tapestrine::effect::kRateOfView;
    float rate = 0.0f;
    readShown(&rateOfView, 1, &rate);
    return rate;
}
