#pragma once

#include "Model/PreviewData.h"

#include <QDateTime>

namespace corvane::test {

// The sample sessions, last active three hours before the clock's time: the security page counts
// from the clock itself, so sessions of the sample's first use would age from picture to picture.
inline QList<SignedInSession> clockSessions() {
    QList<SignedInSession> sessions = PreviewData::sessions();
    for (SignedInSession& session : sessions)
        session.lastActiveAt = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600);
    return sessions;
}

} // namespace corvane::test
