#pragma once

#include <QStringView>
#include <QUrl>

#include <optional>

namespace corvane {

// Links that come from the service or a push are offered for opening only when they lead to the
// web over TLS ("https" with a host) or into this app ("corvanevpn"); anything else could start
// another program or reveal a local file.
bool isOpenableLink(const QUrl& url);

// The text read as such a link; nothing when it is empty, not a valid address, or not openable.
std::optional<QUrl> openableLink(QStringView text);

} // namespace corvane
