/*
 * Checks the keychain's add, copyMatching, update and remove against a live Secret Service on the
 * session bus. Each test works on items with random service names and looks at the returned status
 * and bytes. Where the stored form matters, ServiceClient goes round the keychain code and talks
 * D-Bus to the same service over its own plain session, either to read an item or to plant one.
 * The last tests go a level lower, to the shared encrypted session and to the mapping of D-Bus
 * error names to statuses.
 */
#include "Keychain/KeychainItems.h"
#include "Keychain/SecretServiceBus.h"
#include "Keychain/SecretServiceNames.h"
#include "Keychain/SecretSession.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusVariant>
#include <QUuid>

using namespace corvane::platform;
namespace keychain = corvane::platform::keychain;

// The item calls on the test run's real Secret Service.

namespace {

// The random part of the service name keeps tests from meeting each other's items, or those a
// stopped run left in the keyring: a failed ASSERT returns before the remove at the end of a test.
KeychainQuery uniqueItem(std::optional<QString> accessGroup = QStringLiteral("TEAM.group")) {
    return {QStringLiteral("items.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces),
            QStringLiteral("device-id"), std::move(accessGroup)};
}

} // namespace

TEST(KeychainItems, AMissingItemIsNotFoundByEveryCall) {
    const auto items = KeychainItems::system();
    const KeychainQuery item = uniqueItem();
    // Filled beforehand so that the check below can show that a failed lookup leaves the caller's
    // buffer alone.
    QByteArray data("untouched");
    EXPECT_EQ(items->copyMatching(item, &data), KeychainStatus::itemNotFound);
    EXPECT_EQ(data, QByteArray("untouched"));
    EXPECT_EQ(items->update(item, "x"), KeychainStatus::itemNotFound);
    EXPECT_EQ(items->remove(item), KeychainStatus::itemNotFound);
    EXPECT_EQ(items->copyMatching(item, &data), KeychainStatus::itemNotFound) << "update must not add";
}

TEST(KeychainItems, AnItemIsAddedOnceUpdatedAndRemoved) {
    const auto items = KeychainItems::system();
    const KeychainQuery item = uniqueItem();
    // The length is passed because the value starts and ends with a zero byte: 00 ff 10, a space,
    // "key" and 00 make 8 bytes. Built from the bare literal, the array would stop at the first
    // zero and be empty.
    const QByteArray key("\x00\xff\x10 key\x00", 8);
    ASSERT_EQ(items->add(item, key), KeychainStatus::success);
    EXPECT_EQ(items->add(item, "again"), KeychainStatus::duplicateItem);

    QByteArray data;
    ASSERT_EQ(items->copyMatching(item, &data), KeychainStatus::success);
    EXPECT_EQ(data, key) << "values are bytes, kept exactly";

    // An empty value is still a stored item: the lookup after it must succeed with no bytes, and
    // not report itemNotFound.
    ASSERT_EQ(items->update(item, QByteArray()), KeychainStatus::success);
    ASSERT_EQ(items->copyMatching(item, &data), KeychainStatus::success);
    EXPECT_TRUE(data.isEmpty());

    EXPECT_EQ(items->remove(item), KeychainStatus::success);
    EXPECT_EQ(items->copyMatching(item, &data), KeychainStatus::itemNotFound);
}

TEST(KeychainItems, ServiceAccessGroupAndAccountEachTellItemsApart) {
    const auto items = KeychainItems::system();
    const KeychainQuery item = uniqueItem();
    // Each variant differs from the item in one field only, so a lookup that ignored that field
    // would find "grouped" and fail the loop below.
    KeychainQuery noGroup = item;
    noGroup.accessGroup.reset();
    KeychainQuery otherGroup = item;
    otherGroup.accessGroup = QStringLiteral("TEAM.other");
    KeychainQuery otherAccount = item;
    otherAccount.account = QStringLiteral("device-private-key");
    KeychainQuery otherService = item;
    otherService.service += QStringLiteral(".other");

    ASSERT_EQ(items->add(item, "grouped"), KeychainStatus::success);
    for (const KeychainQuery& other : {noGroup, otherGroup, otherAccount, otherService}) {
        QByteArray data;
        EXPECT_EQ(items->copyMatching(other, &data), KeychainStatus::itemNotFound)
            << other.account.toStdString() << " " << other.accessGroup.value_or("none").toStdString();
        // Had this remove matched too widely, the grouped item would be gone and the read of it
        // further down would fail.
        EXPECT_EQ(items->remove(other), KeychainStatus::itemNotFound);
    }
    // A missing access group is a group of its own, not a wildcard.
    ASSERT_EQ(items->add(noGroup, "ungrouped"), KeychainStatus::success);
    QByteArray data;
    // Both items now share service and account. Reading each one back shows that the second add
    // neither replaced the first nor was refused as its duplicate.
    ASSERT_EQ(items->copyMatching(item, &data), KeychainStatus::success);
    EXPECT_EQ(data, QByteArray("grouped"));
    ASSERT_EQ(items->copyMatching(noGroup, &data), KeychainStatus::success);
    EXPECT_EQ(data, QByteArray("ungrouped"));

    EXPECT_EQ(items->remove(item), KeychainStatus::success);
    EXPECT_EQ(items->remove(noGroup), KeychainStatus::success);
}

namespace {

// The Secret Service spoken to directly, in the clear, as another client sees our items.
class ServiceClient {
public:
    ServiceClient() {
        // Qt can marshal the attribute map and the secret struct only once their D-Bus types are
        // registered, so this precedes every call.
        keychain::registerSecretServiceTypes();
        QDBusMessage reply = call(keychain::names::servicePath, keychain::names::serviceInterface,
                                  QStringLiteral("OpenSession"),
                                  {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
        // OpenSession answers with the algorithm's output first and the session's object path
        // second. value(1) gives an invalid variant when the reply is an error, so a refusal shows
        // up as a failed expectation in call() and not as an index out of range.
        m_session = qdbus_cast<QDBusObjectPath>(reply.arguments().value(1));
    }

    // Every request of this client passes through here and blocks until the reply. An error reply
    // fails the test but is still returned, so callers go on with empty arguments.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const {
        QDBusMessage message =
            QDBusMessage::createMethodCall(keychain::names::service, path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(message);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply;
    }

    QList<QDBusObjectPath> search(const keychain::SecretAttributes& attributes) const {
        const QDBusMessage reply = call(keychain::names::servicePath, keychain::names::serviceInterface,
                                        QStringLiteral("SearchItems"), {QVariant::fromValue(attributes)});
        // SearchItems returns unlocked and locked items in two lists. Joining them makes the
        // counts in the tests cover an item whatever its lock state.
        return qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0)) +
               qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(1));
    }

