#pragma once

#include "Keychain/SecretServiceBus.h"

#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>

namespace corvane::test {

// A Secret Service on the session bus that answers as a keyring the tests can't make answer so: one
// that refuses the encrypted transfer, or asks the user before every change. Values cross in the
// clear. It answers on the thread that made it, so the keychain's blocking calls go from another.
class FakeSecretService final : public QDBusVirtualObject {
public:
    struct Answers {
        // The error the encrypted transfer is refused with: the fake seals nothing.
        QString refusingEncrypted = QStringLiteral("org.freedesktop.DBus.Error.NotSupported");
        // Creating and deleting want a prompt.
        bool promptsOnChange = false;
    };

    explicit FakeSecretService(Answers answers);
    ~FakeSecretService() override;

    // The calls it answered, "OpenSession <algorithm>" for a session.
    QStringList calls() const;
    void addItem(const platform::keychain::SecretAttributes& attributes, const QByteArray& value);
    qsizetype itemCount() const;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    struct Item {
        QString path;
        platform::keychain::SecretAttributes attributes;
        QByteArray value;
    };

    QVariantList answer(const QDBusMessage& message);

    const Answers m_answers;
    mutable QMutex m_mutex;
    QStringList m_calls;
    QList<Item> m_items;
    int m_made = 0;
    QString m_session;
};

} // namespace corvane::test
