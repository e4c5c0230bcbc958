// What the step-up sheet shows for each method, and when its buttons take clicks.

#include "Screens/StepUp/StepUpDecisions.h"

#include <gtest/gtest.h>

using namespace corvane;
using Method = SecondFactorMethod;
using Controls = StepUpPrompt::Controls;

// The method alone decides the title and the controls. The address matters for the e-mail method:
// without one the text says a code is being sent, and with one it names where the code went. No
// method means the person still has to choose, which gives the method cards.
TEST(StepUpDecisions, EachMethodHasItsTitleTextAndControls) {
    const struct {
        std::optional<Method> method;
        std::optional<QString> sentTo;
        QString title;
        QString text;
        Controls controls;
    } cases[] = {
        {std::nullopt, std::nullopt, "Confirm it's you", "Choose how you'd like to confirm this change.",
         Controls::methodCards},
        {Method::totp, std::nullopt, "Enter your authenticator code",
         "Open your authenticator app and enter the 6-digit code for CorvaneVPN.", Controls::codeField},
        {Method::recoveryCode, std::nullopt, "Use a recovery code",
         "Enter one of the recovery codes you saved. Each code works once.", Controls::recoveryField},
        {Method::emailOtp, std::nullopt, "Check your email", "Sending a code to your email…",
         Controls::codeFieldAndResend},
        {Method::emailOtp, QStringLiteral("a***@example.com"), "Check your email",
         "We sent a 6-digit code to a***@example.com. It may take a minute.", Controls::codeFieldAndResend},
        {Method::passkey, std::nullopt, "Use your passkey", "Confirm with your security key.",
         Controls::passkeyButton},
    };
    for (const auto& c : cases) {
        const StepUpPrompt screen = stepUpPrompt(c.method, c.sentTo);
        EXPECT_EQ(screen.title, c.title);
        EXPECT_EQ(screen.text, c.text);
        EXPECT_EQ(screen.controls, c.controls) << screen.title.toStdString();
    }
}

// Spaces and tabs are the characters that count as blank, so a lone line feed still enables the
// button. No length or format is asked of the code: " k3 " is enough. A busy flow disables the
// button whatever the field holds, which prevents a second submission.
TEST(StepUpDecisions, TheRecoveryCodeNeedsMoreThanSpacesAndAnIdleFlow) {
    const struct {
        const char* code;
        bool busy;
        bool enabled;
    } cases[] = {
        {"", false, false},    {"   ", false, false}, {" \t ", false, false}, {"k3x9", false, true},
        {" k3 ", false, true}, {"\n", false, true},   {"k3x9", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(canSubmitRecoveryCode(QString::fromUtf8(c.code), c.busy), c.enabled)
            << '"' << c.code << "\" busy " << c.busy;
    // The same busy flag that blocks the button also changes its label, so the person sees why it
    // takes no clicks.
    EXPECT_EQ(recoveryButtonLabel(false), "Continue");
    EXPECT_EQ(recoveryButtonLabel(true), "Checking…");
    EXPECT_EQ(passkeyButtonLabel(false), "Use passkey");
    EXPECT_EQ(passkeyButtonLabel(true), "Waiting for your passkey…");
}

// The second argument says whether there are other methods to pick. On the list itself, where no
// method is chosen, the offer stays hidden even if there are, since the cards already show them.
TEST(StepUpDecisions, AnotherMethodIsOfferedOnlyOnAMethodScreenWithAChoice) {
    EXPECT_TRUE(showsOtherMethods(Method::totp, true));
    EXPECT_FALSE(showsOtherMethods(Method::totp, false));
    EXPECT_FALSE(showsOtherMethods(std::nullopt, true));
}