    QVariant property(const QDBusObjectPath& item, const QString& name) const {
        const QDBusMessage reply = call(item.path(), keychain::names::propertiesInterface,
                                        QStringLiteral("Get"), {keychain::names::itemInterface, name});
        // A property's value arrives wrapped in a D-Bus variant, so the wrapper is cast first and
        // then opened for what it holds.
        return qdbus_cast<QDBusVariant>(reply.arguments().value(0)).variant();
    }

    // The service encodes a secret for the session named in the request. Naming the plain one
    // brings the stored bytes back readable, with no key needed.
    keychain::SecretStruct secret(const QDBusObjectPath& item) const {
        const QDBusMessage reply = call(item.path(), keychain::names::itemInterface,
                                        QStringLiteral("GetSecret"), {QVariant::fromValue(m_session)});
        return qdbus_cast<keychain::SecretStruct>(reply.arguments().value(0));
    }

    // An item made as the program's earlier keychain layer made them.
    void createAsBefore(const keychain::SecretAttributes& attributes, const QString& label,
                        const QByteArray& value) const {
        // Items are created on a collection, not on the service itself, so the path behind the
        // "default" alias is looked up first and CreateItem is called on it.
        const QDBusMessage alias = call(keychain::names::servicePath, keychain::names::serviceInterface,
                                        QStringLiteral("ReadAlias"), {QStringLiteral("default")});
        const QVariantMap properties{{keychain::names::itemLabel, label},
                                     {keychain::names::itemAttributes, QVariant::fromValue(attributes)}};
        // The second field, the transfer parameters, stays empty because a plain session has no IV
        // to pass on. The final false given to CreateItem asks the service not to replace an item
        // with equal attributes.
        const keychain::SecretStruct secret{m_session, {}, value, QStringLiteral("application/octet-stream")};
        call(qdbus_cast<QDBusObjectPath>(alias.arguments().value(0)).path(),
             keychain::names::collectionInterface, QStringLiteral("CreateItem"),
             {properties, QVariant::fromValue(secret), false});
    }

private:
    // Path of the plain session opened in the constructor. Secrets are read and created under it.
    QDBusObjectPath m_session;
};

// A missing access group is still written, as an empty attribute. A Secret Service search returns
// items that carry all the attributes asked for, so leaving it out would make a search for the
// ungrouped item match the grouped ones as well.
keychain::SecretAttributes storedAttributes(const KeychainQuery& item) {
    return {{QStringLiteral("service"), item.service},
            {QStringLiteral("accessGroup"), item.accessGroup.value_or(QString())},
            {QStringLiteral("account"), item.account},
            {QStringLiteral("xdg:schema"), QStringLiteral("corvane.keychain.GenericPassword")}};
}

} // namespace

