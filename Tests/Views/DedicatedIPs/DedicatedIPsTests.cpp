/*
 * Checks dedicated IPs at two levels. The first tests call the decision functions directly with
 * hand-made addresses and compare the texts, tones, order and checkout order they return. The
 * later ones build a DedicatedIPsPage on a model, click its widgets by object name and read the
 * outcome from the page's per-address state, the model or the window's sheets. Object names join a
 * role and an address id, as in ipHeader-d2, so these tests depend on the ids of the preview data.
 * settle() comes between a click and the lookup of what it changed, since the page may have other
 * widgets by then.
 */
#include "../Support/ServiceModel.h"
#include "../Support/Settle.h"
#include "Gallery.h"
#include "ViewTestSupport.h"
#include "Views/Sheets/WindowSheets.h"

#include "Screens/DedicatedIPs/DedicatedIPDecisions.h"
#include "Views/DedicatedIPs/AddressList.h"
#include "Views/DedicatedIPs/DedicatedIPLook.h"
#include "Views/DedicatedIPs/DedicatedIPRow.h"
#include "Views/DedicatedIPs/DedicatedIPsPage.h"

#include "Billing/MacSheets.h"
#include "Model/PreviewData.h"
#include "Preferences/Preferences.h"

#include "Color/Palette.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/Toggle.h"
#include "Kit/Disclosure/ExpandToggle.h"
#include "Kit/Look/Environment.h"
#include "Kit/Look/Look.h"
#include "Kit/Text/Text.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTest>

using namespace corvane;
using corvane::test::galleryShot;
using corvane::test::ServiceModel;
using corvane::test::ViewTest;
namespace P = Corvane::Palette;
using Tone = StatusTone;

namespace {

using DedicatedIPsTest = test::ViewTest;

using test::settle;

// Only the kind and the result vary between the checks of a test; id, title and the rest are
// fillers, with a null date.
HealthCheck check(HealthCheck::Kind kind, HealthCheck::Result result) {
    return HealthCheck{QStringLiteral("c"), QStringLiteral("t"), kind, result, QString(), QDateTime()};
}

// Status and address are set so that an address without checks is still an active one, and what
// the health functions say depends on the checks given.
DedicatedIP withChecks(QList<HealthCheck> checks) {
    DedicatedIP ip;
    ip.status = DedicatedIP::Status::active;
    ip.address = QStringLiteral("192.0.2.1");
    ip.checks = std::move(checks);
    return ip;
}

// Starts from the preview's first address, so the id stays d1 and the page tests can find its
// widgets. The usage is 40 of 50 billion bytes, a share of 0.8.
DedicatedIP residential(std::optional<DedicatedIP::UpstreamState> state) {
    DedicatedIP ip = PreviewData::dedicatedIPs().first();
    ip.kind = DedicatedIP::Kind::residential;
    ip.isp = QStringLiteral("Fibrelink");
    ip.upstreamState = state;
    ip.usage = DedicatedIP::Usage{40'000'000'000, 50'000'000'000,
                                  QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC), true};
    return ip;
}

// Keeps the order of the list, so comparing the result checks sorting as well as filtering.
QStringList ids(const QList<DedicatedIP>& ips) {
    QStringList out;
    for (const DedicatedIP& ip : ips)
        out.append(ip.id);
    return out;
}

} // namespace

