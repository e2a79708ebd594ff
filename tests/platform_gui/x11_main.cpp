// Entry of the X11 suites: without a display nothing runs and the run says it was skipped (CTest
// reports it as skipped, never as passed).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Held open for the whole run: an X server may reset, refusing connections for a moment,
    // whenever its last client leaves, which would happen between two tests.
    Display* keepAlive = XOpenDisplay(nullptr);
    if (!keepAlive) {
        std::printf("[  SKIPPED ] no X display: these tests need one (run them under xvfb-run)\n");
        return 0;
    }
    const int result = RUN_ALL_TESTS();
    XCloseDisplay(keepAlive);
    return result;
}
