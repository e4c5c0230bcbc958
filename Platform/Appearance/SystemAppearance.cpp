#include "Appearance/SystemAppearance.h"

#include "Bus/OwnerSignals.h"
#include "Log/Logger.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QTimer>

namespace corvane::platform {

namespace {

// The portal's values: 0 no preference, 1 prefer dark, 2 prefer light.
constexpr uint kPreferDark = 1;

// Long enough for a portal that is started on demand; nothing waits for it meanwhile.
constexpr int kReadTimeoutMs = 1500;

const Logger& log() {
    static const Logger logger(QStringLiteral("com.hollin.corvanevpn"), QStringLiteral("appearance"));
    return logger;
}

// The portal's older Read wraps the value in one more variant than ReadOne does.
QVariant unwrap(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

bool isDark(const QVariant& value) {
    bool ok = false;
    const uint scheme = unwrap(value).toUInt(&ok);
    return ok && scheme == kPreferDark;
}

} // namespace

SystemAppearance::SystemAppearance(QDBusConnection connection, QString service, QObject* parent)
    : QObject(parent), m_connection(std::move(connection)), m_service(std::move(service)) {
    if (!m_connection.isConnected()) {
        m_hasRead = true;
        return;
    }
    // The slot is found by its signature's type names, known only once the type is registered.
    qRegisterMetaType<QDBusVariant>();
    // Subscribed without naming the portal, so that nothing waits for the bus here; its owner is
    // checked on each signal instead.
    m_fromPortal = std::make_unique<OwnerSignals>(m_connection, m_service, this);
    if (!m_connection.connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                              QStringLiteral("SettingChanged"), this,
                              SLOT(onSettingChanged(QString, QString, QDBusVariant, QDBusMessage))))
        log().warning("Couldn't follow the desktop's colour-scheme preference");
    // Asked at once: a running portal answers before the first window has drawn.
    startRead(QStringLiteral("ReadOne"));
}

SystemAppearance::~SystemAppearance() = default;

void SystemAppearance::startRead(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), method);
    call.setArguments({QString::fromLatin1(kNamespace), QString::fromLatin1(kKey)});
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call, kReadTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* ended) {
                ended->deleteLater();
                const QDBusMessage reply = ended->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                    finishRead(isDark(reply.arguments().constFirst()));
                    return;
                }
                // Portals before version 2 only know Read; any other failure means no answer.
                if (method == QLatin1String("ReadOne") &&
                    reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) {
                    startRead(QStringLiteral("Read"));
                    return;
                }
                log().info("No colour-scheme preference from the desktop; using light");
                finishRead(std::nullopt);
            });
}

bool SystemAppearance::waitForPreference(std::chrono::milliseconds limit) {
    if (m_hasRead)
        return true;
    QEventLoop loop;
    connect(this, &SystemAppearance::preferenceRead, &loop, &QEventLoop::quit);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return m_hasRead;
}

void SystemAppearance::finishRead(std::optional<bool> prefersDark) {
    if (prefersDark && !m_changedMeanwhile)
        update(*prefersDark);
    m_hasRead = true;
    Q_EMIT preferenceRead();
}

void SystemAppearance::onSettingChanged(const QString& settingNamespace, const QString& key,
                                        const QDBusVariant& value, const QDBusMessage& message) {
    if (settingNamespace != QLatin1String(kNamespace) || key != QLatin1String(kKey))
        return;
    const bool prefersDark = isDark(value.variant());
    m_fromPortal->deliver(message, [this, prefersDark] {
        m_changedMeanwhile = true;
        update(prefersDark);
    });
}

void SystemAppearance::update(bool prefersDark) {
    if (prefersDark == m_prefersDark)
        return;
    m_prefersDark = prefersDark;
    Q_EMIT prefersDarkChanged(prefersDark);
}

} // namespace corvane::platform
