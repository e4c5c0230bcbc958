#pragma once

#include <QObject>
#include <QPointer>

namespace corvane {

// Taken before a call whose answer is written into an account's state, and asked after it: the
// answer may land only while its owner lives and still serves the session the call started in.
// A sign-out (and the next sign-in) moves the owner's session count on, so a late answer of the
// previous account never reaches the next one. One taken while the session is `ending` is never
// current: what starts on the way out lands nowhere either.
class SessionTicket {
public:
    SessionTicket(const QObject* owner, const qint64& sessionCount, bool ending = false)
        : m_owner(owner), m_count(&sessionCount), m_taken(sessionCount), m_ending(ending) {}

    bool isCurrent() const { return m_owner && !m_ending && *m_count == m_taken; }

private:
    QPointer<const QObject> m_owner;
    const qint64* m_count; // read only while the owner lives
    qint64 m_taken;
    bool m_ending;
};

} // namespace corvane
