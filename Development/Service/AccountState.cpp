/*
 * Seeds one in-memory account on construction, then answers lookups on it by scanning its lists
 * from the front. The location and device lookups return pointers into those lists, so a pointer
 * holds only until its list changes. The device allowance is worked out on each call, so it
 * follows the subscription's add-ons.
 */
#include "AccountState.h"

#include <sodium.h>

#include <QByteArray>

namespace corvane::development {

AccountState::AccountState(quint32 seed) : random(seed) {
    seedCatalogue(*this);
    seedAccount(*this);
}

QString AccountState::newId(const QString& prefix) {
    // All prefixes share the counter, so usr_7 may be followed by chk_8.
    return prefix + QLatin1Char('_') + QString::number(nextId++);
}

QString AccountState::newSecret() {
    // Left unfilled because the next call overwrites all 32 bytes; they encode to 43 characters.
    QByteArray bytes(32, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

qint64 AccountState::addonUnits(Schemas::AddonPrice::CodePayload code, qint64 fallback) const {
    for (const Schemas::AddonPrice& addon : addons)
        if (addon.code == code && addon.units)
            return *addon.units;
    return fallback;
}

qint64 AccountState::addonDevices() const {
    if (!subscription)
        return 0;
    qint64 packs = 0;
    for (const Schemas::SubscriptionAddon& addon : subscription->addons)
        if (addon.code == Schemas::SubscriptionAddon::CodePayload::extraDevices)
            packs += addon.quantity;
    // Two packs of 5 units add 10 devices.
    return packs * addonUnits(Schemas::AddonPrice::CodePayload::extraDevices, 5);
}

qint64 AccountState::deviceAllowance() const {
    return deviceLimit + addonDevices();
}

ServedLocation* AccountState::location(const QString& code) {
    for (ServedLocation& served : locations)
        if (served.location.code == code)
            return &served;
    return nullptr;
}

Schemas::Device* AccountState::device(const QString& id) {
    for (Schemas::Device& device : devices)
        if (device.id == id)
            return &device;
    return nullptr;
}

const SignedInTokens* AccountState::sessionOf(const QString& accessToken) const {
    // Entries without an id are passed over even when their token matches.
    for (const SignedInTokens& tokens : sessions)
        if (!tokens.id.isEmpty() && !accessToken.isEmpty() && tokens.accessToken == accessToken)
            return &tokens;
    return nullptr;
}

} // namespace corvane::development
