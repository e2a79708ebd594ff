// The loader's OS seam.
#include "aax/effect_library_os.h"

#include "platform/os/test_seam.h"

namespace tapestrine::bridge {

namespace {
os::TestSeam<EffectLibraryOs> testOs;
}

EffectLibraryOs& effectLibraryOs() {
    if (EffectLibraryOs* stand_in = testOs.get()) return *stand_in;
    return platformEffectLibraryOs();
}

void setEffectLibraryOsForTesting(EffectLibraryOs* os) {
    testOs.set(os);
}

}  // namespace tapestrine::bridge
