/*
 * Pins colours by connection state and by allowance used: the off button in full, single colours
 * for two other states, and amber at 0.8 against green at 0.79, where the flag differs too.
 */
#include "Views/Connect/ConnectLook.h"

#include "Color/Palette.h"
#include "Kit/Look/Look.h"

#include <gtest/gtest.h>

using namespace corvane;
namespace P = Corvane::Palette;

TEST(ConnectLook, ButtonAndAllowanceColours) {
    using K = ConnectionState::Kind;
    EXPECT_EQ(connectButtonColors(K::off),
              (ConnectButtonColors{Look::softFill, P::lineStrong, Look::trackFill, P::foreground}));
    EXPECT_EQ(connectButtonColors(K::reconnecting).ring, Look::amberText);
    EXPECT_EQ(connectButtonColors(K::actionNeeded).inner, P::coralDeep);
    EXPECT_EQ(allowanceColor({0.8, true}), Look::amberText);
    EXPECT_EQ(allowanceColor({0.79, false}), P::green);
}
