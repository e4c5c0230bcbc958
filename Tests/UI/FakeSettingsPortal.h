#pragma once

#include "ServiceConnection.h"

#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

namespace corvane::test {

// The portal's side on the bus: answers on the fake's own thread.
class SettingsPortalService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    SettingsPortalService(uint colorScheme, bool knowsReadOne)
        : m_colorScheme(colorScheme), m_knowsReadOne(knowsReadOne) {}

    void store(uint colorScheme) { m_colorScheme = colorScheme; }

public Q_SLOTS:
    QDBusVariant ReadOne(const QString& settingNamespace, const QString& key);
    QDBusVariant Read(const QString& settingNamespace, const QString& key);

Q_SIGNALS:
    void SettingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value);

private:
    bool isKnown(const QString& settingNamespace, const QString& key);

    std::atomic<uint> m_colorScheme;
    const bool m_knowsReadOne;
};

// A desktop settings portal on the session bus under a name of its own. It answers on a thread of
// its own, so that the code under test may call it blockingly from the test's thread.
class FakeSettingsPortal {
public:
    // The portal's color-scheme values.
    static constexpr uint kNoPreference = 0;
    static constexpr uint kPreferDark = 1;
    static constexpr uint kPreferLight = 2;

    // Serves `colorScheme`; an old portal knows only Read. Null when the bus refuses it.
    static std::unique_ptr<FakeSettingsPortal> start(uint colorScheme, bool knowsReadOne = true);
    ~FakeSettingsPortal();

    QString service() const { return m_service; }
    // Stores the value (for the colour scheme) and announces it as the portal does.
    void change(const QString& settingNamespace, const QString& key, uint value);

private:
    explicit FakeSettingsPortal(int number);

    QString m_service;
    ServiceConnection m_connection;
    QThread m_thread;
    SettingsPortalService* m_portal = nullptr;
};

} // namespace corvane::test
