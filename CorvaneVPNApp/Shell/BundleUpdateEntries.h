#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace corvane::platform {
class Bundle;
}

namespace corvane {

// The archive beside the update feed, for a manual download when no updater can help: a feed at
// ".../linux/appcast.xml" gives ".../linux/CorvaneVPN.tar.gz"; any other feed address gives none.
std::optional<QUrl> updateDownloadURL(const platform::Bundle& bundle);

// "CorvaneVPNBetaFeedURL" and "CorvaneVPNServerLabel"; absent when missing, not text or empty.
std::optional<QString> betaFeedURL(const platform::Bundle& bundle);
std::optional<QString> serverLabel(const platform::Bundle& bundle);

} // namespace corvane
