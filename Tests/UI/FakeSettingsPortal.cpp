/*
 * Serves a settings portal on the session bus from a thread of its own, answering reads from one
 * stored value. start() registers the service object, moves it to the thread and claims the bus
 * name last, so whoever finds the name finds the object behind it. change() runs on that thread
 * too, and the thread's finished signal deletes the service.
 */
#include "FakeSettingsPortal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>

namespace corvane::test {

namespace {

constexpr const char* kPath = "/org/freedesktop/portal/desktop";

bool isColorScheme(const QString& settingNamespace, const QString& key) {
    return settingNamespace == QStringLiteral("org.freedesktop.appearance") &&
           key == QStringLiteral("color-scheme");
}

} // namespace

// Sends the error reply itself when it returns false. The caller must then return at once, and the
// empty value it returns is not sent.
bool SettingsPortalService::isKnown(const QString& settingNamespace, const QString& key) {
    if (isColorScheme(settingNamespace, key))
        return true;
    sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                   QStringLiteral("Requested setting not found"));
    return false;
}

QDBusVariant SettingsPortalService::ReadOne(const QString& settingNamespace, const QString& key) {
    // The slot is exported either way, so an old portal is imitated by replying with the bus's own
    // unknown-method error.
    if (!m_knowsReadOne) {
        sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method 'ReadOne'"));
        return {};
    }
    if (!isKnown(settingNamespace, key))
        return {};
    return QDBusVariant(m_colorScheme.load());
}

QDBusVariant SettingsPortalService::Read(const QString& settingNamespace, const QString& key) {
    if (!isKnown(settingNamespace, key))
        return {};
    // One wrapping more than ReadOne: a stored 1 leaves as a variant holding a variant holding 1,
    // so a reader has to unwrap twice.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(m_colorScheme.load())));
}

FakeSettingsPortal::FakeSettingsPortal(int number)
    // Test processes run side by side on one bus.
    : m_service(QStringLiteral("com.hollin.corvanevpn.test.Portal%1_%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(number)),
      m_connection(QStringLiteral("fake-settings-portal-%1").arg(number)) {}

std::unique_ptr<FakeSettingsPortal> FakeSettingsPortal::start(uint colorScheme, bool knowsReadOne) {
    // Numbers start at 1 and are not reused within a process: in process 4321 the first two names
    // end in Portal4321_1 and Portal4321_2.
    static std::atomic<int> counter{0};
    std::unique_ptr<FakeSettingsPortal> fake(new FakeSettingsPortal(++counter));
    fake->m_portal = new SettingsPortalService(colorScheme, knowsReadOne);
    QObject::connect(&fake->m_thread, &QThread::finished, fake->m_portal, &QObject::deleteLater);

    const bool registered = fake->m_connection.registerObject(QString::fromLatin1(kPath), fake->m_portal,
                                                              QDBusConnection::ExportAllSlots |
                                                                  QDBusConnection::ExportAllSignals);
    // Moved once registered, so that the bus's helpers made for it move along.
    fake->m_portal->moveToThread(&fake->m_thread);
    fake->m_thread.start();
    // On failure the fake is destroyed here, and its destructor ends the thread that is already
    // running.
    if (!registered || !fake->m_connection.registerService(fake->m_service))
        return nullptr;
    return fake;
}

FakeSettingsPortal::~FakeSettingsPortal() {
    m_connection.close();
    m_thread.quit();
    // Qt aborts the process when a QThread is destroyed while still running, so the members may go
    // only after this.
    m_thread.wait();
}

void FakeSettingsPortal::change(const QString& settingNamespace, const QString& key, uint value) {
    // The bus relays a signal only when it is emitted on the object's own thread.
    QMetaObject::invokeMethod(
        m_portal,
        [portal = m_portal, settingNamespace, key, value] {
            // Stored before the signal goes out, so a client that reads again on hearing it gets
            // the new value. Other settings are announced without being stored.
            if (isColorScheme(settingNamespace, key))
                portal->store(value);
            Q_EMIT portal->SettingChanged(settingNamespace, key, QDBusVariant(value));
        },
        Qt::BlockingQueuedConnection);
}

} // namespace corvane::test
