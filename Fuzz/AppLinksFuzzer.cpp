// Links and notification payloads come from the service, pushes and other programs: any text ends
// in a destination or a refusal that follows the scheme rules, and any payload is read entry by
// entry, never crashing or throwing.

#include "Notifications/NotificationDestination.h"
#include "Notifications/PushPayload.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

using namespace corvane;

namespace {

[[noreturn]] void fault(const char* what, const QString& detail) {
    std::fprintf(stderr, "%s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

const QUrl& dashboard() {
    static const QUrl url(QStringLiteral("https://my.corvane.example/account"));
    return url;
}

void readLink(const QString& text) {
    const QUrl url(text);
    const auto destination = NotificationDestination::fromURL(url, dashboard());
    const QString scheme = url.scheme();
    const bool accepted =
        url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("corvanevpn"));
    if (destination.has_value() != accepted)
        fault("a link was taken or refused against the scheme rules:", text);
    if (destination && scheme == QLatin1String("corvanevpn") &&
        destination->as<NotificationDestination::Web>())
        fault("an app link became a web address:", text);
    if (const auto* web = destination ? destination->as<NotificationDestination::Web>() : nullptr;
        web && web->url.toString(QUrl::FullyEncoded) != url.toString(QUrl::FullyEncoded))
        fault("a web destination changed its address:", text);
}

void readPayload(const QByteArray& bytes) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return;
    const PushPayload payload = push::reduced(document.object().toVariantMap());
    push::isCheckPlacement(payload);
    push::linkDestination(payload, dashboard());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readLink(QString::fromUtf8(bytes));
    readPayload(bytes);
    return 0;
}