TEST_F(DedicatedIPsTest, HealthLines) {
    using K = HealthCheck::Kind;
    using R = HealthCheck::Result;
    EXPECT_TRUE(healthLines(withChecks({})).isEmpty());
    // A failed streaming check gives no line of its own: the lines cover geolocation and the
    // banking and fintech group.
    EXPECT_TRUE(healthLines(withChecks({check(K::streaming, R::fail)})).isEmpty());
    // Only passes are counted as right, so two passes and a warning read 2 of 3, and the line
    // isn't marked as good.
    EXPECT_EQ(healthLines(withChecks({check(K::geolocation, R::pass), check(K::geolocation, R::pass),
                                      check(K::geolocation, R::warn)})),
              (QList<HealthLine>{{"Geolocation", "shows the right country in 2 of 3 databases", false}}));
    // Bank and fintech checks share one line and one count: two bank passes and one fintech pass
    // make 3 of 3.
    EXPECT_EQ(healthLines(
                  withChecks({check(K::bank, R::pass), check(K::bank, R::pass), check(K::fintech, R::pass)})),
              (QList<HealthLine>{{"Banking and fintech apps", "sign-in works on 3 of 3 test apps", true}}));
    const QList<HealthCheck> oneFailing = {check(K::bank, R::pass), check(K::bank, R::fail),
                                           check(K::fintech, R::pass), check(K::fintech, R::pass)};
    EXPECT_EQ(healthLines(withChecks(oneFailing)).first().detail,
              "1 app flag this address. We are moving it to a cleaner range.");
    QList<HealthCheck> twoFailing = oneFailing;
    // A warning counts as a flag just like a failure. With the first check turned to warn and the
    // second still failing, two of the four flag the address, and the sentence takes its plural
    // form.
    twoFailing[0].result = R::warn;
    EXPECT_EQ(healthLines(withChecks(twoFailing)).first().detail,
              "2 apps flag this address. We are moving it to a cleaner range.");
    // The bank check is given first, yet geolocation leads: the order of lines is fixed and
    // doesn't follow the order of the checks.
    const auto both = healthLines(withChecks({check(K::bank, R::pass), check(K::geolocation, R::pass)}));
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].label, "Geolocation");

    EXPECT_EQ(healthPill(withChecks({})), (StatusPillContent{"Not checked yet", Tone::neutral}));
    EXPECT_EQ(healthPill(withChecks({check(K::bank, R::pass)})),
              (StatusPillContent{"All checks passed", Tone::green}));
    // Streaming has no line but still weighs on the pill, so an address can need attention without
    // a line that says why.
    EXPECT_EQ(healthPill(withChecks({check(K::streaming, R::fail), check(K::bank, R::pass)})).text,
              "Some checks need attention");
    // A connection that is down outranks the missing checks, which alone would have read as not
    // checked yet.
    DedicatedIP down = withChecks({});
    down.upstreamState = DedicatedIP::UpstreamState::down;
    EXPECT_EQ(healthPill(down).text, "Some checks need attention");
}

TEST_F(DedicatedIPsTest, ListOrderSummaryAndInUse) {
    auto model = AppModel::preview(ConnectionState::reconnecting());
    const QList<DedicatedIP>& ips = model->dedicatedIPs();
    // The pinned d1 and d2 come ahead of d3 and d5, but d4 stands before them although it isn't
    // pinned.
    EXPECT_EQ(ids(listedIPs(ips, OwnerFilter::all(), {"d1", "d2"})),
              (QStringList{"d4", "d1", "d2", "d3", "d5"}));
    EXPECT_EQ(ids(listedIPs(ips, OwnerFilter::personal(), {})), (QStringList{"d1", "d5"}));
    EXPECT_EQ(summaryPill(ips), (StatusPillContent{"1 needs attention", Tone::amber}));
    // An empty list has nothing that needs attention, so it reads as healthy.
    EXPECT_EQ(summaryPill({}), (StatusPillContent{"All healthy", Tone::green}));
    // Reconnecting still counts as using the address. The failed state set below does not,
    // although the model's target is left alone.
    ASSERT_TRUE(inUseIP(*model));
    EXPECT_EQ(inUseIP(*model)->id, "d1");
    model->setMachine(
        ConnectionMachine(ConnectionState::failed(FailureReason::noNetwork), PreviewData::now()));
    EXPECT_FALSE(inUseIP(*model));
    EXPECT_EQ(latestCheck(ips), ips.first().lastCheckedAt);
    // An address that was never checked adds no time, so a list of only such addresses has no
    // latest check instead of a null date.
    EXPECT_EQ(latestCheck({withChecks({})}), std::nullopt);
}

