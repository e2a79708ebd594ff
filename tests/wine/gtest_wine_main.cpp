// Test main for the GoogleTest programs among the Windows smoke programs: the runner passes a
// program only on its "OK <name>" line (a program Wine could not start also exits 0), printed here
// when every test passed and none was skipped.
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (result == 0 && run.skipped_test_count() == 0) std::printf("OK %s\n", TAPESTRINE_WINE_TEST_NAME);
    std::fflush(stdout);
    return result;
}
