#pragma once

#include <QObject>
#include <QPointer>

namespace corvane {

// Taken before a call whose answer is written into an account's state, and asked after it: the
// answer may land only while its owner lives and still serves the session the call started in.
// A sign-out (and the next sign-in) moves the owner's session count on, so a late answer of the
// previous account never reaches the next one.
class SessionTicket {
public:
    SessionTicket(const QObject* owner, const qint64& sessionCount)
        : m_owner(owner), m_count(&sessionCount), m_taken(sessionCount) {}

    bool isCurrent() const { return m_owner && *m_count == m_taken; }

private:
    QPointer<const QObject> m_owner;
    const qint64* m_count; // read only while the owner lives
    qint64 m_taken;
};

} // namespace corvane
