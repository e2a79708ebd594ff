// Enumerator names of ParameterIndex as text, expanded from the same list as the enum itself.
// Read by the hint fallback on the editor's thread; constant data, any thread may read it.
#include "parameters/parameter_index.h"

// The value of every group's first enumerator: a slip in the list shows up here at compile time.
static_assert(kDelayTimeTap0 == 24 && kAmtPostTap0 == 40 && kTypeFilter0 == 72, "tap groups");
static_assert(kOnOffTap0 == 176 && kLinkTap0 == 184 && kModeFB == 192 && kTapToFB0 == 193, "tap switches and feedback");
static_assert(kSelectFB == 201 && kTypeFilterFB == 206 && kVARiationRev == 215, "feedback tail");
static_assert(kNumParams == 216 && kTapPad == 217 && kEndMIDIparameters == 218, "host count");
static_assert(kGainTap0Display == 219 && kDryWetRev7Display == 306, "display aliases");
static_assert(kZoomDelayPlus == 307 && kDelayTimeTap0Down == 313 && kDelayTimeTap0Up == 321, "steppers");
static_assert(kMeterMode == 329 && kMIDILearnVEK417 == 333 && kPanic == 338, "editor buttons");
static_assert(kResetOnOffKick == 339 && kResetRevKick == 357 && kVEK417 == 358 && kAbout == kVEK417, "reset areas");
static_assert(kAmtPostTap0Ghost == 359 && kSelectFBGhost == 367 && kActiveFBGhost == 379, "ghosts");
static_assert(kFreqModProcess == 380 && kDelayTimeTap0Proces_ms == 384 && kDelayTimeTap0Proces_note == 392 &&
                  kDelayDisplay0 == 400 && kSideTap0 == 408,
              "read-backs");
static_assert(kBigDigit == 416 && kBufferSize == 422 && kMIDIEvents == 426 && kAllParams == 428,
              "end of the private range");

namespace {

const char* const kIndexNames[] = {
#define TAPESTRINE_HOST_NAME(e, ...) #e,
#define TAPESTRINE_PRIVATE_NAME(e) #e,
    TAPESTRINE_HOST_PARAMETERS(TAPESTRINE_HOST_NAME) TAPESTRINE_PRIVATE_INDICES(TAPESTRINE_PRIVATE_NAME)
#undef TAPESTRINE_HOST_NAME
#undef TAPESTRINE_PRIVATE_NAME
};
static_assert(sizeof kIndexNames / sizeof kIndexNames[0] == kAllParams + 1, "one name for every value 0..428");

}  // namespace

const char* parameterIndexName(int32_t index) noexcept {
    if (index < 0 || index > kAllParams) return "";
    return kIndexNames[index];
}
