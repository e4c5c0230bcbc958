/*
 * Checks the pure functions behind the devices screen: the order of the list, its summary and
 * status texts, the usage bar and hint, the offer of more devices and the cleaning of a new name.
 * They get their inputs as arguments and hand back values, so the tests need no model, server or
 * event loop, mostly just tables of cases. The default QLocale is the one shared input: a test
 * whose texts depend on it sets US English first and puts the C locale back at its end.
 */
#include "Screens/Devices/DevicesDecisions.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace corvane {
namespace {

namespace D = DevicesDecisions;

// The id serves as the name too, and there is no last handshake unless a test adds one.
Device device(const char* id, Device::State state = Device::State::idle) {
    Device d;
    d.id = QString::fromLatin1(id);
    d.name = d.id;
    d.state = state;
    return d;
}

QStringList ids(const QList<Device>& devices) {
    QStringList out;
    for (const Device& d : devices)
        out.append(d.id);
    return out;
}

TEST(DevicesDecisionsTest, ThisComputerFirstThenConnectedInTheServicesOrderWithoutThePendingOne) {
    using S = Device::State;
    // Connected and other devices are mixed on purpose. The two connected ones move up but stay b
    // before d, and the rest keep a before c.
    const QList<Device> all{device("a"), device("b", S::connected), device("mac"), device("c", S::revoked),
                            device("d", S::connected)};
    const std::optional<QString> mac = QStringLiteral("mac");
    EXPECT_EQ(ids(D::visibleDevices(all, mac, {})), (QStringList{"mac", "b", "d", "a", "c"}));
    // The third argument holds the ids waiting for removal. They are dropped whether connected, as
    // b is, or idle, as a is.
    EXPECT_EQ(ids(D::visibleDevices(all, mac, {QStringLiteral("b")})), (QStringList{"mac", "d", "a", "c"}));
    EXPECT_EQ(ids(D::visibleDevices(all, mac, {QStringLiteral("b"), QStringLiteral("a")})),
              (QStringList{"mac", "d", "c"}));
    // Not registered yet: nothing is this computer.
    EXPECT_EQ(ids(D::visibleDevices(all, std::nullopt, {})), (QStringList{"b", "d", "a", "mac", "c"}));
}

// The number of others is the list's size less one. Connected devices are counted without this
// computer: in the fourth case mac and a are connected, but the text says one. In the last case no
// id is known, so both connected devices count while there is still "1 other".
TEST(DevicesDecisionsTest, Summary) {
    using S = Device::State;
    const std::optional<QString> mac = QStringLiteral("mac");
    const struct {
        QList<Device> visible;
        std::optional<QString> deviceID;
        const char* text;
    } cases[] = {
        {{}, mac, "Only this computer"},
        {{device("mac", S::connected)}, mac, "Only this computer"},
        {{device("mac"), device("a")}, mac, "This computer and 1 other"},
        {{device("mac", S::connected), device("a", S::connected), device("b", S::idle),
          device("c", S::revoked)},
         mac,
         "This computer and 3 others · 1 connected now"},
        {{device("a", S::connected), device("b", S::connected)},
         std::nullopt,
         "This computer and 1 other · 2 connected now"},
    };
    // The texts hold a middle dot, so they are read as UTF-8.
    for (const auto& c : cases)
        EXPECT_EQ(D::summaryText(c.visible, c.deviceID), QString::fromUtf8(c.text)) << c.text;
}

TEST(DevicesDecisionsTest, StatusLine) {
    // Relative words such as "yesterday" follow the default locale, so it is fixed here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
    Device seen = device("a");
    seen.lastHandshakeAt = now.addDays(-1);
    Device connected = device("b", Device::State::connected);
    // The code alone is not shown: the place in the text is the name passed as the second
    // argument, and without one the line ends after "Connected now".
    connected.lastLocationCode = QStringLiteral("gb-lon");
    EXPECT_EQ(D::statusText(seen, std::nullopt, now), QStringLiteral("Last seen yesterday"));
    EXPECT_EQ(D::statusText(device("c"), std::nullopt, now), QStringLiteral("Last seen never"));
    EXPECT_EQ(D::statusText(connected, QStringLiteral("London"), now),
              QStringLiteral("Connected now · London"));
    EXPECT_EQ(D::statusText(connected, std::nullopt, now), QStringLiteral("Connected now"));
    QLocale::setDefault(QLocale::c());
}

TEST(DevicesDecisionsTest, PlatformWordsAndSymbols) {
    // There are just two symbols: phones of either platform share one, computers the other.
    const struct {
        DevicePlatform platform;
        const char* word;
        const char* symbol;
    } cases[] = {{DevicePlatform::ios, "iOS", "iphone"},
                 {DevicePlatform::android, "Android", "iphone"},
                 {DevicePlatform::macos, "macOS", "laptopcomputer"},
                 {DevicePlatform::windows, "Windows", "laptopcomputer"},
                 {DevicePlatform::linux, "Linux", "laptopcomputer"}};
    for (const auto& c : cases) {
        EXPECT_EQ(D::platformWord(c.platform), QLatin1String(c.word));
        EXPECT_EQ(D::platformSymbol(c.platform), QLatin1String(c.symbol));
    }
}

TEST(DevicesDecisionsTest, UsageAndHint) {
    // Text, filled share of the bar and whether the limit is reached: 3 / 5 gives 0.6, and at 5 of
    // 5 the last one turns true.
    EXPECT_EQ(D::usage(3, 5), (D::Usage{"3 of 5", 0.6, false}));
    EXPECT_EQ(D::usage(5, 5), (D::Usage{"5 of 5", 1.0, true}));
    // No limit: the bar's divisor is 1, and the hint reads "At the limit".
    EXPECT_EQ(D::usage(0, 0), (D::Usage{"0 of 0", 0.0, true}));
    EXPECT_EQ(D::hint(0, 0, QStringLiteral("a@b.c")).title, QStringLiteral("At the limit"));
    EXPECT_EQ(
        D::hint(3, 5, QStringLiteral("mira@example.com")),
        (D::Hint{"Add a device",
                 "Install CorvaneVPN on your phone or another computer and sign in with mira@example.com."}));
    // Without a known address the sentence falls back to "your email".
    EXPECT_EQ(D::hint(5, 5, std::nullopt),
              (D::Hint{"At the limit", "Remove a device you no longer use to free a slot, then sign in on "
                                       "the new one with your email."}));
}

TEST(DevicesDecisionsTest, ExtraDevicesOffer) {
    // Money is written for the default locale, as "$2" here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A subscription that meets the conditions for the offer. The cases further down each spoil
    // one of them.
    Subscription plus{.planCode = QStringLiteral("plus"), .status = Subscription::Status::active};
    plus.billing =
        BillingDetails{.amount = Money{999, QStringLiteral("USD")}, .renewMethod = QStringLiteral("card")};
    Addon extra{.code = AddonCode::extraDevices,
                .availableOn = {QStringLiteral("standard"), QStringLiteral("plus")}};
    // Amounts are in minor units: 200 is $2. The yearly price stands first, so a choice by
    // position would show; the monthly price in the subscription's own currency is the one
    // expected.
    extra.prices = {
        AddonPrice{AddonCode::extraDevices, BillingInterval::year, Money{2000, QStringLiteral("USD")}},
        AddonPrice{AddonCode::extraDevices, BillingInterval::month, Money{200, QStringLiteral("USD")}},
        AddonPrice{AddonCode::extraDevices, BillingInterval::month, Money{150000, QStringLiteral("NGN")}}};
    // Another add-on comes first, so the right one must be found by its code. It sits at index 1,
    // which a case below relies on.
    const QList<Addon> catalogue{Addon{.code = AddonCode::extraIP}, extra};

    const auto offer = D::extraDevicesOffer(plus, catalogue, 5);
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->currency, QStringLiteral("USD"));
    // The 5 passed in is the present limit; the text gives the total with the add-on, 10.
    EXPECT_EQ(offer->detail, QStringLiteral("10 devices in all · $2 a month"));

