#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace corvane::platform::updater {

// One release in the update feed: an <item> with its build, the version shown to people and
// the archive with its Ed25519 signature.
struct UpdateItem {
    QString version;        // the build ("412"), compared with the running bundle's build
    QString displayVersion; // "2.3.0"; the build when the feed names none
    QUrl archiveURL;
    std::optional<qint64> length;
    QByteArray signature; // 64 bytes; empty when the item carries none or an unreadable one

    bool isSigned() const { return !signature.isEmpty(); }
    friend bool operator==(const UpdateItem&, const UpdateItem&) = default;
};

// The namespace of the feed's own elements and attributes.
inline const QString feedNamespace = QStringLiteral("https://corvanevpn.com/xmlns/updates");

// An RSS 2.0 channel whose items announce releases:
//   <item><title>…</title>
//     <corvane:version>412</corvane:version>
//     <corvane:shortVersionString>2.3.0</corvane:shortVersionString>
//     <enclosure url="https://…/CorvaneVPN-2.3.0.tar.gz" length="…" corvane:edSignature="<Base64>"/>
//   </item>
// Items without a build or an absolute archive address are left out.
struct AppcastFeed {
    QList<UpdateItem> items;

    // Absent when the text is not a well-formed feed.
    static std::optional<AppcastFeed> fromXml(const QByteArray& xml);

    // The newest signed item whose build orders after `currentVersion`, if any.
    std::optional<UpdateItem> bestUpdate(const QString& currentVersion) const;
};

} // namespace corvane::platform::updater
