// Entry of the X11 suites: without a display nothing runs and the run says it was skipped (CTest
// reports it as skipped, never as passed).
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/platform_gui/x11_fixture.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!guitest::displayAvailable()) {
        std::printf("[  SKIPPED ] no X display: these tests need one (run them under xvfb-run)\n");
        return 0;
    }
    return RUN_ALL_TESTS();
}