    // With no monthly price, the yearly one is shown as it is, not divided by twelve.
    Addon yearlyOnly = extra;
    yearlyOnly.prices = {extra.prices[0]};
    EXPECT_EQ(D::extraDevicesOffer(plus, {yearlyOnly}, 5)->detail,
              QStringLiteral("10 devices in all · $20 a year"));
    // A price in another currency is left out of the text, but the offer itself stands.
    Addon otherCurrency = extra;
    otherCurrency.prices = {extra.prices[2]};
    EXPECT_EQ(D::extraDevicesOffer(plus, {otherCurrency}, 5)->detail, QStringLiteral("10 devices in all"));

    // Works on fresh copies, so a case's change doesn't reach the next one. True means that the
    // change made the offer go away.
    const auto without = [&](auto change) {
        Subscription s = plus;
        QList<Addon> c = catalogue;
        change(s, c);
        return !D::extraDevicesOffer(s, c, 5).has_value();
    };
    // The add-on is available on standard and plus, so a teams plan gets no offer.
    EXPECT_TRUE(without([](Subscription& s, QList<Addon>&) { s.planCode = QStringLiteral("teams"); }));
    EXPECT_TRUE(without(
        [](Subscription& s, QList<Addon>&) { s.billing->renewMethod = QStringLiteral("app_store"); }));
    EXPECT_TRUE(without(
        [](Subscription& s, QList<Addon>&) { s.billing->renewMethod = QStringLiteral("google_play"); }));
    EXPECT_TRUE(without([](Subscription& s, QList<Addon>&) { s.billing.reset(); }));
    EXPECT_TRUE(without([](Subscription& s, QList<Addon>&) { s.status = Subscription::Status::expired; }));
    // Someone who already has the add-on isn't offered it again.
    EXPECT_TRUE(without([](Subscription& s, QList<Addon>&) {
        s.addons = {SubscriptionAddon{.code = AddonCode::extraDevices, .quantity = 1}};
    }));
    EXPECT_TRUE(without([](Subscription&, QList<Addon>& c) { c.clear(); }));
    EXPECT_TRUE(
        without([](Subscription&, QList<Addon>& c) { c[1].availableOn = {QStringLiteral("standard")}; }));
    EXPECT_FALSE(D::extraDevicesOffer(std::nullopt, catalogue, 5).has_value());

