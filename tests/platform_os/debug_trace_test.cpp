// Diagnostic lines end in CR LF and format like printf.
#include "platform/os/debug_trace.h"

#include <gtest/gtest.h>

using namespace tapestrine::os;

namespace {

TEST(DebugTrace, FormatsOneLineEndingInCarriageReturnLineFeed) {
    ::testing::internal::CaptureStderr();
    debugTrace("Invalid parameter %d value NaN on load, preset: %ld ", 17, 258L);
    debugTrace("%s", "second");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Invalid parameter 17 value NaN on load, preset: 258 \r\nsecond\r\n");
}

}  // namespace
