#include <cstdio>
// The program store behind the host's single program: selection, names, and the host chunk head.
#include <cstring>
#include <string>
#include <vector>

#include "tests/effect/effect_fixture.h"

namespace {

// Records every value the preset system pushes through the effect's setParameter slot. Calls the
// effect makes into the same slot while applying a value (derived changes) are not pushes.
class ProbeEffect : public VEK417 {
public:
    using VEK417::VEK417;
    struct Push {
        VstInt32 index;
        float value;
        bool applying;
    };
    void setParameter(VstInt32 index, float value) override {
        if (recording && depth == 0) pushes.push_back({index, value, isApplyingPreset()});
        ++depth;
        VEK417::setParameter(index, value);
        --depth;
    }
    bool recording = false;
    int depth = 0;
    std::vector<Push> pushes;
};



TEST_F(EffectTest, ZZDebug) {
    ProbeEffect* probe = new ProbeEffect(host.callback());
    effect = probe;
    Preset& program = probe->getPresetBank()->presets[3];
    for (int k = 0; k < kPresetValueCount; ++k) program.values[k] = float(k) / 1000.0f;

    size_t updatesAtSleep = 99, pushesAtSleep = 0;
    clock.onSleep = [&](uint32_t) {
        updatesAtSleep = host.count(audioMasterUpdateDisplay);
        pushesAtSleep = probe->pushes.size();
    };
    clock.sleeps.clear();
    host.clear();
    probe->recording = true;
    probe->selectPreset(3);
    probe->recording = false;
    for (auto& p : probe->pushes) printf("push %d %g %d\n", p.index, p.value, (int)p.applying);
}
}
