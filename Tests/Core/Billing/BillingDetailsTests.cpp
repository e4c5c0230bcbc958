/*
 * Checks two small billing value types through their public results. For the billing details, a
 * table of renewal method names goes through the store check, and a copy given a scheduled plan
 * change is compared with its source by equality and by qHash. For the saved card, each row builds
 * a card and compares the label and expiry text made from its raw fields.
 */
#include "Billing/BillingDetails.h"
#include "Billing/SavedCard.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace corvane;

TEST(BillingDetails, StoreBilledOnlyForTheExactStoreNames) {
    // The match is exact: a capital, a hyphen instead of an underscore or a trailing space makes
    // it false, and so does an empty method.
    const std::pair<const char*, bool> cases[] = {
        {"app_store", true},  {"google_play", true}, {"App_Store", false},
        {"APP_STORE", false}, {"app-store", false},  {"google_play ", false},
        {"card", false},      {"transfer", false},   {"ussd", false},
        {"", false},
    };
    for (const auto& [method, stored] : cases) {
        BillingDetails details;
        details.renewMethod = QString::fromLatin1(method);
        EXPECT_EQ(details.isStoreBilled(), stored) << method;
    }
}

TEST(BillingDetails, EqualityCoversTheScheduledChange) {
    BillingDetails details{{1000, QStringLiteral("USD")},
                           BillingInterval::month,
                           QStringLiteral("card"),
                           QStringLiteral("pm_1"),
                           QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc())};
    BillingDetails scheduled = details;
    scheduled.scheduledChange = ScheduledPlanChange{QStringLiteral("plus"), BillingInterval::year,
                                                    QDateTime::fromSecsSinceEpoch(86400, QTimeZone::utc())};
    EXPECT_NE(details, scheduled);
    // Equal values must hash alike for QHash and QSet, which is why the copy below is checked too.
    // Differing hashes are not a general promise, but here they show that the scheduled change is
    // mixed in.
    EXPECT_NE(qHash(details), qHash(scheduled));
    EXPECT_EQ(scheduled, BillingDetails(scheduled));
    EXPECT_EQ(qHash(scheduled), qHash(BillingDetails(scheduled)));
}

TEST(SavedCard, LabelAndExpiry) {
    struct Case {
        const char* brand;
        const char* last4;
        qint64 month;
        qint64 year;
        const char16_t* label;
        const char* expiry;
    };
    // The expiry pads the month to two digits and keeps the last two of the year: 12 and 2100 give
    // 12/00, 1 and year 5 give 01/05.
    const Case cases[] = {
        {"visa", "4242", 3, 2027, u"Visa •••• 4242", "03/27"},
        {"mastercard", "5555", 12, 2100, u"Mastercard •••• 5555", "12/00"},
        {"verve", "0001", 1, 5, u"Verve •••• 0001", "01/05"},
        {"amex", "1005", 10, 2030, u"Amex •••• 1005", "10/30"},
        // Capitalisation, not the special case, makes these.
        {"AMEX", "1005", 10, 2030, u"Amex •••• 1005", "10/30"},
        {"american express", "1005", 10, 2030, u"American Express •••• 1005", "10/30"},
        // Neither the last digits nor the month are checked.
        {"visa", "42", 13, 2027, u"Visa •••• 42", "13/27"},
        {"visa", "424242", 0, 2027, u"Visa •••• 424242", "00/27"},
    };
    for (const auto& c : cases) {
        const SavedCard card{QStringLiteral("pm_1"),
                             QString::fromLatin1(c.brand),
                             QString::fromLatin1(c.last4),
                             c.month,
                             c.year,
                             QStringLiteral("NGN"),
                             true};
        EXPECT_EQ(card.label(), QString::fromUtf16(c.label)) << c.brand;
        EXPECT_EQ(card.expiry(), QString::fromLatin1(c.expiry)) << c.month << "/" << c.year;
    }
}
