/*
 * Calls the Connect screen's decision functions with hand-built values and compares what they
 * return: titles, subtitles, pills, allowance figures, notices, button looks and number texts. No
 * model, clock or event loop takes part, so a failing row points at one function and one input.
 * The small builders below fill in the parts that a case doesn't care about, and most tests then
 * walk a table of cases. Thresholds are pinned by a pair of neighbouring values, one on each side,
 * so moving a limit by a single step breaks a row.
 */
#include "Screens/Connect/ConnectDecisions.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;

namespace {

// The place is the same for every status, which lets the expected subtitles spell it out. The kill
// switch and the lapsed subscription stay at their defaults; a case that needs one sets it on its
// own copy.
ConnectStatus status(ConnectionState state, std::optional<ConnectBlocker> blocker = std::nullopt) {
    ConnectStatus s;
    s.state = std::move(state);
    s.blocker = blocker;
    s.placeTitle = QStringLiteral("London, United Kingdom");
    s.placeIPLabel = QStringLiteral("Dedicated IP");
    return s;
}

// Noon UTC keeps the date at 5 March in zones from twelve hours behind UTC to just under twelve
// ahead, so an expected "Mar 5" doesn't hang on where the test runs. A time near midnight would.
Subscription plusEnded() {
    Subscription subscription;
    subscription.planCode = QStringLiteral("plus");
    subscription.currentPeriodEnd = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    return subscription;
}

// With a limit of 100 the used amount reads directly as a percentage. Passing false for resets
// leaves resetsAt unset, which stands for an allowance whose period hasn't begun.
DataAllowance allowance(qint64 limit, qint64 used, bool resets = true) {
    DataAllowance a;
    a.limitBytes = limit;
    a.usedBytes = used;
    if (resets)
        a.resetsAt = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    return a;
}

// The 64-bit type matters once this is multiplied: 10 * GB is 10,737,418,240, far past what a
// 32-bit int holds.
constexpr qint64 GB = qint64(1) << 30;

} // namespace

