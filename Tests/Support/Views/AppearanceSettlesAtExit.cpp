// The kit asks the desktop for its colour scheme the first time a widget takes the application's
// appearance. A test that ends at once would leave that bus call in flight when the program exits,
// which the leak checker then reports as a leak inside the bus library.

#include "SettledAppearance.h"

#include <gtest/gtest.h>

namespace corvane::test {

namespace {

class AppearanceSettlesAtExit : public ::testing::Environment {
public:
    void TearDown() override { settledAppearance(); }
};

[[maybe_unused]] const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new AppearanceSettlesAtExit);

} // namespace

} // namespace corvane::test
