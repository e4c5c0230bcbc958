#pragma once

#include "NotificationDestination.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

// The user info of a push or local notification, reduced to its text entries: only these are read.
using PushPayload = QHash<QString, QString>;

namespace push {

inline constexpr const char* kAction = "action";
inline constexpr const char* kLink = "link";
inline constexpr const char* kMessageID = "messageId";
inline constexpr const char* kCheckPlacement = "check_placement";

// Keeps the entries whose value is text; everything else of the user info is dropped.
PushPayload reduced(const QVariantMap& userInfo);

// The payload asks the tunnel to check where it is placed.
bool isCheckPlacement(const PushPayload& payload);

// The destination of the payload's "link": absent when there is no text link that makes a URL
// (the link is then not used), else what the link leads to (itself absent for a refused link).
std::optional<std::optional<NotificationDestination>> linkDestination(const PushPayload& payload,
                                                                      const QUrl& dashboard);

// The push service's sandbox is used only when the bundle says "development", exactly.
bool apnsIsSandbox(const platform::Bundle& bundle);

} // namespace push

} // namespace corvane
