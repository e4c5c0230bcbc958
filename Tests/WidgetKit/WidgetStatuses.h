/*
 * Builds the fixed statuses, places and intents that the widget tests share. statusOf() fills a
 * status from mixedPlaces() and times it against kNow, while recordingBuilder() turns a chosen
 * place into a log entry that a test can compare.
 */
#pragma once

#include "SharedStatus.h"

#include "WidgetViews/AnyIntent.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

namespace corvane::test {

using Place = SharedStatus::Place;
using Kind = SharedStatus::Kind;

inline const QDateTime kNow(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);

inline Place dedicated(const QString& id, const QString& name,
                       const QString& owner = QStringLiteral("Personal")) {
    // The last number of the address comes from the id's hash and falls in 0 to 249, so two ids
    // may share one.
    return {QStringLiteral("dedicated:") + id, name, owner,
            QStringLiteral("203.0.113.%1").arg(qHash(id) % 250)};
}

inline Place location(const QString& code, const QString& name) {
    return {QStringLiteral("location:") + code, name, QStringLiteral("Location"), std::nullopt};
}

// Two dedicated IPs and five locations, mixed in the published order.
inline QList<Place> mixedPlaces() {
    // statusOf() picks the next place by index, 0 for Amsterdam and 1 for d1, so reordering this
    // list changes the statuses.
    return {location(QStringLiteral("nl-ams"), QStringLiteral("Amsterdam")),
            dedicated(QStringLiteral("d1"), QStringLiteral("Frankfurt, DE")),
            location(QStringLiteral("us-nyc"), QStringLiteral("New York")),
            dedicated(QStringLiteral("d2"), QStringLiteral("London, GB"), QStringLiteral("Northwind")),
            location(QStringLiteral("jp-tyo"), QStringLiteral("Tokyo")),
            location(QStringLiteral("au-syd"), QStringLiteral("Sydney")),
            location(QStringLiteral("br-sao"), QStringLiteral("São Paulo"))};
}

inline SharedStatus statusOf(Kind kind, bool signedIn = true) {
    SharedStatus status;
    status.kind = kind;
    status.signedIn = signedIn;
    status.title = QStringLiteral("Status");
    status.updatedAt = kNow;
    status.places = mixedPlaces();
    if (status.isOn()) {
        status.place = QStringLiteral("Frankfurt, DE");
        status.ip = QStringLiteral("203.0.113.14");
        status.note = QStringLiteral("Your dedicated IP · Personal");
        status.next = status.places[1];
        // 3723 seconds back: the connection began at 10:57:57 and has lasted 1:02:03 at kNow.
        status.connectedSince = kNow.addSecs(-(3600 + 2 * 60 + 3));
    } else {
        status.next = status.places[0];
    }
    return status;
}

// An intent that notes each time it is performed, under its name.
struct RecordingIntent {
    // Shared, so that copies of the intent append to the one list the test reads.
    std::shared_ptr<QStringList> log;
    QString name;
    void perform() const { log->append(name); }
};

inline ConnectToBuilder recordingBuilder(const std::shared_ptr<QStringList>& log) {
    // Logs the prefixed id, such as location:jp-tyo, rather than the displayed name.
    return [log](const Place& place) -> AnyIntent { return RecordingIntent{log, place.id}; };
}

} // namespace corvane::test
