// ParameterIndex: the effect's one number space.
//
//   0..kNumParams - 1        host parameters, the values of every program
//   kNumParams..kAllParams   private indices of the editor-effect command channel, read-backs and
//                            editor tags
//   429..454                 tags of the preset row (answered by the preset system, not by the effect)
//
// The enumerators 0..428 are expanded from parameter_list.h, so their order is the list's order.
// parameterIndexName gives each of 0..428 its enumerator name as text (the hint fallback prints it).
// Any thread; nothing here allocates or keeps state.
#pragma once

#include <cstdint>

#include "parameters/parameter_list.h"

enum ParameterIndex : int32_t {
#define TAPESTRINE_HOST_ENUMERATOR(e, ...) e,
#define TAPESTRINE_PRIVATE_ENUMERATOR(e) e,
    TAPESTRINE_HOST_PARAMETERS(TAPESTRINE_HOST_ENUMERATOR) TAPESTRINE_PRIVATE_INDICES(TAPESTRINE_PRIVATE_ENUMERATOR)
#undef TAPESTRINE_HOST_ENUMERATOR
#undef TAPESTRINE_PRIVATE_ENUMERATOR

    // The about display answers to both names.
    kAbout = kVEK417,

    // Preset row. 435..443 and 452 are numbered but have no control in this product.
    kPresetNameTag = 429,
    kPresetPrevNextTag = 430,
    kLoadBankTag = 431,
    kSaveBankTag = 432,
    kLoadPresetTag = 433,
    kSavePresetTag = 434,
    kPresetMenuTag = 444,
    kDefaultBankTag = 445,
    kDefaultPresetTag = 446,
    kStoreATag = 447,
    kStoreBTag = 448,
    kRecallATag = 449,
    kRecallBTag = 450,
    kManualTag = 451,
    kHintLabelTag = 453,
    kHintsOnOffTag = 454,
};

// Taps of the effect: every per-tap family of the list has one row per tap.
inline constexpr int32_t kTapFamilySize = kDelayTimeTap7 - kDelayTimeTap0 + 1;

// The editor's tap delay steppers (DelayT1-8 one step down, then up): each is a command that steps
// from the delay in effect, so every one counts, where a value set replaces the one before it.
inline constexpr int32_t kFirstStepCommand = kDelayTimeTap0Down;
inline constexpr int32_t kStepCommandCount = kDelayTimeTap7Up - kDelayTimeTap0Down + 1;
static_assert(kDelayTimeTap0Up == kDelayTimeTap0Down + kTapFamilySize, "each tap's up stepper follows the downs");
inline constexpr bool isStepCommand(int32_t index) noexcept {
    return index >= kFirstStepCommand && index < kFirstStepCommand + kStepCommandCount;
}
// The step commands of a delay: one step down (+ 0) and up (+ kTapFamilySize); -1 for an index that
// is not DelayT1-8.
inline constexpr int32_t firstStepCommandOf(int32_t delay) noexcept {
    return delay >= kDelayTimeTap0 && delay < kDelayTimeTap0 + kTapFamilySize ? kFirstStepCommand + (delay - kDelayTimeTap0)
                                                                              : -1;
}

// Enumerator name of `index` for 0..428 ("kOnOff" .. "kAllParams"); "" for any other value, so a
// caller may print the result unchecked.
const char* parameterIndexName(int32_t index) noexcept;
