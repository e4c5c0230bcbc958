#pragma once

#include "Shell/AppVersions.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane::platform {
class Bundle;
}
namespace corvane::platform::http {
class Transport;
}

namespace corvane {

class Clock;

enum class AppUpdateNeed { none, required };

// Asks the service which build it still accepts and publishes whether this one must be updated.
// Every failure is silent and keeps the previous verdict. Lives on the main thread.
class AppUpdateCheck : public QObject {
    Q_OBJECT
    Q_PROPERTY(corvane::AppUpdateNeed need READ need NOTIFY needChanged)

public:
    static constexpr qint64 throttleSeconds = 3600;
    // The version request may take this long: an old build must still learn that it is too old
    // on a slow network.
    static constexpr std::chrono::seconds requestTimeout{60};

    // Without a URL session the check uses the facade's default one, with its own time-out.
    AppUpdateCheck(QUrl baseURL, std::shared_ptr<platform::http::Transport> urlSession = {},
                   const platform::Bundle* bundle = nullptr, Clock* clock = nullptr,
                   QObject* parent = nullptr);

    AppUpdateNeed need() const { return m_need; }
    const QUrl& baseURL() const { return m_baseURL; }
    std::optional<qint64> currentBuild() const { return m_currentBuild; }
    std::optional<QDateTime> lastCheck() const { return m_lastCheck; }
    bool checking() const { return m_checking; }
    const std::shared_ptr<platform::http::Transport>& urlSession() const { return m_urlSession; }

    // Never fails. Holds back within an hour of the last check unless forced or required.
    QCoro::Task<> check(bool force);
    // The service's versions, absent after any failure.
    QCoro::Task<std::optional<AppVersions>> fetchVersions();

    // A build text that is a whole decimal number (an optional sign, digits only).
    static std::optional<qint64> buildNumber(const QString& text);

Q_SIGNALS:
    void needChanged();

private:
    static QCoro::Task<std::optional<AppVersions>> fetch(std::shared_ptr<platform::http::Transport> session,
                                                         QUrl baseURL);
    void setNeed(AppUpdateNeed need);

    AppUpdateNeed m_need = AppUpdateNeed::none;
    QUrl m_baseURL;
    std::optional<qint64> m_currentBuild;
    std::optional<QDateTime> m_lastCheck;
    bool m_checking = false;
    std::shared_ptr<platform::http::Transport> m_urlSession;
    Clock& m_clock;
};

} // namespace corvane
