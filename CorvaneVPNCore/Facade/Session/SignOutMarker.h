#pragma once

#include <QPointer>
#include <QString>

namespace corvane::platform {
class Defaults;
}

namespace corvane {

// Remembers that the session was ended, so that a refresh token whose deletion failed (a locked
// or unreachable keychain) is never used again, in this run or a later one. It lives outside the
// secret store for exactly that reason: in a settings suite when one is given, else in memory.
// Storing a new session's refresh token clears it.
class SignOutMarker {
public:
    // In memory only.
    SignOutMarker() = default;
    // Kept under `key` in the suite (which must outlive the marker's users), and in memory.
    SignOutMarker(platform::Defaults* defaults, QString key);

    // The key of a server's marker: one per server, like the keychain items it guards.
    static QString key(const QString& serverScopeSuffix);

    bool isSet() const;
    void set();
    void clear();

private:
    bool m_set = false;
    QPointer<platform::Defaults> m_defaults;
    QString m_key;
};

} // namespace corvane
