// The reference read-backs of the threads' own sets (see own_read_backs.h).
#include "tests/audio_thread/own_read_backs.h"

#include <memory>

#include "parameters/parameter_index.h"
#include "tests/audio_thread/probing_host.h"

namespace tapestrine::test {

namespace {

// Takes the value through getParameter and the display text through readText, bounded to
// kTextBytes, and copies that text into the ReadBack's string.
ReadBack readBack(AEffect* e, int32_t index) {
    char text[kTextBytes];
    readText(e, index, text);
    return {e->getParameter(e, index), text};
}

// Values compare by bit pattern, so 0.0 and -0.0 differ while two NaNs with equal bits agree;
// texts compare as strings.
bool same(const ReadBack& a, const ReadBack& b) {
    return sameBits(a.value, b.value) && a.text == b.text;
}

// Each list's values in turn, each set and followed by a block, on one instance: what each reads back.
struct Recording {
    // Both are indexed [list][value]; a list whose derived index is -1 keeps an empty derived row.
    std::vector<std::vector<ReadBack>> reads, derived;  // [list][value]
};

// Lists play in `order`, but each result is stored under its own list index l, so passes in
// forward and reverse order line up value by value. Calling it again on the same plugin starts out
// afresh, since assign empties every row.
void playLists(LoadedPlugin& plugin, const std::vector<OwnSets*>& lists, const std::vector<size_t>& order,
               Recording& out) {
    AEffect* e = plugin.effect();
    out.reads.assign(lists.size(), {});
    out.derived.assign(lists.size(), {});
    for (const size_t l : order) {
        const OwnSets& sets = *lists[l];
        for (const float value : sets.values) {
            e->setParameter(e, sets.index, value);
            plugin.process(1);
            out.reads[l].push_back(readBack(e, sets.index));
            if (sets.derived >= 0) out.derived[l].push_back(readBack(e, sets.derived));
        }
    }
}

// The four blocks after the setUp changes let them take effect before any list plays; null, with
// open's error, when loading fails.
std::unique_ptr<LoadedPlugin> setUpInstance(int32_t block, const std::vector<Change>& setUp, std::string& error) {
    auto plugin = LoadedPlugin::open(block, error);
    if (!plugin) return nullptr;
    AEffect* e = plugin->effect();
    for (const Change& c : setUp) e->setParameter(e, c.index, c.value);
    plugin->process(4);
    return plugin;
}

}  // namespace

bool readBacksOnReference(int32_t block, const std::vector<Change>& setUp, const std::vector<OwnSets*>& lists,
                          std::string& error) {
    std::vector<size_t> forward, reverse;
    for (size_t l = 0; l < lists.size(); ++l) forward.push_back(l);
    reverse.assign(forward.rbegin(), forward.rend());
    auto inOrder = setUpInstance(block, setUp, error);
    auto inReverse = setUpInstance(block, setUp, error);
    if (!inOrder || !inReverse) return false;
    // Each list once after the lists before it moved (in order), once before they did (in reverse),
    // and once with every other list at its last value.
    Recording first, second, third;
    playLists(*inOrder, lists, forward, first);
    playLists(*inReverse, lists, reverse, second);
    // The third pass reuses inOrder, so when each list plays again every other list already stands
    // at its last value from the first pass.
    playLists(*inOrder, lists, forward, third);
    for (size_t l = 0; l < lists.size(); ++l) {
        OwnSets& sets = *lists[l];
        for (size_t v = 0; v < sets.values.size(); ++v) {
            const bool agree =
                same(first.reads[l][v], second.reads[l][v]) && same(first.reads[l][v], third.reads[l][v]) &&
                (sets.derived < 0 ||
                 (same(first.derived[l][v], second.derived[l][v]) && same(first.derived[l][v], third.derived[l][v])));
            // The first value that disagrees refuses the whole call, so lists checked before it
            // keep their newly stored reads.
            if (!agree) {
                error = std::string(parameterIndexName(sets.index)) +
                        " reads back differently as the other lists' indices change: their rules interact";
                return false;
            }
        }
        sets.reads = first.reads[l];
        sets.derivedReads = first.derived[l];
    }
    return true;
}

// Reads the same way as readBack does, so the reference bits and text must come back exactly; v
// must be below values.size(), the size readBacksOnReference gives reads and derivedReads.
void holdsOwnSet(AEffect* e, const OwnSets& sets, size_t v, BadReads& bad, int& checked) noexcept {
    const auto check = [&](int32_t index, const ReadBack& want) {
        const float value = e->getParameter(e, index);
        char text[kTextBytes];
        readText(e, index, text);
        ++checked;
        // A mismatch is labelled by whether it is the set index or the derived one; BadReads keeps
        // only the first in full.
        if (!sameBits(value, want.value) || want.text != text)
            bad.note(index == sets.index ? "after its own set" : "derived from its own set", index, value, text,
                     want.value, want.text.c_str());
    };
    check(sets.index, sets.reads[v]);
    if (sets.derived >= 0) check(sets.derived, sets.derivedReads[v]);
}

}  // namespace tapestrine::test
