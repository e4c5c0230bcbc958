/*
 * Tests which subscription statuses count as active, how add-ons are searched, and what equality
 * and hashing cover. The add-on queries filter the list by code and by source, so an add-on bought
 * elsewhere never shows up in an App Store answer. The two helpers build short lists in which
 * position, source and slot are the parts that matter.
 */
#include "Models/Account/Subscription.h"

#include <gtest/gtest.h>

using namespace corvane;
using Status = Subscription::Status;
using Source = SubscriptionAddon::Source;

namespace {

// A slot is optional, and the default leaves it empty; the awaiting flag is off unless a test asks
// for it.
SubscriptionAddon addon(AddonCode code, Source source, std::optional<qint64> slot = std::nullopt,
                        bool awaitingLocation = false) {
    return {code, 1, source, std::nullopt, false, awaitingLocation, slot};
}

Subscription withAddons(QList<SubscriptionAddon> addons) {
    Subscription s;
    s.planCode = QStringLiteral("plus");
    s.status = Status::active;
    s.addons = std::move(addons);
    return s;
}

} // namespace

TEST(Subscription, ActiveStatuses) {
    const std::pair<Status, bool> cases[] = {
        {Status::trialing, true}, {Status::active, true},    {Status::pastDue, true},
        {Status::expired, false}, {Status::canceled, false}, {Status::suspended, false},
    };
    // Ties the table to the enum: a status added without a row here fails the test before any row
    // is checked.
    ASSERT_EQ(std::size(cases), size_t(allCases<Status>().size()));
    // A payment that is past due still counts as active, whereas expired, canceled and suspended
    // do not.
    for (const auto& [status, active] : cases) {
        Subscription s;
        s.status = status;
        EXPECT_EQ(s.isActive(), active) << rawValue(status).toStdString();
    }
    EXPECT_EQ(fromRawValue<Status>(u"past_due"), Status::pastDue);
    EXPECT_EQ(fromRawValue<Status>(u"pastDue"), std::nullopt);
    EXPECT_EQ(fromRawValue<Status>(u"cancelled"), std::nullopt);
    EXPECT_EQ(fromRawValue<Source>(u"app_store"), Source::appStore);
    EXPECT_EQ(fromRawValue<Source>(u"appStore"), std::nullopt);
}

TEST(Subscription, AddonQueries) {
    const Subscription s = withAddons({
        addon(AddonCode::extraIP, Source::dashboard, 7),
        addon(AddonCode::extraIP, Source::appStore, 1),
        addon(AddonCode::extraIP, Source::appStore, 1),
        addon(AddonCode::extraIP, Source::appStore, std::nullopt),
        addon(AddonCode::extraIP, Source::appStore, 2),
        addon(AddonCode::residentialIP, Source::googlePlay, 3, true),
    });
    // Slot 7 is left out because it came from the dashboard, the two entries with slot 1 fold into
    // one in the set, and the entry without a slot adds nothing. That leaves 1 and 2.
    EXPECT_EQ(s.appStoreSlots(AddonCode::extraIP), (QSet<qint64>{1, 2}));
    EXPECT_TRUE(s.appStoreSlots(AddonCode::residentialIP).isEmpty());
    EXPECT_TRUE(s.appStoreSlots(AddonCode::extraDevices).isEmpty());

    // Index 0 has the right code but the wrong source, so the search goes on to index 1.
    EXPECT_EQ(s.appStoreAddon(AddonCode::extraIP), s.addons[1]);
    EXPECT_EQ(s.appStoreAddon(AddonCode::residentialIP), std::nullopt);

    // This query does not look for the App Store: the waiting add-on comes from Google Play.
    EXPECT_TRUE(s.hasAddonAwaitingLocation(AddonCode::residentialIP));
    EXPECT_FALSE(s.hasAddonAwaitingLocation(AddonCode::extraIP));

    // The first of two matching App Store add-ons wins, by list order.
    const Subscription twice = withAddons({addon(AddonCode::extraDevices, Source::appStore, 4),
                                           addon(AddonCode::extraDevices, Source::appStore, 5)});
    EXPECT_EQ(twice.appStoreAddon(AddonCode::extraDevices)->slot, 4);
}

TEST(Subscription, EqualityCoversAddonsAndBilling) {
    const Subscription a = withAddons({addon(AddonCode::extraIP, Source::dashboard)});
    Subscription b = a;
    // The non-const first() detaches the shared list, so writing here leaves the list in a as it
    // was.
    b.addons.first().awaitingLocation = true;
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.addons.first().awaitingLocation); // copies are independent
    EXPECT_NE(qHash(a), qHash(b));

    Subscription billed = a;
    // Billing details that are present but all defaults still differ from none.
    billed.billing = BillingDetails{};
    EXPECT_NE(a, billed);
    EXPECT_NE(qHash(a), qHash(billed));
    EXPECT_EQ(qHash(billed), qHash(Subscription(billed)));
}