TEST(KeychainItems, AnItemIsStoredWithTheAttributesAndLabelOfBefore) {
    const auto items = KeychainItems::system();
    const ServiceClient client;
    for (const std::optional<QString>& group :
         {std::optional<QString>(QStringLiteral("TEAM.group")), std::optional<QString>()}) {
        const KeychainQuery item = uniqueItem(group);
        ASSERT_EQ(items->add(item, "stored"), KeychainStatus::success);
        const QList<QDBusObjectPath> found = client.search(storedAttributes(item));
        ASSERT_EQ(found.size(), 1);
        // The search only proves that these attributes are present. Comparing the whole map also
        // rules out extra ones.
        EXPECT_EQ(qdbus_cast<keychain::SecretAttributes>(
                      client.property(found.first(), QStringLiteral("Attributes"))),
                  storedAttributes(item));
        EXPECT_EQ(client.property(found.first(), QStringLiteral("Label")).toString(), item.account);
        // The keyring hands every value back as text/plain: what it keeps of a value is its bytes.
        EXPECT_EQ(client.secret(found.first()).value, QByteArray("stored"));
        EXPECT_EQ(items->remove(item), KeychainStatus::success);
    }
}

TEST(KeychainItems, AnItemStoredBeforeIsFoundReadReplacedAndDeleted) {
    const auto items = KeychainItems::system();
    const ServiceClient client;
    const KeychainQuery item = uniqueItem();
    // Ten bytes with a leading zero, so the length has to be given here too.
    const QByteArray key("\x00\x01 earlier", 10);
    // Planted without KeychainItems, so the calls below have to recognise the item by its
    // attributes alone.
    client.createAsBefore(storedAttributes(item), item.account, key);

    QByteArray data;
    ASSERT_EQ(items->copyMatching(item, &data), KeychainStatus::success);
    EXPECT_EQ(data, key);
    EXPECT_EQ(items->add(item, "again"), KeychainStatus::duplicateItem);

    ASSERT_EQ(items->update(item, "replaced"), KeychainStatus::success);
    const QList<QDBusObjectPath> found = client.search(storedAttributes(item));
    ASSERT_EQ(found.size(), 1) << "replaced in place, not added beside";
    EXPECT_EQ(client.secret(found.first()).value, QByteArray("replaced"));

    EXPECT_EQ(items->remove(item), KeychainStatus::success);
    // Asked of the service directly, so the deletion doesn't rest on the keychain's own lookup.
    EXPECT_TRUE(client.search(storedAttributes(item)).isEmpty());
}