TEST_F(DedicatedIPsTest, RowPillsAndTheConnectButton) {
    auto model = AppModel::preview(ConnectionState::reconnecting());
    DedicatedIP ip = model->dedicatedIPs().first();
    EXPECT_EQ(rowStatePill(*model, ip), (StatusPillContent{"Connecting", Tone::green}));
    // The button stays usable while the address is connecting.
    EXPECT_TRUE(rowConnectEnabled(*model, ip));
    // A copy of d3 is changed, not the model's own entry: pill and button are decided from the
    // address passed in, with the model giving the connection state and the locks.
    ip = model->dedicatedIPs()[2];
    ip.status = DedicatedIP::Status::quarantined;
    EXPECT_EQ(rowStatePill(*model, ip), (StatusPillContent{"Unavailable", Tone::amber}));
    EXPECT_FALSE(rowConnectEnabled(*model, ip));
    ip.status = DedicatedIP::Status::provisioning;
    // An address still being set up has no IP yet, so the status and the empty text are set
    // together.
    ip.address.clear();
    EXPECT_EQ(rowStatePill(*model, ip), (StatusPillContent{"Setting up…", Tone::neutral}));
    EXPECT_FALSE(rowConnectEnabled(*model, ip));
    // A locked address never connects, even while it looks ready.
    model->simulateFreeTier(true, 0.1);
    // The expected value is the model's own answer about the lock, so the test holds whichever way
    // the simulated tier treats d3. The address is read again from the model, because the copy
    // above was altered.
    EXPECT_EQ(rowConnectEnabled(*model, model->dedicatedIPs()[2]),
              !model->isLocked(ConnectTarget::dedicatedIP("d3", model->dedicatedIPs()[2].locationCode)));
}

