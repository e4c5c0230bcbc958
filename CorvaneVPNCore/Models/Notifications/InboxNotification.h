#pragma once

#include "Coding/RawValue.h"
#include "Support/ValueHash.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvane {

// What an inbox notification is about.
enum class NotificationCategory { security, account, renewal, announcement, service };

template <>
inline constexpr auto enumCases<NotificationCategory> = std::to_array<EnumCase<NotificationCategory>>({
    {NotificationCategory::security, "security"},
    {NotificationCategory::account, "account"},
    {NotificationCategory::renewal, "renewal"},
    {NotificationCategory::announcement, "announcement"},
    {NotificationCategory::service, "service"},
});
template <> inline constexpr std::string_view enumName<NotificationCategory> = "NotificationCategory";

QString symbolName(NotificationCategory category); // a system symbol name, "lock.shield.fill"

// One message of the account's inbox. Identified by `id`, which marks it read and dismisses it.
struct InboxNotification {
    QString id;
    NotificationCategory category = NotificationCategory::service;
    QString title;
    QString body;
    std::optional<QUrl> link;         // where its button leads; only openable links (see OpenableLink.h)
    std::optional<QString> messageID; // of the push message that delivered the same notification
    std::optional<QDateTime> readAt;  // alone decides whether it is read
    QDateTime createdAt;

    bool isRead() const { return readAt.has_value(); }

    bool operator==(const InboxNotification&) const = default;
};

// One page of the inbox, counted from 1.
struct InboxPage {
    QList<InboxNotification> items; // in the service's order
    qint64 page = 1;
    qint64 lastPage = 1;
    qint64 total = 0; // in all pages

    bool operator==(const InboxPage&) const = default;
};

inline size_t qHash(const InboxNotification& n, size_t seed = 0) {
    return hashFields(seed, n.id, n.category, n.title, n.body, n.link, n.messageID, n.readAt, n.createdAt);
}
inline size_t qHash(const InboxPage& p, size_t seed = 0) {
    return hashFields(seed, p.items, p.page, p.lastPage, p.total);
}

} // namespace corvane
