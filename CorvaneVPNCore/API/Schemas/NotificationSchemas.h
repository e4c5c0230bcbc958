/*
 * Models the messages of the inbox and the devices registered for push, in both directions: lists
 * and items that are read, and payloads that are sent. Every struct ties its members to JSON keys
 * in jsonFields(), and its enums supply their case tables through friend functions found by
 * argument-dependent lookup. PageInboxNotification combines a list of InboxNotification with a
 * PaginationMeta, while single items and the installation list travel in the Data envelopes named
 * at the end.
 */
#pragma once

// The notification inbox with its paging, marking messages read, and push installations.

#include "API/Schemas/Envelopes.h"

namespace corvane::Components::Schemas {

struct InboxNotification {
    enum class CategoryPayload { security, account, renewal, announcement, service };
    friend constexpr auto enumCasesOf(CategoryPayload) {
        using enum CategoryPayload;
        return caseTable<CategoryPayload>("InboxNotification.CategoryPayload",
                                          {{security, "security"},
                                           {account, "account"},
                                           {renewal, "renewal"},
                                           {announcement, "announcement"},
                                           {service, "service"}});
    }

    QString body;
    // Starts as security, the first case, so a default value cannot be told from a real security
    // message.
    CategoryPayload category{};
    QDateTime createdAt;
    QString id;
    // A plain text, unlike messageId: without a link it is just empty, so test isEmpty() rather
    // than presence.
    QString link;
    std::optional<QString> messageId;
    // The struct does not tie read to readAt. Setting one leaves the other as it was, so code that
    // changes a message locally has to update both.
    bool read = false;
    std::optional<QDateTime> readAt;
    QString title;

    static constexpr auto jsonFields() {
        using S = InboxNotification;
        return fieldList(field("body", &S::body), field("category", &S::category),
                         field("createdAt", &S::createdAt), field("id", &S::id), field("link", &S::link),
                         field("messageId", &S::messageId), field("read", &S::read),
                         field("readAt", &S::readAt), field("title", &S::title));
    }
    bool operator==(const InboxNotification&) const = default;
};

struct PaginationMeta {
    // Carried as given, not worked out here from total and perPage. All four numbers start at 0,
    // so a default meta has a page of 0.
    qint64 lastPage = 0;
    qint64 page = 0;
    qint64 perPage = 0;
    qint64 total = 0;

    static constexpr auto jsonFields() {
        using S = PaginationMeta;
        return fieldList(field("lastPage", &S::lastPage), field("page", &S::page),
                         field("perPage", &S::perPage), field("total", &S::total));
    }
    bool operator==(const PaginationMeta&) const = default;
};

// One page of the inbox: its own schema with "data" and "meta", not an envelope.
struct PageInboxNotification {
    QList<InboxNotification> data;
    PaginationMeta meta;

    static constexpr auto jsonFields() {
        return fieldList(field("data", &PageInboxNotification::data),
                         field("meta", &PageInboxNotification::meta));
    }
    bool operator==(const PageInboxNotification&) const = default;
};

struct MarkNotificationsReadPayload {
    // The two members are independent: the struct can hold either, both or neither, and the choice
    // lies with the code that fills it. An "all" holding false is still a present value, different
    // from an empty one.
    std::optional<bool> all;
    std::optional<QString> messageId;

    static constexpr auto jsonFields() {
        return fieldList(field("all", &MarkNotificationsReadPayload::all),
                         field("messageId", &MarkNotificationsReadPayload::messageId));
    }
    bool operator==(const MarkNotificationsReadPayload&) const = default;
};

struct PushInstallation {
    // RegisterPushTokenPayload declares an enum with the same name and cases, but the two are
    // separate types with no implicit conversion. A new platform has to be added to both enums and
    // both tables.
    enum class PlatformPayload { ios, macos, android, web };
    friend constexpr auto enumCasesOf(PlatformPayload) {
        using enum PlatformPayload;
        return caseTable<PlatformPayload>(
            "PushInstallation.PlatformPayload",
            {{ios, "ios"}, {macos, "macos"}, {android, "android"}, {web, "web"}});
    }

