// A stand-in product for the entry tests: the library under test is the real entry glue linked
// with this createEffectInstance, whose behaviour the test picks through setFactoryMode.
#include "platform/vst/audioeffectx.h"

#include <stdexcept>

namespace {

class MinimalEffect : public AudioEffectX {
public:
    explicit MinimalEffect(audioMasterCallback master) : AudioEffectX(master, 1, 1) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

int factoryMode = 0;  // 0 create, 1 return null, 2 throw
int factoryCalls = 0;

}  // namespace

extern "C" __attribute__((visibility("default"))) void setFactoryMode(int mode) {
    factoryMode = mode;
}
extern "C" __attribute__((visibility("default"))) int getFactoryCalls() {
    return factoryCalls;
}

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    ++factoryCalls;
    if (factoryMode == 1) return nullptr;
    if (factoryMode == 2) throw std::runtime_error("construction failed");
    return new MinimalEffect(audioMaster);
}
