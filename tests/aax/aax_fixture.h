// An AAX instance as the recording host makes it from the bridge's description, over the fake
// effect (or another folder's library).
#pragma once

#include "aax/bridge_description.h"
#include "aax/juce_aax_processor.h"
#include "platform/aax/testing/recording_instance.h"
#include "tests/aax/bridge_fixture.h"

namespace tapestrine::bridge::testing {

enum Configuration : size_t { kMono = 0, kMonoToStereo = 1, kStereo = 2 };

class AaxInstanceTest : public FakeEffectTest {
protected:
    AaxInstanceTest() { GetEffectDescriptions(&collection); }

    const aax_testing::RecordingEffectDescriptor& effect() const { return *collection.effects.at(0).second; }
    std::unique_ptr<aax_testing::HostedInstance> instance(Configuration c = kStereo) {
        return std::make_unique<aax_testing::HostedInstance>(effect(), c);
    }
    static JuceAAX_Processor& processorOf(aax_testing::HostedInstance& i) {
        return dynamic_cast<JuceAAX_Processor&>(i.parameters());
    }
    static WraperAudioProcessor& bridgeOf(aax_testing::HostedInstance& i) { return processorOf(i).bridgeProcessor(); }
    // The first refresh, which ends the start-up mute of the host's writes.
    static void goLive(aax_testing::HostedInstance& i) {
        bridgeOf(i).refreshFromEffect();
        i.controller().clearPosted();
    }

    aax_testing::RecordingCollection collection;
};

}  // namespace tapestrine::bridge::testing
