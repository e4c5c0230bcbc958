#pragma once

#include "Model/PreviewData.h"

#include <QDateTime>

namespace corvane::test {

// The sample sessions, last active three hours before the sample's moment, which the pictures show
// as now.
inline QList<SignedInSession> agedSessions() {
    QList<SignedInSession> sessions = PreviewData::sessions();
    for (SignedInSession& session : sessions)
        session.lastActiveAt = PreviewData::now().addSecs(-3 * 3600);
    return sessions;
}

} // namespace corvane::test