    QString appVersion;
    QDateTime createdAt;
    bool current = false;
    std::optional<QString> deviceId;
    // Kept apart from osPermission: all four combinations of the two flags can be held, for
    // example enabled true with osPermission false.
    bool enabled = false;
    QString id;
    QString label;
    // A default QDateTime is invalid rather than a zero time, so check isValid() on a value that
    // was not filled in.
    QDateTime lastSeenAt;
    bool osPermission = false;
    PlatformPayload platform{};

    static constexpr auto jsonFields() {
        using S = PushInstallation;
        return fieldList(field("appVersion", &S::appVersion), field("createdAt", &S::createdAt),
                         field("current", &S::current), field("deviceId", &S::deviceId),
                         field("enabled", &S::enabled), field("id", &S::id), field("label", &S::label),
                         field("lastSeenAt", &S::lastSeenAt), field("osPermission", &S::osPermission),
                         field("platform", &S::platform));
    }
    bool operator==(const PushInstallation&) const = default;
};

struct PushInstallationList {
    // The list sits in a struct of its own, which puts it under the key "items" inside the
    // envelope's data instead of being the data itself.
    QList<PushInstallation> items;

    static constexpr auto jsonFields() { return fieldList(field("items", &PushInstallationList::items)); }
    bool operator==(const PushInstallationList&) const = default;
};

// Registers this installation's push token. The caller shapes the texts (hexadecimal token,
// shortened version and locale); the schema writes what it is given.
struct RegisterPushTokenPayload {
    enum class EnvironmentPayload { production, sandbox };
    friend constexpr auto enumCasesOf(EnvironmentPayload) {
        using enum EnvironmentPayload;
        return caseTable<EnvironmentPayload>("RegisterPushTokenPayload.EnvironmentPayload",
                                             {{production, "production"}, {sandbox, "sandbox"}});
    }
    enum class PlatformPayload { ios, macos, android, web };
    friend constexpr auto enumCasesOf(PlatformPayload) {
        using enum PlatformPayload;
        return caseTable<PlatformPayload>(
            "RegisterPushTokenPayload.PlatformPayload",
            {{ios, "ios"}, {macos, "macos"}, {android, "android"}, {web, "web"}});
    }

    std::optional<QString> appVersion;
    std::optional<QString> deviceId;
    // Optional so that "not given" stays apart from production, which is the first case and would
    // be the value of an enum initialised with empty braces.
    std::optional<EnvironmentPayload> environment;
    QString installationId;
    std::optional<QString> locale;
    // Has three states: empty, false and true. Assigning false fills the optional, and only
    // reset() or std::nullopt empties it again.
    std::optional<bool> osPermission;
    // Not optional and starts as ios, so a caller on another platform has to set it before
    // sending.
    PlatformPayload platform{};
    QString token;
    std::optional<QString> topic;

    static constexpr auto jsonFields() {
        using S = RegisterPushTokenPayload;
        return fieldList(field("appVersion", &S::appVersion), field("deviceId", &S::deviceId),
                         field("environment", &S::environment), field("installationId", &S::installationId),
                         field("locale", &S::locale), field("osPermission", &S::osPermission),
                         field("platform", &S::platform), field("token", &S::token),
                         field("topic", &S::topic));
    }
    bool operator==(const RegisterPushTokenPayload&) const = default;
};

// Switches one push installation on or off; "enabled" is always written.
struct UpdatePushTokenPayload {
    // Starts as false, so a payload built without setting this member asks for the installation to
    // be switched off.
    bool enabled = false;

    static constexpr auto jsonFields() {
        return fieldList(field("enabled", &UpdatePushTokenPayload::enabled));
    }
    bool operator==(const UpdatePushTokenPayload&) const = default;
};

using DataInboxNotification = Data<InboxNotification>;
using DataPushInstallation = Data<PushInstallation>;
using DataPushInstallationList = Data<PushInstallationList>;

} // namespace corvane::Components::Schemas
