/*
 * Supplies the fixed statuses for a signed-out device and for previews, the test for an active
 * connection, and hashes that agree with the equality in the header. Both statuses are local
 * statics, so callers share one object by reference for the life of the program.
 */
#include "SharedStatus.h"

#include "Coding/ReferenceDate.h"

namespace corvane {

// Connecting and reconnecting count as on; off and actionNeeded do not.
bool SharedStatus::isOn() const {
    return kind == Kind::connecting || kind == Kind::protected_ || kind == Kind::reconnecting;
}

const SharedStatus& SharedStatus::signedOut() {
    // The members not named keep their defaults, so signedIn is false and places is empty.
    static const SharedStatus status{
        .kind = Kind::off,
        .title = QStringLiteral("Not protected"),
        .updatedAt = coding::ReferenceDate::distantPast(),
    };
    return status;
}

namespace {

SharedStatus makeSample() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString city = QStringLiteral("Amsterdam, NL");
    const SharedStatus::Place personal{QStringLiteral("dedicated:d1:nl-ams"), city,
                                       QStringLiteral("Personal"), QStringLiteral("203.0.113.24")};
    const SharedStatus::Place team{QStringLiteral("dedicated:d2:nl-ams"), city, QStringLiteral("Northwind"),
                                   QStringLiteral("203.0.113.31")};
    // The times are fixed at the first call: 4800 seconds make 1 hour 20 minutes connected.
    // ByteText shows the counters as 1.29 GB and 251.7 MB in an English locale.
    return SharedStatus{
        .kind = SharedStatus::Kind::protected_,
        .title = QStringLiteral("Protected"),
        .place = city,
        .note = QStringLiteral("Your dedicated IP · Personal"),
        .ip = QStringLiteral("203.0.113.24"),
        .isDedicated = true,
        .connectedSince = now.addSecs(-4800),
        .bytesReceived = 1'288'490'188,
        .bytesSent = 251'658'240,
        .next = personal,
        .places = {personal, team},
        .signedIn = true,
        .updatedAt = now,
    };
}

} // namespace

const SharedStatus& SharedStatus::sample() {
    static const SharedStatus status = makeSample();
    return status;
}

size_t qHash(const SharedStatus::Place& place, size_t seed) {
    return qHashMulti(seed, place.id, place.name, place.owner, place.address.has_value(),
                      place.address.value_or(QString()));
}

// An absent text hashes like an empty one here, though equality tells them apart; for next,
// presence is mixed in.
size_t qHash(const SharedStatus& status, size_t seed) {
    seed = qHashMulti(seed, int(status.kind), status.title, status.place.value_or(QString()),
                      status.note.value_or(QString()), status.ip.value_or(QString()), status.isDedicated,
                      status.connectedSince.value_or(QDateTime()), status.bytesReceived, status.bytesSent);
    seed = qHashMulti(seed, status.next.has_value(), status.next ? qHash(*status.next) : size_t(0));
    return qHashMulti(seed, qHashRange(status.places.begin(), status.places.end()), status.signedIn,
                      status.updatedAt);
}

} // namespace corvane
