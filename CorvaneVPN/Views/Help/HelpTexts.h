#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace corvane::platform {
class Bundle;
}

// The ways to reach support and the compose link of the help sheet.
namespace corvane::HelpTexts {

// The support address: the bundle's "CorvaneVPNSupportEmail", else the service's own.
QString supportAddress(const platform::Bundle& bundle);
// The chat with support: the bundle's "CorvaneVPNSupportChatURL" when it is an absolute web address.
std::optional<QUrl> supportChatURL(const platform::Bundle& bundle);

// A new message to support with the version and the system filled in; "mailto:" and the address
// when the parts make no URL.
QUrl mailURL(const QString& address, const QString& versionText, const QString& systemName);

inline const QString title = QStringLiteral("How can we help?");
inline const QString subtitle = QStringLiteral("Talk to us on WhatsApp or by email, or read the guides.");

} // namespace corvane::HelpTexts
