// libFuzzer target for every reader of outside bytes in the save format: the host chunk (current
// and old layout), bank items and preset items (blobs and old layouts, in both byte-order modes).
//
// Besides memory errors (AddressSanitizer) it checks the readers' promise: a refused input leaves
// the bank byte-identical, and an accepted one names a program inside the bank.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "preset/save_format.h"

using namespace tapestrine;

namespace {

struct Banks {
    PresetBank pristine;
    PresetBank working;
    PresetBank before;
};

Banks& banks() {
    static Banks* b = [] {
        auto* made = new Banks();
        for (int32_t p = 0; p < kNumPresets; ++p) {
            made->pristine.presets[p].setName("Fuzz");
            for (int32_t k = 0; k < kPresetValueCount; ++k)
                made->pristine.presets[p].values[k] = float((p + k) % 10) / 10.0f;
        }
        made->pristine.templatePreset.setName("*init");
        made->pristine.currentPresetIndex = 7;
        return made;
    }();
    return *b;
}

template <typename Read>
void check(Read read) {
    Banks& b = banks();
    std::memcpy(&b.before, &b.working, sizeof(PresetBank));
    const BlobLoadResult result = read(b.working);
    if (!result.accepted) {
        if (std::memcmp(&b.before, &b.working, sizeof(PresetBank)) != 0) std::abort();
    } else if (result.presetToSelect < 0 || result.presetToSelect >= kNumPresets) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Banks& b = banks();
    std::memcpy(&b.working, &b.pristine, sizeof(PresetBank));
    const int32_t byteSize = size > size_t(INT32_MAX) ? INT32_MAX : int32_t(size);
    check([&](PresetBank& bank) { return applyHostChunk(bank, data, byteSize); });
    for (bool reversed : {false, true}) {
        check([&](PresetBank& bank) { return loadBankData(bank, data, size, reversed); });
        check([&](PresetBank& bank) { return loadPresetData(bank, data, size, reversed); });
    }
    return 0;
}
