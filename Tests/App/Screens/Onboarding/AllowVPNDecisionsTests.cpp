// What the permission screen shows in each of its states, from the state alone.

#include "Screens/Onboarding/AllowVPNDecisions.h"

#include <gtest/gtest.h>

#include <QList>

#include <stdexcept>
#include <tuple>

namespace corvane {
namespace {

namespace D = AllowVPNDecisions;
using Error = TunnelDriverError;

// Passes hand-built State values to the AllowVPNDecisions functions and compares the labels,
// steps, texts and flags they return; no screen, driver or event loop takes part. failed() builds
// the common case, a state holding a driver error, with optional flags for an installed copy, a
// failed move and a running attempt. The error and the flags are read together, so most tests vary
// one of them and keep the rest.
D::State failed(Error error, bool installedCopy = false, bool moveFailed = false, bool busy = false) {
    return {false, busy, error, installedCopy, moveFailed};
}

TEST(AllowVPNDecisions, PrimaryLabelFollowsTheFailureAndTheAttempt) {
    // A running attempt decides the label before the error's own wording does: Waiting for your
    // desktop… for an allow, Opening… when the copy is being opened. An installed copy turns Move
    // into Open.
    const QList<std::pair<D::State, const char*>> cases = {
        {{}, "Allow VPN"},
        {{false, true, std::nullopt, false, false}, "Waiting for your desktop…"},
        {failed(Error::vpnPermissionDenied()), "Try Again"},
        {failed(Error::extensionNotApproved()), "Allow VPN"},
        {failed(Error::extensionFailed(2)), "Allow VPN"},
        {failed(Error::extensionOutsideApplications()), "Move to Applications"},
        {failed(Error::extensionOutsideApplications(), true), "Open from Applications"},
        {failed(Error::extensionOutsideApplications(), true, false, true), "Opening…"},
    };
    // The labels are decoded as UTF-8 because some of them end in an ellipsis character.
    for (const auto& [state, label] : cases)
        EXPECT_EQ(D::primaryLabel(state), QString::fromUtf8(label)) << label;
    // Only the extension's complaint about the place switches the button to moving. After a
    // refusal it reads Try Again but still performs the same allow.
    EXPECT_EQ(D::primaryAction(failed(Error::extensionOutsideApplications())), D::PrimaryAction::move);
    EXPECT_EQ(D::primaryAction(failed(Error::vpnPermissionDenied())), D::PrimaryAction::allow);
    EXPECT_FALSE(D::primaryEnabled({false, true, std::nullopt, false, false}));
}

TEST(AllowVPNDecisions, ARefusedPermissionDropsTheBodyAndTightensTheButtonRow) {
    const D::State refused = failed(Error::vpnPermissionDenied());
    // An empty optional means that no body is shown, and the button row moves up from 32 to 24
    // with it.
    EXPECT_FALSE(D::body(refused).has_value());
    EXPECT_EQ(D::buttonRowSpacing(refused), 24);
    EXPECT_EQ(D::buttonRowSpacing({}), 32);
    EXPECT_TRUE(D::body({})->startsWith(QStringLiteral("CorvaneVPN saves a VPN configuration")));
    EXPECT_TRUE(
        D::body(failed(Error::extensionOutsideApplications()))->contains(QStringLiteral("~/Applications")));
}

TEST(AllowVPNDecisions, TheMoveStepsShowOnlyAfterTheExtensionRefusedThisCopysPlace) {
    EXPECT_EQ(D::permissionSteps({}).first().lead, QStringLiteral("Click Allow VPN below."));
    EXPECT_EQ(D::permissionSteps({}).last().detail,
              QStringLiteral("when you connect, as you and without a password."));
    // The first step quotes the primary button, so its wording has to change together with
    // primaryLabel: Move while no copy is installed, Open once there is one.
    EXPECT_EQ(D::permissionSteps(failed(Error::extensionOutsideApplications())).first().lead,
              QStringLiteral("Click Move to Applications."));
    EXPECT_EQ(D::permissionSteps(failed(Error::extensionOutsideApplications(), true)).first().lead,
              QStringLiteral("Click Open from Applications."));
    const QList<D::Step> approval = D::approvalSteps();
    ASSERT_EQ(approval.size(), 3);
    EXPECT_EQ(approval[0].detail, QStringLiteral("We'll take you to the desktop's settings."));
    EXPECT_TRUE(approval[0].active);
    // Only the first step is marked active. The functions take no progress into account, so the
    // list is the same on each call.
    EXPECT_FALSE(approval[1].active || approval[2].active);
    // Step numbers count from 1, so the entry at index 2 is number 3.
    EXPECT_EQ(approval[2].number, 3);
}

TEST(AllowVPNDecisions, FailureTextIsTheDriversSentenceExceptWhereTheMoveSpeaks) {
    EXPECT_FALSE(D::failureText({}).has_value());
    EXPECT_EQ(D::failureText(failed(Error::extensionFailed(5))), Error::extensionFailed(5).description());
    EXPECT_EQ(D::failureText(failed(Error::vpnPermissionDenied())),
              Error::vpnPermissionDenied().description());
    // The button, the body and the steps already explain the move, so this error adds no text of
    // its own until a move has been tried and failed.
    EXPECT_FALSE(D::failureText(failed(Error::extensionOutsideApplications())).has_value());
    EXPECT_TRUE(D::failureText(failed(Error::extensionOutsideApplications(), false, true))
                    ->startsWith(QStringLiteral("CorvaneVPN couldn't move itself.")));
}

TEST(AllowVPNDecisions, AnErrorOfAnotherKindCountsAsNotApprovedAndOpensTheSettings) {
    // The error arrives as an exception pointer. A driver error comes back unchanged, while
    // anything else, here a runtime error, becomes not approved and its own message is dropped.
    const Error other = D::failureOf(std::make_exception_ptr(std::runtime_error("socket")));
    EXPECT_EQ(other, Error::extensionNotApproved());
    EXPECT_TRUE(D::opensExtensionSettings(other));
    EXPECT_EQ(D::failureOf(std::make_exception_ptr(Error::vpnPermissionDenied())),
              Error::vpnPermissionDenied());
    // A refused permission is not a matter of the extension, so its settings are not opened.
    EXPECT_FALSE(D::opensExtensionSettings(Error::vpnPermissionDenied()));
}

// Where to go by hand shows only beside what sent the person to the settings, once no settings
// program was found.
TEST(AllowVPNDecisions, WhereToGoByHandShowsWhereTheSettingsWereAskedFor) {
    // The state is taken by value, so each case gets its own copy with only this flag changed.
    const auto missing = [](D::State state) {
        state.settingsMissing = true;
        return state;
    };
    // Waiting for approval counts even without an error, since that state also sends the person to
    // the settings.
    D::State approval;
    approval.awaitingApproval = true;
    // Both conditions are needed: the missing program, and a refusal, a missing approval or a wait
    // for one. The last case has the refusal without the flag and shows nothing; the three before
    // it have the flag without a fitting reason.
    const QList<std::tuple<const char*, D::State, bool>> cases = {
        {"refused", missing(failed(Error::vpnPermissionDenied())), true},
        {"not approved", missing(failed(Error::extensionNotApproved())), true},
        {"approval", missing(approval), true},
        {"extension failed", missing(failed(Error::extensionFailed(2))), false},
        {"outside applications", missing(failed(Error::extensionOutsideApplications())), false},
        {"nothing failed", missing({}), false},
        {"settings program found", failed(Error::vpnPermissionDenied()), false},
    };
    for (const auto& [name, state, shows] : cases)
        EXPECT_EQ(D::showsSettingsMissing(state), shows) << name;
}

} // namespace
} // namespace corvane
