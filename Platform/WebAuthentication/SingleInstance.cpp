#include "WebAuthentication/SingleInstance.h"

#include "WebAuthentication/SchemeCallbacks.h"
#include "WebAuthentication/Successor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace corvane::platform {

namespace {

constexpr const char* interfaceName = "com.hollin.corvanevpn.Links";
// Longer addresses are no callback or link of ours.
constexpr qsizetype longestAddress = 8192;

bool isSchemeAddress(const QString& text) {
    if (text.size() > longestAddress)
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String(SchemeCallbacks::scheme);
}

// The object on the bus; the session bus only lets this person's own processes call it.
class LinksAdaptor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.hollin.corvanevpn.Links")
public:
    explicit LinksAdaptor(SingleInstance* owner) : QObject(owner), m_owner(owner) {}

public Q_SLOTS:
    Q_SCRIPTABLE bool Open(const QString& address) {
        if (!isSchemeAddress(address))
            return false;
        Q_EMIT m_owner->opened(address);
        return true;
    }

private:
    SingleInstance* m_owner;
};

} // namespace

SingleInstance::SingleInstance(QString serviceName, QObject* parent)
    : QObject(parent), m_serviceName(std::move(serviceName)) {}

SingleInstance::~SingleInstance() {
    // A claim still under way may own the name by now.
    if (m_asked.valid())
        answer();
    release();
}

void SingleInstance::release() {
    if (!std::exchange(m_owned, false))
        return;
    Successor::releaseForSuccessor() = {};
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QLatin1String(objectPath));
    bus.unregisterService(m_serviceName);
}

bool SingleInstance::claim(std::optional<qint64> predecessor, std::chrono::milliseconds look) {
    ask(predecessor, look);
    return answer();
}

void SingleInstance::ask(std::optional<qint64> predecessor, std::chrono::milliseconds look) {
    if (m_asked.valid() || m_owned)
        return;
    if (predecessor) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected())
            waitForRelease(*predecessor, look);
    }
    if (!m_adaptor)
        m_adaptor = new LinksAdaptor(this);
    // The bus's answers are waited for on this thread; the object is there before the name, so an
    // address handed over at once finds it.
    m_asked = std::async(std::launch::async, [name = m_serviceName, adaptor = m_adaptor] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return true;
        const bool exported =
            bus.registerObject(QLatin1String(objectPath), adaptor, QDBusConnection::ExportScriptableSlots);
        if (bus.registerService(name))
            return true;
        if (exported)
            bus.unregisterObject(QLatin1String(objectPath));
        return false;
    });
}

bool SingleInstance::answer() {
    if (m_owned)
        return true;
    if (!m_asked.valid())
        return false;
    if (!m_asked.get())
        return false;
    if (!QDBusConnection::sessionBus().isConnected())
        return true;
    m_owned = true;
    Successor::releaseForSuccessor() = [self = QPointer<SingleInstance>(this)] {
        if (self)
            self->release();
    };
    return true;
}

void SingleInstance::waitForRelease(qint64 predecessor, std::chrono::milliseconds look) const {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* names = bus.interface();
    if (!names)
        return;
    const auto heldByPredecessor = [&] {
        const QDBusReply<uint> owner = names->servicePid(m_serviceName);
        return owner.isValid() && qint64(owner.value()) == predecessor;
    };
    QEventLoop loop;
    QDBusServiceWatcher watcher(m_serviceName, bus, QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceOwnerChanged, &loop, &QEventLoop::quit);
    // A predecessor holds the name until its process ends at the latest (the bus lets go of a
    // closed connection's names), so the successor waits for as long as it does; each wait ends
    // after a look's time, and the watcher listens before the first look, so no release is missed.
    QTimer nextLook;
    QObject::connect(&nextLook, &QTimer::timeout, &loop, &QEventLoop::quit);
    nextLook.start(look);
    while (heldByPredecessor())
        loop.exec();
}

bool SingleInstance::handOff(const QString& serviceName, const QString& address,
                             std::chrono::milliseconds timeout) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, QLatin1String(objectPath),
                                                       QLatin1String(interfaceName), QStringLiteral("Open"));
    call << address;
    const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(timeout.count()));
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toBool();
}

QStringList SingleInstance::schemeAddresses(const QStringList& arguments) {
    QStringList found;
    for (const QString& argument : arguments)
        if (isSchemeAddress(argument))
            found.append(argument);
    return found;
}

} // namespace corvane::platform

#include "SingleInstance.moc"
