#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// A death test's child re-runs the program and dies before it could remove what it made: its home
// and temporary files stay inside the folder of the process that started it, which removes them, so
// that a test run leaves no folder behind in the system's.
TEST(TestFoldersDeathTest, AChildKeepsToItsParentsFolder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Set by the parent only; the child that re-runs this test inherits it.
    if (!qEnvironmentVariableIsSet("TEST_FOLDERS_PARENT"))
        qputenv("TEST_FOLDERS_PARENT", QFileInfo(qEnvironmentVariable("HOME")).path().toLocal8Bit());
    const QString parent = qEnvironmentVariable("TEST_FOLDERS_PARENT") + QLatin1Char('/');
    EXPECT_EXIT(
        {
            QTemporaryDir scratch;
            const bool inside = scratch.isValid() && scratch.path().startsWith(parent) &&
                                qEnvironmentVariable("HOME").startsWith(parent);
            std::fputs(inside ? "kept inside\n" : "went outside\n", stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "kept inside");
}
