#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace corvane::platform {

// Statuses of the keychain item calls: 0 for success, a negative number for each failure.
namespace KeychainStatus {
inline constexpr qint32 success = 0;
inline constexpr qint32 itemNotFound = -25300;
// An add found an item with the same service, access group and account.
inline constexpr qint32 duplicateItem = -25299;
// No Secret Service answers on the session bus, or it has no default collection.
inline constexpr qint32 notAvailable = -25291;
// The item or the collection is locked; unlocking needs the user, and these calls never prompt.
inline constexpr qint32 interactionNotAllowed = -25308;
// Any other D-Bus or Secret Service failure.
inline constexpr qint32 serviceFailure = -26276;
} // namespace KeychainStatus

// Names one generic-password item. An absent access group is a group of its own: it matches only
// items stored without one.
struct KeychainQuery {
    QString service;
    QString account;
    std::optional<QString> accessGroup;

    bool operator==(const KeychainQuery&) const = default;
};

// The four item calls over generic-password items. Values are opaque bytes kept on this device
// only, readable while the user's session has unlocked them. Every call blocks until the store
// answered and is safe to make from any thread.
class KeychainItems {
public:
    virtual ~KeychainItems() = default;

    // The value of the matching item into `data` (left untouched on failure).
    virtual qint32 copyMatching(const KeychainQuery& query, QByteArray* data) = 0;
    // Replaces the value of the matching item; itemNotFound when there is none.
    virtual qint32 update(const KeychainQuery& query, const QByteArray& data) = 0;
    // Stores a new item; duplicateItem when one already matches.
    virtual qint32 add(const KeychainQuery& query, const QByteArray& data) = 0;
    // Deletes the matching item; itemNotFound when there is none.
    virtual qint32 remove(const KeychainQuery& query) = 0;

    // The user's keychain: the Secret Service on the session bus.
    static std::shared_ptr<KeychainItems> system();
};

} // namespace corvane::platform