TEST(KeychainItems, SecretsCrossTheBusSealedInOneSessionThatOutlivesTheService) {
    const auto items = KeychainItems::system();
    const KeychainQuery item = uniqueItem();
    ASSERT_EQ(items->add(item, "value"), KeychainStatus::success);
    const keychain::SecretServiceBus bus;
    // Starts as a failure, so that success below can only have been written by shared().
    qint32 status = KeychainStatus::serviceFailure;
    const std::shared_ptr<const keychain::SecretSession> session =
        keychain::SecretSession::shared(bus, &status);
    ASSERT_TRUE(session);
    EXPECT_EQ(status, KeychainStatus::success);
    EXPECT_TRUE(session->isEncrypted());
    const std::optional<keychain::SecretStruct> sealed = session->seal("value", QStringLiteral("text/plain"));
    ASSERT_TRUE(sealed);
    // "value" must not be readable in what would cross the bus, while unsealing with the same
    // session restores it.
    EXPECT_FALSE(sealed->value.contains("value"));
    EXPECT_EQ(session->unseal(*sealed), QByteArray("value"));
    EXPECT_EQ(keychain::SecretSession::shared(bus, &status), session) << "one session serves every call";

    // As a service that started again knows no session of ours.
    bus.call(session->path().path(), keychain::names::sessionInterface, QStringLiteral("Close"), {}, &status);
    ASSERT_EQ(status, KeychainStatus::success);
    QByteArray data;
    // The process still holds the session that the service has just closed. The lookup must
    // recover by itself and deliver the value, without showing the lost session to its caller.
    EXPECT_EQ(items->copyMatching(item, &data), KeychainStatus::success);
    EXPECT_EQ(data, QByteArray("value"));
    // A different pointer shows that a new session was opened. The old one is still held here, so
    // its address can't have been reused and the comparison is sound.
    EXPECT_NE(keychain::SecretSession::shared(bus, &status), session);
    EXPECT_EQ(items->remove(item), KeychainStatus::success);
}

TEST(KeychainItems, FailuresOfTheBusAndTheServiceHaveTheirStatus) {
    // Three service errors have a status of their own, the names that mean no reachable service
    // share notAvailable, and the last four show that other failures end as serviceFailure, even a
    // lost session.
    const struct {
        const char* error;
        qint32 status;
    } cases[] = {
        {"org.freedesktop.Secret.Error.IsLocked", KeychainStatus::interactionNotAllowed},
        {"org.freedesktop.Secret.Error.NoSuchObject", KeychainStatus::itemNotFound},
        {"org.freedesktop.Secret.Error.AlreadyExists", KeychainStatus::duplicateItem},
        {"org.freedesktop.DBus.Error.ServiceUnknown", KeychainStatus::notAvailable},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", KeychainStatus::notAvailable},
        {"org.freedesktop.DBus.Error.NoServer", KeychainStatus::notAvailable},
        {"org.freedesktop.DBus.Error.Disconnected", KeychainStatus::notAvailable},
        {"org.freedesktop.DBus.Error.Spawn.ChildExited", KeychainStatus::notAvailable},
        {"org.freedesktop.DBus.Error.Spawn.ServiceNotFound", KeychainStatus::notAvailable},
        {"org.freedesktop.Secret.Error.NoSession", KeychainStatus::serviceFailure},
        {"org.freedesktop.DBus.Error.NoReply", KeychainStatus::serviceFailure},
        {"org.freedesktop.DBus.Error.UnknownMethod", KeychainStatus::serviceFailure},
        {"org.freedesktop.DBus.Error.AccessDenied", KeychainStatus::serviceFailure},
    };
    for (const auto& c : cases) {
        // The error is built from a local message, so these cases need no bus and don't depend on
        // provoking the service.
        const QDBusError error(
            QDBusMessage::createError(QString::fromLatin1(c.error), QStringLiteral("text")));
        EXPECT_EQ(keychain::statusOfError(error), c.status) << c.error;
    }
}
