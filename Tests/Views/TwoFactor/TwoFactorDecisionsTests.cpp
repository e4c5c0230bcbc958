// The two-factor setup's decisions: screens, footers, when the sheet may close and the copy
// labels.

#include "Screens/TwoFactor/TwoFactorSetupDecisions.h"
#include "Views/TwoFactor/SecretBoxes.h"

#include <gtest/gtest.h>

using namespace corvane;
using Kind = TwoFactorSetupStep::Kind;

// The whole header is compared at once, so a title or text reworded in the decisions has to be
// reworded in this table too.
TEST(TwoFactorSetupSteps, EachStepHasItsTitleAndText) {
    const struct {
        Kind step;
        const char* title;
        const char* text;
    } cases[] = {
        {Kind::choose, "Set up two-factor sign-in",
         "Your email code proves you own the inbox. A second factor proves it's you."},
        {Kind::scan, "Add CorvaneVPN to your app",
         "Scan this QR code with your authenticator app, or enter the key."},
        {Kind::code, "Enter the code", "Type the 6-digit code your authenticator app shows for CorvaneVPN."},
        {Kind::passkeyName, "Name your passkey",
         "This name helps you recognise it later. Your security key asks for a touch or its PIN next."},
        {Kind::recovery, "Save your recovery codes",
         "If you lose your second factor, each code signs you in once. You won't see these again."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(twoFactorSetupHeader(c.step), (TwoFactorSetupHeader{c.title, c.text}));
}

// The table holds two separate rules. A busy scan locks its footer but may still be dismissed,
// while a busy code or passkeyName step locks both, since the answer may bring recovery codes. The
// choose footer stays enabled when busy so that its Cancel still works, and recovery can't be
// dismissed even when idle, which leaves its footer as the way out.
TEST(TwoFactorSetupSteps, ARunningRequestLocksTheFooterAndKeepsTheSheetUpWhileCodesMayCome) {
    const struct {
        Kind step;
        bool busy;
        bool footer;
        bool dismissible;
    } cases[] = {
        {Kind::choose, false, true, true},      {Kind::choose, true, true, true},
        {Kind::scan, false, true, true},        {Kind::scan, true, false, true},
        {Kind::code, false, true, true},        {Kind::code, true, false, false},
        {Kind::passkeyName, false, true, true}, {Kind::passkeyName, true, false, false},
        {Kind::recovery, false, true, false},   {Kind::recovery, true, true, false},
    };
    for (const auto& c : cases) {
        // The step goes into the failure message as its number, because a failing row of the loop
        // could not be told from the others otherwise.
        EXPECT_EQ(twoFactorFooterEnabled(c.step, c.busy), c.footer) << int(c.step) << " busy " << c.busy;
        EXPECT_EQ(twoFactorSetupDismissible(c.step, c.busy), c.dismissible)
            << int(c.step) << " busy " << c.busy;
    }
}

TEST(TwoFactorSetupSteps, ThePrimaryButtonsWaitForAWholeCodeOrAName) {
    EXPECT_FALSE(canTurnOn("12345", false));
    EXPECT_TRUE(canTurnOn("123456", false));
    EXPECT_FALSE(canTurnOn("123456", true));
    // Six digits the person sees, whatever their width in UTF-16: as the flow counts them.
    const QString wide = QString::fromUtf8("\xF0\x9D\x9F\x8F\xF0\x9D\x9F\x90\xF0\x9D\x9F\x91"
                                           "\xF0\x9D\x9F\x92\xF0\x9D\x9F\x93\xF0\x9D\x9F\x94");
    // Each of these digits takes a surrogate pair, so six of them make 12 UTF-16 units. The
    // assertion keeps the next check meaningful: a test of size() == 6 would refuse this code.
    ASSERT_EQ(wide.size(), 12);
    EXPECT_TRUE(canTurnOn(wide, false));
    // The reverse case: five digits and one combining mark are six UTF-16 units but only five
    // visible characters.
    EXPECT_FALSE(canTurnOn(QString::fromUtf8("12345\xCC\x81"), false)) << "a mark joins the digit before it";
    EXPECT_EQ(turnOnLabel(true), "Checking…");
    EXPECT_EQ(turnOnLabel(false), "Turn On");
    // Three spaces are not an empty string, so the name has to be judged by what is left after
    // trimming. Spaces around a real name do no harm.
    EXPECT_FALSE(canCreatePasskey("   ", false));
    EXPECT_TRUE(canCreatePasskey(" Desk ", false));
    EXPECT_FALSE(canCreatePasskey("Desk", true));
    EXPECT_EQ(createPasskeyLabel(false), "Create Passkey");
    EXPECT_EQ(defaultPasskeyName(""), "Computer");
    EXPECT_EQ(defaultPasskeyName("  "), "Computer");
    EXPECT_EQ(defaultPasskeyName("ada-laptop"), "ada-laptop");
}

// A missing list and an empty one are different answers: nullopt keeps the sheet where it is, an
// empty list closes it, and a single code is enough to show the codes.
TEST(TwoFactorSetupSteps, AnEnrolmentEndsByItsRecoveryCodes) {
    EXPECT_EQ(enrolmentOutcome(std::nullopt), EnrolmentOutcome::stay);
    EXPECT_EQ(enrolmentOutcome(QStringList()), EnrolmentOutcome::close);
    EXPECT_EQ(enrolmentOutcome(QStringList{"a1"}), EnrolmentOutcome::showCodes);
}

// The label depends on comparing the last copied text with the button's own text, so copying the
// key turns "Copied" back into "Copy All".
TEST(CopyLabels, ReadCopiedOnlyForTheTextLastCopied) {
    const QStringList codes{"k3x9-77qa", "a1b2-c3d4"};
    EXPECT_EQ(joinedCodes(codes), "k3x9-77qa\na1b2-c3d4");
    EXPECT_EQ(copyLabel(std::nullopt, joinedCodes(codes), "Copy All"), "Copy All");
    EXPECT_EQ(copyLabel(joinedCodes(codes), joinedCodes(codes), "Copy All"), "Copied");
    EXPECT_EQ(copyLabel(QStringLiteral("JBSW"), joinedCodes(codes), "Copy All"), "Copy All");
}
