#pragma once

#include "Billing/Checkout.h"
#include "Models/Account/Subscription.h"
#include "Models/Device.h"
#include "Models/Plans/Plan.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace corvane {

// Decisions of the devices page, apart from the widgets that draw them.
namespace DevicesDecisions {

bool isThisMac(const Device& device, const std::optional<QString>& deviceID);

// The devices without those being removed: this computer first, then connected ones, then the
// rest, each group in the service's order.
QList<Device> visibleDevices(const QList<Device>& devices, const std::optional<QString>& deviceID,
                             const QSet<QString>& hiddenIDs);

QString subtitle(qint64 limit);
// "Only this computer", "This computer and 2 others · 1 connected now".
QString summaryText(const QList<Device>& visible, const std::optional<QString>& deviceID);
// "Last seen yesterday", "Connected now · London"; `city` is that of the device's last location,
// when the model knows it; `now` a frozen clock, if any.
QString statusText(const Device& device, const std::optional<QString>& city,
                   const std::optional<QDateTime>& now);
QString platformWord(DevicePlatform platform);
QString platformSymbol(DevicePlatform platform);

struct Usage {
    QString text;    // "3 of 5"
    double fraction; // of the track, may pass 1
    bool full;       // amber when at or over the limit
    bool operator==(const Usage&) const = default;
};
Usage usage(qint64 inUse, qint64 limit);

struct Hint {
    QString title;
    QString text;
    bool operator==(const Hint&) const = default;
};
Hint hint(qint64 inUse, qint64 limit, const std::optional<QString>& email);

// Five more device slots, offered to a web-billed standard or plus plan without them.
struct ExtraDevicesOffer {
    QString currency;
    QString title;  // "Add 5 more devices"
    QString detail; // "10 devices in all · $2 a month"
    bool operator==(const ExtraDevicesOffer&) const = default;
};
std::optional<ExtraDevicesOffer> extraDevicesOffer(const std::optional<Subscription>& subscription,
                                                   const QList<Addon>& catalogue, qint64 limit);
CheckoutOrder extraDevicesOrder(const QString& currency);

// The name to send for a draft, or none when the editor just closes (empty or unchanged).
std::optional<QString> renamedTo(const QString& draft, const QString& current);
bool canSave(const QString& draft);

inline constexpr int kMaxNameLength = 60;

} // namespace DevicesDecisions

} // namespace corvane
