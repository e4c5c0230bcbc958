/*
 * Works out the order, wording and offers of the devices page from plain values, with no state of
 * its own. The list from visibleDevices feeds summaryText, and its size is the count that usage
 * and hint take, so a device being removed frees its slot in the numbers at once. isThisMac is the
 * shared test for this computer, used for the order as well as the counts. An offer from
 * extraDevicesOffer carries its currency along, because extraDevicesOrder needs one.
 */
#include "Screens/Devices/DevicesDecisions.h"

#include "Locale/RelativeTime.h"
#include "Locale/TextCase.h"

#include <algorithm>

namespace corvane::DevicesDecisions {

namespace {
const QString kDot = QStringLiteral(" · ");

// The lower rank is listed first: 0 for this computer whatever its state, 1 for another connected
// device, 2 for the rest.
int sortRank(const Device& device, const std::optional<QString>& deviceID) {
    if (isThisMac(device, deviceID))
        return 0;
    return device.state == Device::State::connected ? 1 : 2;
}
} // namespace

// While deviceID is not known no device matches, so nothing is pinned to the top of the list.
bool isThisMac(const Device& device, const std::optional<QString>& deviceID) {
    return deviceID && *deviceID == device.id;
}

QList<Device> visibleDevices(const QList<Device>& devices, const std::optional<QString>& deviceID,
                             const QSet<QString>& hiddenIDs) {
    QList<Device> visible;
    for (const Device& device : devices)
        if (!hiddenIDs.contains(device.id))
            visible.append(device);
    // The sort has to be stable, because devices of equal rank must keep the service's order.
    // Ranks 2, 1, 0, 1 become 0, 1, 1, 2, with the two connected devices still in the order they
    // came.
    std::stable_sort(visible.begin(), visible.end(), [&](const Device& a, const Device& b) {
        return sortRank(a, deviceID) < sortRank(b, deviceID);
    });
    return visible;
}

QString subtitle(qint64 limit) {
    return QStringLiteral("Devices signed in to your profile. Up to %1 can be signed in at once.").arg(limit);
}

QString summaryText(const QList<Device>& visible, const std::optional<QString>& deviceID) {
    const qint64 n = visible.size();
    // An empty list reads the same as a list of one.
    if (n < 2)
        return QStringLiteral("Only this computer");
    // One of the listed devices is taken to be this computer, hence n - 1: two devices give "1
    // other", three give "2 others".
    QString text =
        QStringLiteral("This computer and %1 other").arg(n - 1) + (n == 2 ? QString() : QStringLiteral("s"));
    // This computer is left out even when it is connected, since the sentence speaks of the
    // others.
    const qint64 connected = std::count_if(visible.begin(), visible.end(), [&](const Device& device) {
        return !isThisMac(device, deviceID) && device.state == Device::State::connected;
    });
    if (connected > 0)
        text += kDot + QStringLiteral("%1 connected now").arg(connected);
    return text;
}

QString statusText(const Device& device, const std::optional<QString>& city,
                   const std::optional<QDateTime>& now) {
    // Every state but connected ends here. Without a handshake time the text is "Last seen never",
    // and without a given `now` the current UTC time is used.
    if (device.state != Device::State::connected)
        return QStringLiteral("Last seen ") +
               (device.lastHandshakeAt
                    ? locale::formatRelativeTime(*device.lastHandshakeAt,
                                                 now.value_or(QDateTime::currentDateTimeUtc()),
                                                 locale::RelativePresentation::named)
                    : QStringLiteral("never"));
    QString text = QStringLiteral("Connected now");
    if (city)
        text += kDot + *city;
    return text;
}

QString platformWord(DevicePlatform platform) {
    return displayName(platform);
}

// Both phone platforms share one symbol; whatever is not a phone gets the laptop.
QString platformSymbol(DevicePlatform platform) {
    return platform == DevicePlatform::ios || platform == DevicePlatform::android
               ? QStringLiteral("iphone")
               : QStringLiteral("laptopcomputer");
}

Usage usage(qint64 inUse, qint64 limit) {
    // Raising the limit to at least 1 avoids a division by zero: 2 of 0 gives a fraction of 2. The
    // fraction is not capped, so 6 of 5 gives 1.2 and full is true.
    return {QStringLiteral("%1 of %2").arg(inUse).arg(limit),
            double(inUse) / double(std::max<qint64>(limit, 1)), inUse >= limit};
}

Hint hint(qint64 inUse, qint64 limit, const std::optional<QString>& email) {
    const QString address = email.value_or(QStringLiteral("your email"));
    // The opposite of `full` in usage, so with the same numbers the hint changes to "At the limit"
    // exactly when the track counts as full.
    if (inUse < limit)
        return {QStringLiteral("Add a device"),
                QStringLiteral("Install CorvaneVPN on your phone or another computer and sign in with ") +
                    address + QStringLiteral(".")};
    return {QStringLiteral("At the limit"),
            QStringLiteral(
                "Remove a device you no longer use to free a slot, then sign in on the new one with ") +
                address + QStringLiteral(".")};
}

std::optional<ExtraDevicesOffer> extraDevicesOffer(const std::optional<Subscription>& subscription,
                                                   const QList<Addon>& catalogue, qint64 limit) {
    // These checks come first because the billing details are dereferenced just below.
    if (!subscription || !subscription->isActive() || !subscription->billing)
        return std::nullopt;
    const BillingDetails& billing = *subscription->billing;
    // A subscription that renews through a phone store is not web-billed and gets no offer.
    if (billing.renewMethod == QLatin1String("app_store") ||
        billing.renewMethod == QLatin1String("google_play"))
        return std::nullopt;
    const QString& plan = subscription->planCode;
    if (plan != QLatin1String("standard") && plan != QLatin1String("plus"))
        return std::nullopt;
    // Owning the add-on once is enough to end the offer, so it is not sold a second time.
    for (const SubscriptionAddon& owned : subscription->addons)
        if (owned.code == AddonCode::extraDevices)
            return std::nullopt;
    // The add-on must be listed for this very plan. A catalogue that is still empty gives no
    // offer, which is why the page loads it.
    const auto addon = std::find_if(catalogue.begin(), catalogue.end(), [&](const Addon& a) {
        return a.code == AddonCode::extraDevices && a.availableOn.contains(plan);
    });
    if (addon == catalogue.end())
        return std::nullopt;
    const QString currency = billing.amount.currency;
    QString priceText;
    // A monthly price is asked for, but the wording follows the interval of the price returned,
    // which may be a year. With no price in the currency the offer still stands, just without the
    // price part.
    if (const std::optional<AddonPrice> price = addon->price(BillingInterval::month, currency))
        priceText =
            kDot + price->amount.formatted() + QStringLiteral(" a ") +
            (price->interval == BillingInterval::year ? QStringLiteral("year") : QStringLiteral("month"));
    // The 5 is fixed here and in the title, not read from the catalogue: a limit of 5 gives "10
    // devices in all".
    return ExtraDevicesOffer{currency, QStringLiteral("Add 5 more devices"),
                             QStringLiteral("%1 devices in all").arg(limit + 5) + priceText};
}

CheckoutOrder extraDevicesOrder(const QString& currency) {
    // The quantity counts add-ons, not slots: one add-on is the whole pack of five.
    return CheckoutOrder{.kind = CheckoutOrder::Kind::addon,
                         .currency = currency,
                         .addon = AddonCode::extraDevices,
                         .quantity = 1};
}

std::optional<QString> renamedTo(const QString& draft, const QString& current) {
    const QString trimmed = draft.trimmed();
    // The trimmed draft is compared, so adding spaces around the current name counts as unchanged.
    if (trimmed.isEmpty() || trimmed == current)
        return std::nullopt;
    // Characters as a person counts them: a flag or an accented letter is never cut in half.
    const QList<QStringView> characters = locale::userCharacters(trimmed);
    // The entries are views into `trimmed`, so it must stay alive and unchanged until the cut has
    // been built.
    if (characters.size() <= kMaxNameLength)
        return trimmed;
    QString cut;
    // Reached only with more than kMaxNameLength characters, so the index stays in range. A name
    // of 61 characters loses its last one.
    for (qsizetype i = 0; i < kMaxNameLength; ++i)
        cut += characters[i];
    return cut;
}

// An unchanged name passes here although renamedTo gives none for it; saving it then simply closes
// the editor.
bool canSave(const QString& draft) {
    return !draft.trimmed().isEmpty();
}

} // namespace corvane::DevicesDecisions
