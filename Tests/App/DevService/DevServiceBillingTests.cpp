// The development service's plan changes, dedicated IPs, receipts and web payments, through the
// real facade.

#include "DevServiceFixture.h"

#include "Problems/APIProblem.h"

#include <algorithm>
#include <functional>

namespace corvane {
namespace {

using test::DevService;

// Compares ids only, since a lease's other fields, such as its upstream state, change while it is
// held. An empty list gives false.
bool holds(const QList<DedicatedIP>& ips, const QString& id) {
    return std::any_of(ips.cbegin(), ips.cend(), [&](const DedicatedIP& ip) { return ip.id == id; });
}

// The seeded account is on Standard, monthly, with a default card.
TEST_F(DevService, ADearerPlanStartsNowAndACheaperOneWaitsForThePeriodsEnd) {
    signIn();
    const Subscription before = test::await(api->getSubscription()).value();
    ASSERT_EQ(before.planCode, QStringLiteral("standard"));

    // A preview must leave the plan alone: the change made after it still starts from Standard.
    // The proration has to lie strictly between zero and the full price.
    const PlanChangePreview up =
        test::await(api->previewPlanChange(QStringLiteral("plus"), BillingInterval::month));
    EXPECT_TRUE(up.immediate);
    EXPECT_GT(up.proration.minor, 0);
    EXPECT_LT(up.proration.minor, up.amount.minor) << "only the rest of the period is charged";
    EXPECT_EQ(up.amount.currency, QStringLiteral("USD"));

    const Subscription plus = test::await(api->changePlan(QStringLiteral("plus"), BillingInterval::month));
    EXPECT_EQ(plus.planCode, QStringLiteral("plus"));
    EXPECT_FALSE(plus.billing.value().scheduledChange.has_value());

    const PlanChangePreview down =
        test::await(api->previewPlanChange(QStringLiteral("standard"), BillingInterval::month));
    EXPECT_FALSE(down.immediate);
    EXPECT_EQ(down.proration.minor, 0);
    // The period now running is the one that counts, so the date is compared with the subscription
    // the upgrade returned, not with the one read at the start.
    EXPECT_EQ(down.effectiveAt, plus.currentPeriodEnd);

    Subscription waiting = test::await(api->changePlan(QStringLiteral("standard"), BillingInterval::month));
    EXPECT_EQ(waiting.planCode, QStringLiteral("plus")) << "the change waits";
    // Stops the test here if nothing is scheduled, since the next line dereferences the optional.
    ASSERT_TRUE(waiting.billing.value().scheduledChange.has_value());
    EXPECT_EQ(waiting.billing->scheduledChange->planCode, QStringLiteral("standard"));

    waiting = test::await(api->cancelScheduledChange());
    EXPECT_FALSE(waiting.billing.value().scheduledChange.has_value());
    EXPECT_EQ(test::errorOf<APIProblem>(api->cancelScheduledChange()).status, 409)
        << "nothing waits any more";

    // The plan in use is no change.
    EXPECT_EQ(
        test::errorOf<APIProblem>(api->changePlan(QStringLiteral("plus"), BillingInterval::month)).status,
        400);
    // Previewing follows the same rule as changing, so a client gets no price for a change that
    // would be refused.
    EXPECT_EQ(
        test::errorOf<APIProblem>(api->previewPlanChange(QStringLiteral("plus"), BillingInterval::month))
            .status,
        400);
}

TEST_F(DevService, AnExtraIPIsLeasedListedAndReleased) {
    signIn();
    // The test relies on the account holding no datacenter address at the last listed location,
    // since leasing where one is held is refused with 409, as gb-london shows below.
    const QString location = test::await(api->listLocations()).last().code;
    const DedicatedIP extra = test::await(api->leaseDedicatedIp(location, false));
    EXPECT_EQ(extra.locationCode, location);
    EXPECT_FALSE(extra.address.isEmpty());
    // The datacenter lease just made doesn't stand in the way of a residential one at the same
    // location.
    const DedicatedIP residential = test::await(api->leaseDedicatedIp(location, true));
    EXPECT_TRUE(residential.isResidential());
    EXPECT_TRUE(residential.usage.has_value());
    QList<DedicatedIP> ips = test::await(api->listDedicatedIps());
    EXPECT_TRUE(holds(ips, extra.id));
    EXPECT_TRUE(holds(ips, residential.id));

    // Only a residential address has a shared fallback.
    EXPECT_EQ(test::await(api->useSharedFallback(residential.id)).upstreamState,
              DedicatedIP::UpstreamState::sharedFallback);
    EXPECT_EQ(test::await(api->leaveSharedFallback(residential.id)).upstreamState,
              DedicatedIP::UpstreamState::up);
    EXPECT_EQ(test::errorOf<APIProblem>(api->useSharedFallback(extra.id)).status, 409);

    test::await(api->releaseDedicatedIp(extra.id));
    ips = test::await(api->listDedicatedIps());
    EXPECT_FALSE(holds(ips, extra.id));
    EXPECT_TRUE(holds(ips, residential.id));

    // Counts on the seeded address being listed ahead of the leased ones; two of the cases below
    // use it.
    const QString personal = ips.first().id; // the seeded datacenter address the plan comes with
    struct Case {
        const char* what;
        // Holds a function rather than a task: QCoro tasks start when they are created, so a table
        // of tasks would send every request while it was being built.
        std::function<QCoro::Task<DedicatedIP>()> attempt;
        int status;
    };
    const Case refused[] = {
        {"the plan's address, already held",
         [&] { return api->leaseDedicatedIp(QStringLiteral("gb-london")); }, 409},
        {"an unknown location", [&] { return api->leaseDedicatedIp(QStringLiteral("nowhere"), false); }, 400},
        {"a personal address shared with members", [&] { return api->updateDedicatedIpAccess(personal, {}); },
         403},
        {"a datacenter address to the fallback", [&] { return api->useSharedFallback(personal); }, 409},
    };
    for (const Case& c : refused)
        EXPECT_EQ(test::errorOf<APIProblem>(c.attempt()).status, c.status) << c.what;
    EXPECT_EQ(test::errorOf<APIProblem>(api->releaseDedicatedIp(extra.id)).status, 404) << "released already";
}

TEST_F(DevService, APaidAddOnJoinsThePlanAndEndsWithItsPeriod) {
    signIn();
    // Read before buying, so the expected rise doesn't depend on what the seeded plan allows.
    const qint64 limit = test::await(api->getAccess()).deviceLimit;
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::addon;
    order.currency = QStringLiteral("USD");
    order.addon = AddonCode::extraDevices;
    order.quantity = 2;
    const Checkout checkout = test::await(api->createCheckout(order, std::nullopt, false));
    test::await(api->confirmCheckout(checkout.id));
    // The add-on is looked for only once the checkout reads back as paid; a failure here ends the
    // test before the checks that build on it.
    ASSERT_EQ(test::await(api->getCheckout(checkout.id)).status, Checkout::Status::paid);

    const Subscription with = test::await(api->getSubscription()).value();
    ASSERT_EQ(with.addons.size(), 1);
    EXPECT_EQ(with.addons.first().code, AddonCode::extraDevices);
    EXPECT_EQ(with.addons.first().quantity, 2);
    // Two packs of five more devices raise what the account may register.
    EXPECT_EQ(test::await(api->getAccess()).deviceLimit, limit + 10);
    // The device list reports the limit too and must agree with the access answer.
    EXPECT_EQ(test::await(api->listDevices()).limit, limit + 10);

    test::await(api->removeAddon(AddonCode::extraDevices));
    // Removal only marks the add-on: it stays in the list until the period ends, which is why
    // first() still finds it.
    EXPECT_TRUE(test::await(api->getSubscription()).value().addons.first().endsAtPeriodEnd);
    EXPECT_EQ(test::errorOf<APIProblem>(api->removeAddon(AddonCode::extraDevices)).status, 404)
        << "ending already";
}

TEST_F(DevService, BoughtResidentialDataRaisesTheAddresssCap) {
    signIn();
    const QString location = test::await(api->listLocations()).last().code;
    const DedicatedIP residential = test::await(api->leaseDedicatedIp(location, true));
    const qint64 cap = residential.usage.value().capBytes;
    CheckoutOrder order;
    order.kind = CheckoutOrder::Kind::residentialData;
    order.currency = QStringLiteral("USD");
    order.addon = AddonCode::residentialData;
    // Names the lease whose cap is to grow; the quantity is left at its default.
    order.leaseID = residential.id;
    const Checkout checkout = test::await(api->createCheckout(order, std::nullopt, false));
    test::await(api->confirmCheckout(checkout.id));
    for (const DedicatedIP& ip : test::await(api->listDedicatedIps())) {
        if (ip.id == residential.id) {
            // The rise is exactly ten decimal gigabytes, 10^10 bytes, and not 10 times 2^30.
            EXPECT_EQ(ip.usage.value().capBytes, cap + 10'000'000'000);
        }
    }
}

TEST_F(DevService, AReceiptIsAPdfDocument) {
    signIn();
    const InvoicePage page = test::await(api->listInvoices(1));
    ASSERT_FALSE(page.invoices.isEmpty());
    const QByteArray pdf = test::await(api->downloadInvoicePdf(page.invoices.first().id));
    EXPECT_TRUE(pdf.startsWith("%PDF-1."));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // The cross-reference table names where each object starts.
    const qsizetype xref = pdf.lastIndexOf("startxref\n");
    ASSERT_GT(xref, 0);
    // The marker and its line end take 10 characters, so the number starts at xref + 10. If that
    // line reads 512, the table must begin at byte 512. Text that is no number converts to 0,
    // where the PDF header stands, so the next check fails.
    const qsizetype table = pdf.mid(xref + 10).split('\n').first().toLongLong();
    EXPECT_TRUE(pdf.mid(table).startsWith("xref\n"));
    // Looked for in the raw bytes, so the document has to hold the number uncompressed.
    EXPECT_TRUE(pdf.contains(page.invoices.first().number.toLatin1()));

    EXPECT_EQ(test::errorOf<APIProblem>(api->downloadInvoicePdf(QStringLiteral("inv_0"))).status, 404);
    EXPECT_TRUE(test::await(api->getWebPayments()).enabled);
}

} // namespace
} // namespace corvane