TEST(ConnectStatusTexts, TitleAndSubtitleFollowStateAndBlocker) {
    // 44 and 45 seconds sit on either side of the point where the subtitle stops counting seconds
    // and says "About a minute".
    const ConnectionState::ColdStart starting44{QStringLiteral("Lagos"), 44};
    const ConnectionState::ColdStart starting45{QStringLiteral("Lagos"), 45};
    struct Case {
        ConnectStatus status;
        QString title;
        QString subtitle;
    };
    // Shares its state with the plain reconnecting row, so the two rows together show that the
    // kill switch replaces the subtitle and leaves the title alone.
    ConnectStatus killSwitchOn = status(ConnectionState::reconnecting());
    killSwitchOn.killSwitch = true;
    // The blocker is the same noPlan as in the row before it; the lapsed subscription alone turns
    // "No active plan" into "Your plan has ended" and adds the sentence with the date.
    ConnectStatus lapsed = status(ConnectionState::disconnected(), ConnectBlocker::noPlan);
    lapsed.lapsedSubscription = plusEnded();
    // Without an IP label the " · " separator has to go too, or the subtitle would end in a
    // dangling dot.
    ConnectStatus noLabel = status(ConnectionState::disconnected());
    noLabel.placeIPLabel.clear();
    // Two rows take their expected text from title() and planEndedText(), so they check that the
    // status functions pass those texts on. The wording of planEndedText() is pinned separately
    // after the loop.
    const QList<Case> cases = {
        {status(ConnectionState::connecting(starting44)), "Starting Lagos", "About 44 seconds"},
        {status(ConnectionState::connecting(starting45)), "Starting Lagos", "About a minute"},
        {status(ConnectionState::connecting()), "Connecting to London, United Kingdom",
         "Setting up the encrypted tunnel."},
        {status(ConnectionState::connected(QDateTime::currentDateTimeUtc())), "Connected", ""},
        {status(ConnectionState::failed(FailureReason::handshakeTimeout)),
         title(FailureReason::handshakeTimeout), ""},
        {status(ConnectionState::reconnecting()), "Network changed",
         "Reconnecting to London, United Kingdom."},
        {killSwitchOn, "Network changed", "Kill switch is blocking internet until it reconnects."},
        {status(ConnectionState::disconnected(), ConnectBlocker::notRegistered),
         "This computer isn't set up yet", ""},
        {status(ConnectionState::disconnected(), ConnectBlocker::noPlan), "No active plan", ""},
        {lapsed, "Your plan has ended", planEndedText(plusEnded())},
        {status(ConnectionState::disconnected(), ConnectBlocker::allowanceUsed), "You've used your free data",
         ""},
        {status(ConnectionState::disconnected(), ConnectBlocker::phoneRequired), "Verify your phone number",
         ""},
        {status(ConnectionState::disconnected(), ConnectBlocker::locationNotIncluded), "That's on paid plans",
         ""},
        {status(ConnectionState::disconnected(), ConnectBlocker::deviceLimit), "Device limit reached", ""},
        {status(ConnectionState::disconnected(), ConnectBlocker::noLocations), "No locations available", ""},
        {status(ConnectionState::disconnected(), ConnectBlocker::noTarget), "Choose where to connect",
         "Click to pick a location or a dedicated IP."},
        {status(ConnectionState::disconnected()), "Click to connect",
         "Next: London, United Kingdom · Dedicated IP"},
        {noLabel, "Click to connect", "Next: London, United Kingdom"},
    };
    for (const Case& c : cases) {
        // The noun is put into the title for notRegistered, giving "This computer isn't set up
        // yet"; the other expected titles don't contain it.
        EXPECT_EQ(statusTitle(c.status, QStringLiteral("computer")), c.title);
        // The title is printed on failure because a row has no name of its own to tell it from the
        // others.
        EXPECT_EQ(statusSubtitle(c.status), c.subtitle) << c.title.toStdString();
    }
    Subscription teamPro = plusEnded();
    // The odd casing is deliberate input: each word gets a capital and the rest goes to lower
    // case, so "TEAM pro" becomes "Team Pro".
    teamPro.planCode = QStringLiteral("TEAM pro");
    teamPro.currentPeriodEnd = QDateTime(QDate(2026, 12, 31), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(planEndedText(plusEnded()), QStringLiteral("Your Plus plan ended on Mar 5."));
    EXPECT_EQ(planEndedText(teamPro), QStringLiteral("Your Team Pro plan ended on Dec 31."));
}

// One check for each kind of state. The connected ones pass a default start time, since neither
// the pill nor the caption shows a time. Reconnecting counts as not there yet, so its caption
// speaks of the future just as it does before connecting.
TEST(ConnectStatusTexts, PillForEveryState) {
    EXPECT_EQ(statusPill(ConnectionState::connecting()), (PillContent{"Connecting", StatusTone::blue}));
    EXPECT_EQ(statusPill(ConnectionState::connected({})), (PillContent{"Protected", StatusTone::green}));
    EXPECT_EQ(statusPill(ConnectionState::failed(FailureReason::noNetwork)),
              (PillContent{"Action needed", StatusTone::coral}));
    EXPECT_EQ(statusPill(ConnectionState::disconnected()),
              (PillContent{"Not protected", StatusTone::neutral}));
    EXPECT_EQ(statusPill(ConnectionState::reconnecting()), (PillContent{"Reconnecting", StatusTone::amber}));
    EXPECT_EQ(placeCaption(ConnectionState::connected({})), "Your IP appears in");
    EXPECT_EQ(placeCaption(ConnectionState::reconnecting()), "You will appear in");
}

TEST(ConnectAllowance, TileShowsWhileDownAndFromEightyPercentWhileConnected) {
    const auto connected = ConnectionState::connected({});
    struct Case {
        ConnectionState state;
        std::optional<DataAllowance> allowance;
        bool shows;
    };
    // The limit of 80 percent is inclusive and applies only while connected: 79 of 100 hides the
    // tile, 80 of 100 shows it. In the three other states listed, 1 of 100 is enough. A limit of
    // zero counts as used up, so 0 of 0 shows the tile even while connected.
    const QList<Case> cases = {
        {connected, std::nullopt, false},
        {connected, allowance(100, 79), false},
        {connected, allowance(100, 80), true},
        {connected, allowance(0, 0), true},
        {ConnectionState::disconnected(), allowance(100, 1), true},
        {ConnectionState::reconnecting(), allowance(100, 1), true},
        {ConnectionState::failed(FailureReason::noNetwork), allowance(100, 1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(showsAllowanceTile(c.state, c.allowance), c.shows);
}

TEST(ConnectAllowance, FiguresAndTexts) {
    // The first figure is the used share, the second whether it has reached 80 percent. The share
    // is capped at 1, so 150 of 100 gives 1 and not 1.5, and a zero limit gives 1 without a
    // division by zero.
    EXPECT_EQ(allowanceFigures(allowance(100, 80)), (AllowanceFigures{0.8, true}));
    EXPECT_EQ(allowanceFigures(allowance(100, 79)), (AllowanceFigures{0.79, false}));
    EXPECT_EQ(allowanceFigures(allowance(100, 150)), (AllowanceFigures{1, true}));
    EXPECT_EQ(allowanceFigures(allowance(0, 0)), (AllowanceFigures{1, true}));

    // Below 80 percent the footnote is the reset text alone. At 8 of 10 GB, exactly 80 percent,
    // the remaining 10 - 8 = 2 GB goes in front. The expected reset text may come from an
    // allowance of another size because it depends on the reset date and not on the amounts.
    EXPECT_EQ(allowanceFootnote(allowance(100, 79)), allowanceResetText(allowance(100, 79)));
    EXPECT_EQ(allowanceFootnote(allowance(10 * GB, 8 * GB)),
              "2 GB left. " + allowanceResetText(allowance(1, 0)));
    // Usage can run past the limit; 1 - 2 GB is held at zero instead of showing a negative rest.
    EXPECT_EQ(allowanceLeftText(allowance(GB, 2 * GB)), "0 GB left");
    EXPECT_EQ(allowanceResetText(allowance(GB, 0, false)), "Your 30 days start with your first connection");
    EXPECT_TRUE(allowanceResetText(allowance(GB, 0)).startsWith("Resets "));
}

TEST(ConnectSnackbars, VisibleBlockerAndKey) {
    const auto down = ConnectionState::disconnected();
    const auto failed = ConnectionState::failed(FailureReason::deviceLimit);
    // The last argument is the blocker whose notice was closed. It hides that same blocker only:
    // with noPlan closed, a deviceLimit that turns up later still shows.
    EXPECT_EQ(visibleBlocker(down, ConnectBlocker::noPlan, std::nullopt), ConnectBlocker::noPlan);
    EXPECT_EQ(visibleBlocker(down, ConnectBlocker::noPlan, ConnectBlocker::noPlan), std::nullopt);
    EXPECT_EQ(visibleBlocker(down, ConnectBlocker::deviceLimit, ConnectBlocker::noPlan),
              ConnectBlocker::deviceLimit);
    // A missing target gets no notice, as the title already asks for a place and the button opens
    // the picker. While connecting, a blocker is held back as well.
    EXPECT_EQ(visibleBlocker(down, ConnectBlocker::noTarget, std::nullopt), std::nullopt);
    EXPECT_EQ(visibleBlocker(ConnectionState::connecting(), ConnectBlocker::noPlan, std::nullopt),
              std::nullopt);
    EXPECT_EQ(visibleBlocker(failed, ConnectBlocker::noPlan, std::nullopt), ConnectBlocker::noPlan);

    // After a failure both a failure and a blocker can apply, and the failure wins: the key is
    // "device_limit" although noPlan is visible for the same state two checks above.
    EXPECT_EQ(snackbarKey(failed, ConnectBlocker::noPlan), "device_limit");
    EXPECT_EQ(snackbarKey(down, ConnectBlocker::allowanceUsed), "allowanceUsed");
    EXPECT_EQ(snackbarKey(down, std::nullopt), "");

    // Without a target the button opens the picker, but only while there is no connection. Once
    // connected it must keep toggling, or a connection whose target is gone couldn't be ended with
    // it.
    EXPECT_EQ(connectButtonAction(down, ConnectBlocker::noTarget), ConnectButtonAction::choose);
    EXPECT_EQ(connectButtonAction(failed, ConnectBlocker::noTarget), ConnectButtonAction::choose);
    EXPECT_EQ(connectButtonAction(ConnectionState::connected({}), ConnectBlocker::noTarget),
              ConnectButtonAction::toggle);
    EXPECT_EQ(connectButtonAction(down, ConnectBlocker::noPlan), ConnectButtonAction::toggle);
}

TEST(ConnectSnackbars, FailureActions) {
    // Written out by hand and not derived from the enum, so a new reason is checked only after it
    // gets a row here. The two actions ending in AfterDismiss also clear the failure, while
    // showPlans and openSettings leave it in place.
    const QList<std::pair<FailureReason, SnackbarAction>> cases = {
        {FailureReason::planExpired, SnackbarAction::connect},
        {FailureReason::deviceLimit, SnackbarAction::manageDevicesAfterDismiss},
        {FailureReason::dataAllowanceExhausted, SnackbarAction::showPlans},
        {FailureReason::locationNotIncluded, SnackbarAction::chooseLocationAfterDismiss},
        {FailureReason::freePoolFull, SnackbarAction::showPlans},
        {FailureReason::phoneRequired, SnackbarAction::openProfile},
        {FailureReason::locationUnavailable, SnackbarAction::chooseLocationAfterDismiss},
        {FailureReason::deviceRemoved, SnackbarAction::signOut},
        {FailureReason::extensionNotApproved, SnackbarAction::openSettings},
        {FailureReason::vpnPermissionDenied, SnackbarAction::openSettings},
        {FailureReason::noNetwork, SnackbarAction::connect},
        {FailureReason::handshakeTimeout, SnackbarAction::connect},
        {FailureReason::configExpired, SnackbarAction::connect},
        {FailureReason::signedOut, SnackbarAction::signOut},
        {FailureReason::serviceUnavailable, SnackbarAction::connect},
        {FailureReason::tunnelStartFailed, SnackbarAction::connect},
    };
    for (const auto& [reason, action] : cases) {
        // The text and the label must be the ones that message() and actionLabel() give for the
        // same reason, so wording changed there reaches the notice without a change in this test.
        const SnackbarContent content = failureSnackbar(reason);
        EXPECT_EQ(content.perform, action) << rawValue(reason).toStdString();
        EXPECT_EQ(content.text, message(reason));
        EXPECT_EQ(content.action, actionLabel(reason));
    }
}

TEST(ConnectSnackbars, BlockerTexts) {
    const QString noun = QStringLiteral("computer");
    EXPECT_EQ(blockerSnackbar(ConnectBlocker::notRegistered, false, noun, {}),
              (SnackbarContent{"This computer has to be added to your profile before it can connect.",
                               "Add This Computer", SnackbarAction::retryRegistration}));
    // The flag says whether an earlier plan has lapsed. It picks the label, "Renew Plan" or "See
    // Plans"; the lapsed case still leads to the plans.
    EXPECT_EQ(blockerSnackbar(ConnectBlocker::noPlan, true, noun, {}).action, "Renew Plan");
    EXPECT_EQ(blockerSnackbar(ConnectBlocker::noPlan, false, noun, {}).action, "See Plans");
    EXPECT_EQ(blockerSnackbar(ConnectBlocker::noPlan, true, noun, {}).perform, SnackbarAction::showPlans);
    // Plain manageDevices, unlike the deviceLimit failure with its AfterDismiss variant: a blocker
    // comes without a failure that would have to be cleared first.
    EXPECT_EQ(blockerSnackbar(ConnectBlocker::deviceLimit, false, noun, {}).perform,
              SnackbarAction::manageDevices);
    EXPECT_EQ(blockerSnackbar(ConnectBlocker::noLocations, false, noun, {}),
              (SnackbarContent{"No location can take connections right now. Try again in a few minutes.",
                               "Check Again", SnackbarAction::refresh}));
    EXPECT_EQ(blockerSnackbar(ConnectBlocker::phoneRequired, false, noun, {}).perform,
              SnackbarAction::openProfile);
}

// The reset text arrives without a full stop. The function adds the space before it and the stop
// after it, and has to leave out both when there is no reset text.
TEST(ConnectSnackbars, AllowanceUsedWithoutResetEndsWithoutALoneFullStop) {
    const QString noun = QStringLiteral("computer");
    EXPECT_EQ(blockerSnackbar(ConnectBlocker::allowanceUsed, false, noun, {}).text,
              "Your VPN is off, so this computer is no longer protected by CorvaneVPN.");
    EXPECT_EQ(blockerSnackbar(ConnectBlocker::allowanceUsed, false, noun, "Resets Mar 5").text,
              "Your VPN is off, so this computer is no longer protected by CorvaneVPN. Resets Mar 5.");
}

TEST(ConnectSuspectWiFi, TextsAndButtonsByVerdictAndState) {
    // The "%1" in the network's name is there to catch a title built by filling placeholders in
    // several passes: a later pass would replace the marker inside the name. The name has to come
    // out unchanged.
    const WiFiNetwork home{QStringLiteral("Home %1"), QStringLiteral("aa:bb"), true};
    const auto down = ConnectionState::disconnected();
    const auto up = ConnectionState::connected({});
    // The verdict decides the title and whether trusting is offered, the state decides the closing
    // sentence and whether connecting is offered. An unfamiliar router can be trusted; a network
    // that lost its password can't.
    const auto router = suspectWiFiContent(WiFiTrust::unfamiliarRouter(home), down);
    ASSERT_TRUE(router);
    EXPECT_EQ(router->title, "This isn't the Home %1 you trusted");
    EXPECT_TRUE(router->body.endsWith("Connect to stay private."));
    EXPECT_TRUE(router->offersConnect);
    EXPECT_TRUE(router->offersTrust);
    const auto routerUp = suspectWiFiContent(WiFiTrust::unfamiliarRouter(home), up);
    EXPECT_TRUE(routerUp->body.endsWith("CorvaneVPN is protecting you."));
    EXPECT_FALSE(routerUp->offersConnect);
    // While reconnecting the tunnel is already on its way back, so no Connect button is offered.
    // After a failure nothing is under way, and the button returns.
    const auto lost = suspectWiFiContent(WiFiTrust::lostSecurity(home), ConnectionState::reconnecting());
    EXPECT_EQ(lost->title, "Home %1 has no password now");
    EXPECT_FALSE(lost->offersConnect);
    EXPECT_FALSE(lost->offersTrust);
    EXPECT_TRUE(
        suspectWiFiContent(WiFiTrust::lostSecurity(home), ConnectionState::failed(FailureReason::noNetwork))
            ->offersConnect);
    EXPECT_FALSE(suspectWiFiContent(WiFiTrust::trusted(), down));
}

TEST(ConnectButtonLook, LabelsAndSpinner) {
    using K = ConnectionState::Kind;
    // The label names what a press does. While connecting it already says "Disconnect", because
    // the press then calls the attempt off.
    EXPECT_EQ(connectButtonLabel(K::off), "Connect");
    EXPECT_EQ(connectButtonLabel(K::actionNeeded), "Connect");
    EXPECT_EQ(connectButtonLabel(K::connecting), "Disconnect");
    EXPECT_EQ(connectButtonLabel(K::protected_), "Disconnect");
    EXPECT_TRUE(connectButtonSpins(K::reconnecting));
    EXPECT_FALSE(connectButtonSpins(K::protected_));
    // Half a turn in 0.6 seconds makes 1.2 seconds a full one, so 1.8 seconds is 540 degrees and
    // wraps to 180. With the flag set the angle stays at 0 whatever the time.
    EXPECT_DOUBLE_EQ(spinnerAngle(0.6, false), 180);
    EXPECT_DOUBLE_EQ(spinnerAngle(1.8, false), 180);
    EXPECT_DOUBLE_EQ(spinnerAngle(0.6, true), 0);
}

TEST(ConnectDetailsTexts, ByteCountsAndElapsedTime) {
    EXPECT_EQ(byteCountText(0), "Zero KB");
    EXPECT_EQ(byteCountText(512), "512 bytes");
    EXPECT_EQ(byteCountText(12 * 1024), "12 KB");
    // Counts are binary unless told otherwise: 251,658,240 is 240 * 1024 * 1024. The same number
    // divided by thousands would read about 252 MB.
    EXPECT_EQ(byteCountText(251'658'240), "240 MB");
    EXPECT_EQ(byteCountText(1'288'490'188), "1.2 GB");
    EXPECT_EQ(byteCountText(1'500'000'000, false), "1.5 GB");
    // The unit is the one the rounded number fits: never "1024 KB" or "1000 MB".
    const struct {
        quint64 bytes;
        bool binary;
        const char* text;
    } edges[] = {
        {1023, true, "1023 bytes"},         {1024, true, "1 KB"},         {1'048'575, true, "1 MB"},
        {1'048'576, true, "1 MB"},          {1'048'063, true, "1023 KB"}, {1'073'741'823, true, "1 GB"},
        {1'073'689'395, true, "1023.9 MB"}, {999'999, false, "1 MB"},     {999'499, false, "999 KB"},
        {999'999'999'999, false, "1 TB"},
    };
    // Kilobytes round to whole numbers, megabytes to one decimal. 1,048,063 / 1024 is 1023.499 and
    // stays "1023 KB", while 1,048,575 / 1024 is 1023.999, would round to 1024 and so moves up to
    // "1 MB". Likewise 1,073,689,395 bytes are just under 1023.95 MB and stay "1023.9 MB".
    for (const auto& c : edges)
        EXPECT_EQ(byteCountText(c.bytes, c.binary), c.text) << c.bytes;
    // Counts past the signed range are held at its top instead of wrapping to a negative number.
    const QString top = byteCountText(quint64(std::numeric_limits<qint64>::max()));
    // 2^63 is the first count past the signed range, one above the number behind top; the next
    // check takes the very last one.
    EXPECT_EQ(byteCountText(quint64(1) << 63), top);
    EXPECT_EQ(byteCountText(std::numeric_limits<quint64>::max()), top);
    EXPECT_FALSE(top.startsWith('-'));

    // 3723 is 3600 + 2 * 60 + 3. Hours never roll over into days and may grow to three digits, and
    // a start that lies in the future counts as zero instead of giving negative parts.
    EXPECT_EQ(elapsedText(3723), "01:02:03");
    EXPECT_EQ(elapsedText(100 * 3600), "100:00:00");
    EXPECT_EQ(elapsedText(-5), "00:00:00");
    // Being paused hides the chosen level: strict is still set here, yet the value reads "Paused".
    EXPECT_EQ(protectionValue(true, PhishingProtection::strict), "Paused");
    EXPECT_EQ(protectionValue(false, PhishingProtection::standard), "Standard");
}