TEST_F(DedicatedIPsTest, ResidentialBlock) {
    // No known state and a working one both mean there is nothing to report, so no line is
    // returned.
    EXPECT_EQ(upstreamLine(std::nullopt), std::nullopt);
    EXPECT_EQ(upstreamLine(DedicatedIP::UpstreamState::up), std::nullopt);
    EXPECT_EQ(upstreamLine(DedicatedIP::UpstreamState::down)->button, "Use a Shared IP for Now");
    EXPECT_EQ(upstreamLine(DedicatedIP::UpstreamState::down)->dot, Tone::coral);
    EXPECT_EQ(upstreamLine(DedicatedIP::UpstreamState::sharedFallback)->button,
              "Go Back to the Residential IP");
    // Here the line exists but offers no button: the outer optional is the line, the inner one its
    // button.
    EXPECT_EQ(upstreamLine(DedicatedIP::UpstreamState::quotaExceeded)->button, std::nullopt);
    EXPECT_EQ(upstreamLine(DedicatedIP::UpstreamState::unavailable)->dot, Tone::amber);

    const QDateTime reset(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    // A limit of zero must not be divided by; the share is 0 and the tone green, even with bytes
    // used.
    EXPECT_EQ(usageFigures({5, 0, reset, false}), (UsageFigures{0, Tone::green}));
    // The share is capped at 1, so 150 of 100 fills the bar and doesn't run past its end.
    EXPECT_EQ(usageFigures({150, 100, reset, false}), (UsageFigures{1, Tone::amber}));
    // Amber starts at exactly 0.8: 80 of 100 is amber, 79 of 100 is still green.
    EXPECT_EQ(usageFigures({80, 100, reset, false}), (UsageFigures{0.8, Tone::amber}));
    EXPECT_EQ(usageFigures({79, 100, reset, false}), (UsageFigures{0.79, Tone::green}));
    // The dot and the bar draw those tones in the kit's colours.
    EXPECT_EQ(dedicatedIPToneColor(Tone::coral), P::coral);
    EXPECT_EQ(dedicatedIPToneColor(Tone::amber), Look::amberText);
    EXPECT_EQ(dedicatedIPToneColor(Tone::green), P::green);
    // Sizes are counted in decimal units, so 1,500,000,000 bytes read as 1.5 GB below, and a limit
    // of zero is written out as a word.
    EXPECT_EQ(usageText({5, 0, reset, false}), "5 bytes of Zero KB this month · resets Mar 5, 2026");
    EXPECT_EQ(usageText({1'500'000'000, 50'000'000'000, reset, false}),
              "1.5 GB of 50 GB this month · resets Mar 5, 2026");

    DedicatedIP ip = residential(std::nullopt);
    EXPECT_EQ(trafficNote(ip), "No port forwarding on residential IPs.");
    // Without UDP the note changes as a whole: the limit on apps comes first and port forwarding
    // moves to the end in a shorter form.
    ip.udp = false;
    EXPECT_EQ(trafficNote(ip),
              "Web and TCP apps only: calls and games that need UDP won't work. No port forwarding.");
}

TEST_F(DedicatedIPsTest, TopUpCurrency) {
    auto model = AppModel::preview();
    // Each call puts a new user with the given currency into the model before asking, so no call
    // inherits the preference of the one before.
    const auto withCurrency = [&](std::optional<QString> currency) {
        User user = PreviewData::user();
        user.preferredCurrency = std::move(currency);
        model->setUser(user);
        return topUpCurrency(*model);
    };
    // With no subscription the user's preference decides, which is what the next four expectations
    // need.
    model->setSubscription(std::nullopt);
    EXPECT_EQ(withCurrency("NGN"), "NGN");
    // The comparison is case-sensitive: only the exact code NGN is taken over, and lower case
    // falls back to USD just as EUR or no preference does.
    EXPECT_EQ(withCurrency("ngn"), "USD");
    EXPECT_EQ(withCurrency("EUR"), "USD");
    EXPECT_EQ(withCurrency(std::nullopt), "USD");
    Subscription subscription;
    subscription.billing = BillingDetails{};
    subscription.billing->amount.currency = QStringLiteral("GBP");
    model->setSubscription(subscription);
    // The currency the subscription is billed in goes before the preference, and it isn't held to
    // the choice of NGN or USD: GBP passes through.
    EXPECT_EQ(withCurrency("NGN"), "GBP");
    const CheckoutOrder order = topUpOrder(*model, model->dedicatedIPs().first());
    EXPECT_EQ(order.kind, CheckoutOrder::Kind::residentialData);
    EXPECT_EQ(order.quantity, 1);
    // The order names the address to top up by its lease and leaves the location empty, since no
    // new address is being bought.
    EXPECT_EQ(order.leaseID, "d1");
    EXPECT_EQ(order.locationCode, std::nullopt);
}

TEST_F(DedicatedIPsTest, FailedFallbackShowsItsSentence) {
    auto model = AppModel::preview();
    QList<DedicatedIP> ips = model->dedicatedIPs();
    // The fallback button belongs to the down state, so d1 is replaced by a residential address in
    // that state before the page is built with d1 open.
    ips[0] = residential(DedicatedIP::UpstreamState::down);
    model->setDedicatedIPs(ips);
    DedicatedIPsPage page(*model, QStringLiteral("d1"));
    settle();
    auto* button = page.findChild<QAbstractButton*>("fallback-d1");
    ASSERT_NE(button, nullptr);
    button->click();
    // The preview's service never answers; the request fails and says so, and the button is
    // usable again.
    QTRY_VERIFY_WITH_TIMEOUT(page.state("d1").fallbackError.has_value(), 30000);
    // Once the error is there the request must be over as well, or the button would stay blocked.
    EXPECT_FALSE(page.state("d1").fallbackBusy);
    EXPECT_EQ(page.state("d1").fallbackError, fallbackFailureText());
    settle();
    // The state alone doesn't prove that anything is drawn, so the page's texts are searched for
    // the sentence. fullText() is compared to match the sentence as a whole.
    bool shown = false;
    for (const Text* text : page.findChildren<Text*>())
        shown |= text->fullText() == fallbackFailureText();
    EXPECT_TRUE(shown);
    // Looked up again by name, since the redraw after the failure may have replaced the button
    // clicked before.
    EXPECT_TRUE(page.findChild<QAbstractButton*>("fallback-d1")->isEnabled());
}

TEST_F(DedicatedIPsTest, ClickingThroughThePage) {
    ServiceModel service;
    // Has to run before the click on Connect, which sends a real request through the service and
    // waits for a tunnel.
    service.prepareConnecting();
    AppModel* model = service.model.get();
    DedicatedIPsPage page(*model);
    page.resize(760, 1400);
    settle();
    page.findChild<QAbstractButton*>("ipHeader-d2")->click();
    settle();
    EXPECT_EQ(page.openID(), "d2");
    page.findChild<QAbstractButton*>("ipConnect-d2")->click();
    settle();
    EXPECT_EQ(model->target(), ConnectTarget::dedicatedIP("d2", "gb-lon-paid"));
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Connecting>());
    // The state turns to connecting right after the click, while the request and the tunnel follow
    // later, so the test waits for the tunnel before it counts requests.
    ASSERT_TRUE(ServiceModel::eventually([&] { return service.tunnelStarted(); }));
    ASSERT_EQ(service.configRequests().size(), 1);
    EXPECT_EQ(service.configRequests().first().json().object().value("dedicatedIpId").toString(), "d2");
    // The same button now ends the connection: its action depends on whether this address is the
    // one in use.
    page.findChild<QAbstractButton*>("ipConnect-d2")->click();
    settle();
    EXPECT_TRUE(model->connectionState().is<ConnectionState::Disconnected>());

    page.findChild<ToggleSwitch*>("pin-d2")->click();
    settle();
    // Holds only because d2 is pinned at the start; the click toggles, and on an unpinned address
    // it would add the pin.
    EXPECT_FALSE(model->preferences().pinnedDedicatedIPs().contains("d2"));

    // A personal address: release, confirm, and the failed request shows its sentence.
    page.findChild<QAbstractButton*>("ipHeader-d1")->click();
    settle();
    // Opening d1 takes the place of d2: the page keeps a single open id.
    EXPECT_EQ(page.openID(), "d1");
    // A team's address is never released from here.
    auto* teamRelease = page.findChild<QAbstractButton*>("release-d2");
    // The page may leave the button out or hide it; both count. isHidden() reports the widget's
    // own flag, which works here although the page is never shown, where isVisible() would be
    // false for everything.
    EXPECT_TRUE(!teamRelease || teamRelease->isHidden());
    EXPECT_FALSE(page.findChild<QAbstractButton*>("release-d1")->isHidden());
    // Releasing takes two clicks: the first brings up the confirmation, and the request is sent
    // from the second.
    page.findChild<QAbstractButton*>("release-d1")->click();
    settle();
    page.findChild<QAbstractButton*>("releaseConfirm-d1")->click();
    settle();
    QTRY_VERIFY_WITH_TIMEOUT(!page.state("d1").releasing, 30000);
    EXPECT_EQ(page.state("d1").releaseError, releaseFailureText());
}

