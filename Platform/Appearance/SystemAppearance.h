#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>

namespace corvane::platform {

// The desktop's light or dark preference, read from the freedesktop settings portal
// ("org.freedesktop.appearance" "color-scheme") and followed while the process runs. Without a bus
// or a portal the desktop counts as light.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.Settings";
    static constexpr const char* kNamespace = "org.freedesktop.appearance";
    static constexpr const char* kKey = "color-scheme";

    explicit SystemAppearance(QDBusConnection connection, QString service = QString::fromLatin1(kService),
                              QObject* parent = nullptr);

    bool prefersDark() const { return m_prefersDark; }

Q_SIGNALS:
    void prefersDarkChanged(bool prefersDark);

private Q_SLOTS:
    void onSettingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value);

private:
    bool readPreference() const;
    void update(bool prefersDark);

    QDBusConnection m_connection;
    QString m_service;
    bool m_prefersDark = false;
};

} // namespace corvane::platform
