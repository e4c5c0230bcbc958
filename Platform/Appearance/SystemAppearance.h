#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane::platform {

class OwnerSignals;

// The desktop's light or dark preference, read from the freedesktop settings portal
// ("org.freedesktop.appearance" "color-scheme") and followed while the process runs. Without a bus
// or a portal the desktop counts as light.
//
// The first read is asynchronous, so that no start waits on the bus: until its answer the desktop
// counts as light, and a dark answer announces itself like any later change. A start that is
// about to show its first window waits a moment for that answer (waitForPreference).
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
    ~SystemAppearance() override;

    bool prefersDark() const { return m_prefersDark; }
    // Whether the first read has ended, with an answer or without one.
    bool hasReadPreference() const { return m_hasRead; }
    // Waits at most `limit` for the first read to end, so that a first window can be drawn in the
    // desktop's appearance; only timers and bus answers run meanwhile, no input. True once read.
    bool waitForPreference(std::chrono::milliseconds limit);

Q_SIGNALS:
    void prefersDarkChanged(bool prefersDark);
    // The first read has ended; emitted once.
    void preferenceRead();

private Q_SLOTS:
    void onSettingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value,
                          const QDBusMessage& message);

private:
    // Asks the portal with `method`; on older portals ReadOne falls back to Read.
    void startRead(const QString& method);
    void finishRead(std::optional<bool> prefersDark);
    void update(bool prefersDark);

    QDBusConnection m_connection;
    QString m_service;
    std::unique_ptr<OwnerSignals> m_fromPortal;
    bool m_prefersDark = false;
    bool m_hasRead = false;
    // A change signalled before the first read's answer is newer than that answer.
    bool m_changedMeanwhile = false;
};

} // namespace corvane::platform
