/*
 * Parses an RSS update feed into items and picks the highest signed version above the current one.
 * fromXml walks the channels and passes each item element to readItem, which drops an unusable
 * entry without failing the feed. Malformed XML anywhere fails the whole feed. An item with an
 * unusable signature stays in the list and is sorted out only in bestUpdate.
 */
#include "Updater/AppcastFeed.h"

#include "Updater/VersionOrder.h"

#include <QXmlStreamReader>

namespace corvane::platform::updater {

namespace {

constexpr qsizetype signatureSize = 64;

// Gives an empty array for invalid base64 or any size but 64 bytes, which padded base64 writes as
// 88 characters.
QByteArray decodeSignature(QStringView text) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != signatureSize)
        return {};
    return decoded.decoded;
}

// Compares the namespace URI, so the feed may bind it to any prefix.
bool isOurs(const QXmlStreamReader& reader, QStringView name) {
    return reader.namespaceUri() == feedNamespace && reader.name() == name;
}

// Reads one <item> up to its end tag; absent when it names no build or no usable archive.
std::optional<UpdateItem> readItem(QXmlStreamReader& reader) {
    UpdateItem item;
    // Ends at the item's own end tag, so each branch must consume its child element completely.
    while (reader.readNextStartElement()) {
        if (isOurs(reader, u"version")) {
            // A nested element in here raises a reader error, which makes fromXml reject the feed.
            item.version = reader.readElementText().trimmed();
        } else if (isOurs(reader, u"shortVersionString")) {
            item.displayVersion = reader.readElementText().trimmed();
        } else if (reader.namespaceUri().isEmpty() && reader.name() == u"enclosure") {
            const QXmlStreamAttributes attributes = reader.attributes();
            item.archiveURL =
                QUrl(attributes.value(QLatin1String("url")).trimmed().toString(), QUrl::StrictMode);
            bool ok = false;
            const qint64 length = attributes.value(QLatin1String("length")).toLongLong(&ok);
            // A missing, non-numeric or negative length leaves the item's initial value.
            if (ok && length >= 0)
                item.length = length;
            item.signature = decodeSignature(attributes.value(feedNamespace, QLatin1String("edSignature")));
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
    if (item.version.isEmpty() || !item.archiveURL.isValid() || item.archiveURL.isRelative() ||
        item.archiveURL.host().isEmpty())
        return std::nullopt;
    if (item.displayVersion.isEmpty())
        item.displayVersion = item.version;
    return item;
}

} // namespace

std::optional<AppcastFeed> AppcastFeed::fromXml(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    AppcastFeed feed;
    if (!reader.readNextStartElement() || reader.name() != u"rss")
        return std::nullopt;
    while (reader.readNextStartElement()) {
        if (reader.name() != u"channel") {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            if (reader.namespaceUri().isEmpty() && reader.name() == u"item") {
                if (auto item = readItem(reader))
                    feed.items.append(std::move(*item));
            } else {
                reader.skipCurrentElement();
            }
        }
    }
    // The rest of the document must be well formed too.
    while (!reader.atEnd())
        reader.readNext();
    // Catches errors raised inside readItem too, so a feed cut short after good items yields
    // nothing.
    if (reader.hasError())
        return std::nullopt;
    return feed;
}

std::optional<UpdateItem> AppcastFeed::bestUpdate(const QString& currentVersion) const {
    std::optional<UpdateItem> best;
    for (const UpdateItem& item : items) {
        if (!item.isSigned() || compareVersions(item.version, currentVersion) <= 0)
            continue;
        // Strictly greater: of two items with equal versions, the earlier one in the feed stays.
        if (!best || compareVersions(item.version, best->version) > 0)
            best = item;
    }
    return best;
}

} // namespace corvane::platform::updater
