// WraperAudioProcessor: the saved state as the framework's AAX wrapper keeps it ('All ' chunk).
#include "aax/bridge_state_blob.h"
#include "aax/wraper_audio_processor.h"

namespace tapestrine::bridge {

namespace {
constexpr int32_t kFirstStateRefreshTicks = 5;
}

void WraperAudioProcessor::getStateInformation(juce::MemoryBlock& destination) {
    const std::vector<uint8_t> blob = writeBridgeState(effect);
    destination.append(blob.data(), blob.size());
}

void WraperAudioProcessor::setStateInformation(const void* data, int sizeInBytes) {
    // The first state after construction is the host's copy of a state the effect already
    // started with: it is swallowed, and the host's view is refreshed a little later instead.
    if (ignoreFirstState.exchange(false)) {
        refreshCountdown = kFirstStateRefreshTicks;
        return;
    }
    if (!effect || !data || sizeInBytes < 0) return;
    applyingState = true;
    const AppliedState applied = applyBridgeState(effect, static_cast<const uint8_t*>(data), size_t(sizeInBytes));
    applyingState = false;
    if (applied.form == StateForm::Rejected) return;
    if (applied.form == StateForm::Programs) cachedProgram = applied.currentProgram;
    setCurrentProgram(cachedProgram);
}

}  // namespace tapestrine::bridge
