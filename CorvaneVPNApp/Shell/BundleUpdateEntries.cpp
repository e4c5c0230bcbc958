/*
 * Reads optional update and server entries from the bundle, treating an empty text like a missing
 * one, and derives the manual download address from the feed address.
 */
#include "Shell/BundleUpdateEntries.h"

#include "Bundle/Bundle.h"
#include "Updater/UpdaterKeys.h"

namespace corvane {

namespace {

std::optional<QString> nonEmptyString(const platform::Bundle& bundle, const QString& key) {
    auto value = bundle.string(key);
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QUrl> updateDownloadURL(const platform::Bundle& bundle) {
    static const QString feedName = QStringLiteral("/appcast.xml");
    const auto feed = bundle.string(platform::updater::feedURLKey);
    if (!feed || !feed->endsWith(feedName))
        return std::nullopt;
    // Chopping one character less than the feed name's length keeps the slash, so the archive name
    // follows it directly.
    const QUrl url(feed->chopped(feedName.size() - 1) + QStringLiteral("CorvaneVPN.tar.gz"),
                   QUrl::StrictMode);
    // A relative feed such as "/linux/appcast.xml" can parse as valid but has no scheme, so it
    // gives no address.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QString> betaFeedURL(const platform::Bundle& bundle) {
    return nonEmptyString(bundle, QStringLiteral("CorvaneVPNBetaFeedURL"));
}

std::optional<QString> serverLabel(const platform::Bundle& bundle) {
    return nonEmptyString(bundle, QStringLiteral("CorvaneVPNServerLabel"));
}

} // namespace corvane
