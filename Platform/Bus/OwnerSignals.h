#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace corvane::platform {

// Lets through the signals that the current owner of a well-known bus name sends, for a
// subscription made without naming a sender. Naming the service in QDBusConnection::connect makes
// Qt ask the bus for the name's owner and wait for the answer; here the owner is asked without
// waiting and followed through the bus's owner changes. A signal that comes before the first answer
// waits for it, so none is lost meanwhile.
//
// Lives inside `context` (its watchers are the context's children) and is used on its thread.
class OwnerSignals {
public:
    OwnerSignals(QDBusConnection connection, const QString& name, QObject* context) {
        // Changes are followed before the owner is asked, so that none falls between the two.
        auto* watcher =
            new QDBusServiceWatcher(name, connection, QDBusServiceWatcher::WatchForOwnerChange, context);
        QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, context,
                         [this](const QString&, const QString&, const QString& owner) { known(owner); });
        const QDBusMessage question = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
        auto* asked =
            new QDBusPendingCallWatcher(connection.asyncCall(QDBusMessage(question) << name), context);
        QObject::connect(asked, &QDBusPendingCallWatcher::finished, context,
                         [this](QDBusPendingCallWatcher* call) {
                             call->deleteLater();
                             const QDBusPendingReply<QString> reply = *call;
                             // The bus answers in order: this is newer than any change that came before it.
                             known(reply.isError() ? QString() : reply.value());
                         });
    }
    OwnerSignals(const OwnerSignals&) = delete;
    OwnerSignals& operator=(const OwnerSignals&) = delete;

    // Runs `deliver` for a signal from the name's owner, now or once the owner is known.
    void deliver(const QDBusMessage& signal, std::function<void()> deliver) {
        if (!m_owner) {
            m_waiting.append({signal.service(), std::move(deliver)});
            return;
        }
        if (isOwner(signal.service()))
            deliver();
    }

private:
    bool isOwner(const QString& sender) const { return !m_owner->isEmpty() && sender == *m_owner; }

    void known(const QString& owner) {
        m_owner = owner;
        for (auto& [sender, deliver] : std::exchange(m_waiting, {}))
            if (isOwner(sender))
                deliver();
    }

    std::optional<QString> m_owner; // empty: nobody owns the name
    QList<std::pair<QString, std::function<void()>>> m_waiting;
};

} // namespace corvane::platform