    EXPECT_EQ(D::extraDevicesOrder(QStringLiteral("USD")), (CheckoutOrder{.kind = CheckoutOrder::Kind::addon,
                                                                          .currency = QStringLiteral("USD"),
                                                                          .addon = AddonCode::extraDevices,
                                                                          .quantity = 1}));
    QLocale::setDefault(QLocale::c());
}

TEST(DevicesDecisionsTest, Renaming) {
    const QString sixtyOne = QString(61, QLatin1Char('x'));
    // The name to send and whether Save is enabled are separate answers. " Laptop " can be saved
    // although nothing is sent, since trimmed it equals the current name; a blank draft can't be
    // saved at all. The limit of 60 counts characters as a reader sees them: a flag is two code
    // points and four UTF-16 units, so the last result is 63 units long. Cutting at 60 units would
    // break the flag apart.
    const struct {
        QString draft;
        QString current;
        std::optional<QString> sent;
        bool canSave;
    } cases[] = {
        {QStringLiteral("  Work laptop \n"), QStringLiteral("Laptop"), QStringLiteral("Work laptop"), true},
        {QStringLiteral("   "), QStringLiteral("Laptop"), std::nullopt, false},
        {QStringLiteral(" Laptop "), QStringLiteral("Laptop"), std::nullopt, true},
        {sixtyOne, QStringLiteral("Laptop"), QString(60, QLatin1Char('x')), true},
        // A flag counts as one character: the sixtieth is kept whole, the sixty-first dropped.
        {QString(59, QLatin1Char('x')) + QStringLiteral("\U0001F1EC\U0001F1E7\U0001F1EC\U0001F1E7"),
         QStringLiteral("Laptop"), QString(59, QLatin1Char('x')) + QStringLiteral("\U0001F1EC\U0001F1E7"),
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D::renamedTo(c.draft, c.current), c.sent) << c.draft.toStdString();
        EXPECT_EQ(D::canSave(c.draft), c.canSave) << c.draft.toStdString();
    }
}

} // namespace
} // namespace corvane
