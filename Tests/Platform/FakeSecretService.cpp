/*
 * Answers Secret Service calls over D-Bus from a list of items in memory. handleMessage() is the
 * way in for calls: it takes the mutex, turns away a GetSecrets with an outdated session, lets
 * answer() record the call and build the reply, and then sends either that reply or a refusal. The
 * mutex guards the items, the record and the current session, because tests may read them from
 * another thread. It is not recursive, so answer() must not lock it again.
 */
#include "FakeSecretService.h"

#include "Keychain/SecretServiceNames.h"

#include <QDBusArgument>
#include <QDBusVariant>

namespace corvane::test {

using platform::keychain::SecretAttributes;
using platform::keychain::SecretStruct;
namespace names = platform::keychain::names;

namespace {

// The only collection there is; items are numbered below it, as in ".../login/1".
const QString kCollection = QStringLiteral("/org/freedesktop/secrets/collection/login");
// Sessions are numbered across services, so that one started again knows none of the last one's.
int sessionsOpened = 0;
const QString kPrompt = QStringLiteral("/org/freedesktop/secrets/prompt/1");

} // namespace

FakeSecretService::FakeSecretService(Answers answers) : m_answers(std::move(answers)) {
    // The types must be known to QtDBus before a message carrying them can be read or built.
    platform::keychain::registerSecretServiceTypes();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is in place before the name is claimed, so a client that sees the name finds it
    // answering. SubPath also brings calls on item, session and collection paths here.
    bus.registerVirtualObject(names::servicePath, this, QDBusConnection::SubPath);
    bus.registerService(names::service);
}

FakeSecretService::~FakeSecretService() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes first, so that clients stop finding the service before its objects disappear.
    bus.unregisterService(names::service);
    bus.unregisterObject(names::servicePath, QDBusConnection::UnregisterTree);
}

QStringList FakeSecretService::calls() const {
    const QMutexLocker lock(&m_mutex);
    return m_calls;
}

void FakeSecretService::addItem(const SecretAttributes& attributes, const QByteArray& value) {
    const QMutexLocker lock(&m_mutex);
    // The counter is shared with CreateItem and never goes down, so the path of a deleted item is
    // not given to a new one.
    m_items.append({kCollection + QStringLiteral("/%1").arg(++m_made), attributes, value});
}

qsizetype FakeSecretService::itemCount() const {
    const QMutexLocker lock(&m_mutex);
    return m_items.size();
}

QString FakeSecretService::introspect(const QString&) const {
    return {};
}

bool FakeSecretService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    const QMutexLocker lock(&m_mutex);
    // Only the latest session counts, and before the first OpenSession no path matches. A call
    // refused here never reaches answer(), so it is missing from calls().
    if (message.member() == QLatin1String("GetSecrets") &&
        qdbus_cast<QDBusObjectPath>(message.arguments().value(1)).path() != m_session)
        return connection.send(
            message.createErrorReply(names::errorNoSession, QStringLiteral("no such session")));
    QVariantList arguments = answer(message);
    // The refusal comes after answer(), so the attempt is recorded and uses up a session number.
    // If an encrypted attempt takes session 1, the plain one that follows gets session 2.
    if (message.member() == QLatin1String("OpenSession") &&
        message.arguments().value(0).toString() == names::encryptedAlgorithm)
        return connection.send(
            message.createErrorReply(m_answers.refusingEncrypted, QStringLiteral("refused")));
    return connection.send(message.createReply(arguments));
}

QVariantList FakeSecretService::answer(const QDBusMessage& message) {
    const QString member = message.member();
    const QList<QVariant> in = message.arguments();
    if (member == QLatin1String("OpenSession")) {
        m_calls.append(member + QLatin1Char(' ') + in.value(0).toString());
        m_session = QStringLiteral("/org/freedesktop/secrets/session/%1").arg(++sessionsOpened);
        return {QVariant::fromValue(QDBusVariant(QString())),
                QVariant::fromValue(QDBusObjectPath(m_session))};
    }
    m_calls.append(member);
    if (member == QLatin1String("SearchItems")) {
        const auto wanted = qdbus_cast<SecretAttributes>(in.value(0));
        QList<QDBusObjectPath> found;
        for (const Item& item : std::as_const(m_items)) {
            bool matches = true;
            // Each wanted attribute must match; extra ones on the item are ignored, and an empty
            // search finds every item.
            for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
                matches = matches && item.attributes.value(it.key()) == it.value();
            if (matches)
                found.append(QDBusObjectPath(item.path));
        }
        // The second list is for locked items, and here nothing is ever locked.
        return {QVariant::fromValue(found), QVariant::fromValue(QList<QDBusObjectPath>())};
    }
    if (member == QLatin1String("GetSecrets")) {
        const auto wanted = qdbus_cast<QList<QDBusObjectPath>>(in.value(0));
        QMap<QDBusObjectPath, SecretStruct> secrets;
        // A path without an item is left out of the map and causes no error.
        for (const Item& item : std::as_const(m_items))
            if (wanted.contains(QDBusObjectPath(item.path)))
                secrets.insert(QDBusObjectPath(item.path),
                               {QDBusObjectPath(m_session), {}, item.value, QStringLiteral("text/plain")});
        return {QVariant::fromValue(secrets)};
    }
    if (member == QLatin1String("ReadAlias"))
        return {QVariant::fromValue(QDBusObjectPath(kCollection))};
    if (member == QLatin1String("Get"))
        return {QVariant::fromValue(QDBusVariant(false))};
    if (member == QLatin1String("CreateItem")) {
        // With a prompt wanted, nothing is stored: the caller gets a prompt path and no item.
        if (m_answers.promptsOnChange)
            return {QVariant::fromValue(QDBusObjectPath(names::noObject)),
                    QVariant::fromValue(QDBusObjectPath(kPrompt))};
        const auto properties = qdbus_cast<QVariantMap>(in.value(0));
        const auto secret = qdbus_cast<SecretStruct>(in.value(1));
        // Always appends, even when an item with the same attributes exists.
        m_items.append({kCollection + QStringLiteral("/%1").arg(++m_made),
                        qdbus_cast<SecretAttributes>(properties.value(names::itemAttributes)), secret.value});
        return {QVariant::fromValue(QDBusObjectPath(m_items.last().path)),
                QVariant::fromValue(QDBusObjectPath(names::noObject))};
    }
    if (member == QLatin1String("SetSecret")) {
        // The item is named by the path the call was sent to. An unknown path changes nothing and
        // gets the same empty reply.
        for (Item& item : m_items)
            if (item.path == message.path())
                item.value = qdbus_cast<SecretStruct>(in.value(0)).value;
        return {};
    }
    if (member == QLatin1String("Delete")) {
        if (m_answers.promptsOnChange)
            return {QVariant::fromValue(QDBusObjectPath(kPrompt))};
        m_items.removeIf([&](const Item& item) { return item.path == message.path(); });
        return {QVariant::fromValue(QDBusObjectPath(names::noObject))};
    }
    // Any other method gets an empty success, not an error.
    return {};
}

} // namespace corvane::test