// Showing them all opens the owner filters; a filter leaves out the others' rows, and each address
// that stays keeps its row, in the card or under it.
TEST_F(DedicatedIPsTest, TheOwnerFilterKeepsTheRowsThatStay) {
    auto model = AppModel::preview();
    DedicatedIPsPage page(*model);
    page.resize(760, 1500);
    page.show();
    settle();
    // Maps each id to its row widget, so that pointers taken before and after filtering can be
    // compared. Equal pointers mean the row was kept and not built anew.
    const auto rowsByID = [&page] {
        QHash<QString, DedicatedIPRow*> rows;
        for (DedicatedIPRow* row : page.list()->rows())
            rows.insert(row->item().ip.id, row);
        return rows;
    };
    // The list keeps rows that are currently not shown, so visibility is asked relative to the
    // page. The ids come in the order of the rows.
    const auto shownIDs = [&page] {
        QStringList ids;
        for (DedicatedIPRow* row : page.list()->rows())
            if (row->isVisibleTo(&page))
                ids.append(row->item().ip.id);
        return ids;
    };
    const QHash<QString, DedicatedIPRow*> before = rowsByID();
    ASSERT_EQ(before.size(), 5);
    // All five rows exist from the start, but the closed list shows only the first kPreview of
    // them.
    EXPECT_EQ(shownIDs().size(), AddressList::kPreview);
    auto* personal = page.findChild<QAbstractButton*>("ownerChip-1");
    ASSERT_NE(personal, nullptr);
    // The filter chip already exists while the list is closed and is merely hidden, so the pointer
    // found here is used again after opening.
    EXPECT_FALSE(personal->isVisibleTo(&page));

    page.list()->toggle()->click();
    settle();
    EXPECT_TRUE(page.list()->isExpanded());
    EXPECT_TRUE(personal->isVisibleTo(&page));
    EXPECT_EQ(shownIDs().size(), 5);
    personal->click();
    settle();
    EXPECT_EQ(shownIDs(), (QStringList{"d1", "d5"}));
    // The rows that pass the filter must be the same widgets as before, whichever part of the list
    // they now sit in.
    EXPECT_EQ(rowsByID().value("d1"), before.value("d1"));
    EXPECT_EQ(rowsByID().value("d5"), before.value("d5"));
    // Chip 0 lifts the filter and brings all five back, with d1 still in its first widget.
    page.findChild<QAbstractButton*>("ownerChip-0")->click();
    settle();
    EXPECT_EQ(shownIDs().size(), 5);
    EXPECT_EQ(rowsByID().value("d1"), before.value("d1"));
}

