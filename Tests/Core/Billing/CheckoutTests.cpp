/*
 * Pins down how a checkout and its order behave as values: which statuses end a checkout, which
 * strings the kinds and statuses are read from and written to, and what makes two orders equal.
 * The string checks go both ways, since a kind has to survive being written out and read back.
 */
#include "Billing/Checkout.h"

#include <gtest/gtest.h>

using namespace corvane;
using Kind = CheckoutOrder::Kind;
using Status = Checkout::Status;

TEST(Checkout, FinishedOnlyInTheFinalStatuses) {
    const std::pair<Status, bool> cases[] = {
        {Status::awaitingPayment, false}, {Status::processing, false}, {Status::paid, true},
        {Status::failed, true},           {Status::expired, true},
    };
    // Ties the table to the enum: a new status fails here until it gets a row that says whether it
    // is final. ASSERT leaves the test at once, so the loop does not run on an incomplete table.
    ASSERT_EQ(std::size(cases), size_t(allCases<Status>().size()));
    for (const auto& [status, finished] : cases) {
        Checkout checkout;
        checkout.status = status;
        EXPECT_EQ(checkout.isFinished(), finished) << rawValue(status).toStdString();
    }
}

TEST(Checkout, RawValues) {
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::subscribe, "subscribe"},
        {Kind::trial, "trial"},
        {Kind::renewal, "renewal"},
        {Kind::changePlan, "change_plan"},
        {Kind::addon, "addon"},
        {Kind::dedicatedIP, "dedicated_ip"},
        {Kind::seats, "seats"},
        {Kind::residentialIP, "residential_ip"},
        {Kind::residentialData, "residential_gb"},
    };
    ASSERT_EQ(std::size(kinds), size_t(allCases<Kind>().size()));
    for (const auto& [kind, raw] : kinds) {
        EXPECT_EQ(rawValue(kind), QString::fromLatin1(raw));
        EXPECT_EQ(fromRawValue<Kind>(QString::fromLatin1(raw)), kind) << raw;
    }
    // Enumerator names are not accepted where the raw value differs: residentialData is read only
    // from residential_gb.
    for (const char16_t* text : {u"dedicatedIP", u"residentialData", u"Subscribe", u"RESIDENTIAL_GB", u""})
        EXPECT_EQ(fromRawValue<Kind>(text), std::nullopt) << QString::fromUtf16(text).toStdString();

    EXPECT_EQ(fromRawValue<Status>(u"awaiting_payment"), Status::awaitingPayment);
    EXPECT_EQ(fromRawValue<Status>(u"awaitingPayment"), std::nullopt);
}

TEST(CheckoutOrder, EqualityOverEveryField) {
    const CheckoutOrder bare{Kind::seats, QStringLiteral("USD")};
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(bare, (CheckoutOrder{Kind::seats, QStringLiteral("USD")}));
    EXPECT_NE(bare, (CheckoutOrder{Kind::seats, QStringLiteral("NGN")}));
    EXPECT_NE(bare, (CheckoutOrder{Kind::trial, QStringLiteral("USD")}));

    // The page reads both as one unit, yet they are different orders.
    CheckoutOrder one = bare;
    // An unset quantity stays distinct from an explicit 1, in equality and in the hash.
    one.quantity = 1;
    EXPECT_NE(bare, one);
    EXPECT_NE(qHash(bare), qHash(one));

    CheckoutOrder ip = bare;
    ip.locationCode = QStringLiteral("ng-lagos");
    CheckoutOrder lease = bare;
    lease.leaseID = QStringLiteral("ng-lagos");
    EXPECT_NE(ip, lease); // the same text in another field
    EXPECT_NE(qHash(ip), qHash(lease));
}