TEST_F(DedicatedIPsTest, EmptyPageLeadsToPlansOrANewAddress) {
    auto model = AppModel::preview();
    model->setDedicatedIPs({});
    DedicatedIPsPage page(*model);
    settle();
    auto* button = page.findChild<CorvaneVPNButton*>("dedicatedEmptyAction");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Add a Dedicated IP");
    button->click();
    // The sheet is read from the window that holds the page, because the page itself only asks for
    // it to be opened.
    EXPECT_EQ(windowSheets(&page).current(), MacSheet::buyIP(false));
    // The change of tier reaches the open page through the model: the same action now reads
    // differently and leads to the plans.
    model->simulateFreeTier(true, 0.1);
    settle();
    // Fetched again after the change, since the empty state may have been built anew.
    button = page.findChild<CorvaneVPNButton*>("dedicatedEmptyAction");
    EXPECT_EQ(button->text(), "See Plans");
    button->click();
    EXPECT_EQ(windowSheets(&page).current(), MacSheet::plans());
}

TEST_F(DedicatedIPsTest, Gallery) {
    // Builds a page of its own for each picture, with the given address open or none, and saves it
    // under a common name prefix.
    auto shoot = [](const QString& name, AppModel& model, std::optional<QString> open) {
        DedicatedIPsPage page(model, open);
        // Fixes the page's idea of now to the preview's time before anything is drawn, so times
        // shown relative to it are the same on every run.
        EnvironmentValues::setFixedNow(&page, PreviewData::now());
        settle();
        galleryShot(QStringLiteral("dedicated-ips-") + name, &page, QSize(760, 1500));
    };
    {
        auto model = AppModel::preview(ConnectionState::connected(PreviewData::now()));
        shoot("team-open", *model, QStringLiteral("d2"));
        shoot("personal-open", *model, QStringLiteral("d1"));
    }
    {
        auto model = AppModel::preview();
        QList<DedicatedIP> ips = model->dedicatedIPs();
        // Puts two special states into one picture: a residential address that is down and lacks
        // UDP, opened, and a third address still being set up, with no IP to show.
        ips[0] = residential(DedicatedIP::UpstreamState::down);
        ips[0].udp = false;
        ips[2].status = DedicatedIP::Status::provisioning;
        ips[2].address.clear();
        model->setDedicatedIPs(ips);
        shoot("residential-down", *model, QStringLiteral("d1"));
    }
    {
        auto model = AppModel::preview();
        // With no addresses there is nothing to open, so the shot is taken without an open id.
        model->setDedicatedIPs({});
        shoot("empty", *model, std::nullopt);
    }
}
