/*
 * Implements the item calls on the Secret Service: each opens the bus, searches by attributes and
 * acts on the object paths found. Calls that carry a value run through withSession, which supplies
 * the session that seals or unseals it and repeats the call when that session has gone stale;
 * removing carries no value and needs none. Where a locked item or collection or a prompt stands
 * in the way, the result is interactionNotAllowed instead of a question to the user.
 */
#include "Keychain/SecretServiceKeychainItems.h"

#include "Keychain/SecretServiceBus.h"
#include "Keychain/SecretServiceNames.h"
#include "Keychain/SecretSession.h"

#include <QDBusArgument>
#include <QDBusVariant>

namespace corvane::platform {

using keychain::isStaleSession;
using keychain::SecretAttributes;
using keychain::SecretServiceBus;
using keychain::SecretSession;
using keychain::SecretStruct;
namespace names = keychain::names;

namespace {

// Stored with every item, as the schema's name, so that our items never match another program's.
const QString kSchemaName = QStringLiteral("corvane.keychain.GenericPassword");
// Values are bytes, not text.
const QString kContentType = QStringLiteral("application/octet-stream");

// Searching and adding both use this map, so an item is found by exactly what it was stored with.
// An absent access group is written as an empty attribute, not left out: the service matches on
// the attributes it is given, so a query lacking one would also find items of other groups.
SecretAttributes attributesOf(const KeychainQuery& query) {
    return {{QStringLiteral("service"), query.service},
            {QStringLiteral("accessGroup"), query.accessGroup.value_or(QString())},
            {QStringLiteral("account"), query.account},
            {QStringLiteral("xdg:schema"), kSchemaName}};
}

// The matching items in every collection, unlocked and locked, or the status of a failed search.
struct Search {
    QList<QDBusObjectPath> unlocked;
    QList<QDBusObjectPath> locked;
    qint32 status = KeychainStatus::success;

    // After success at least one of the lists has an entry, and that may be the locked one alone;
    // after a failure both are empty.
    Search(const SecretServiceBus& bus, const KeychainQuery& query) {
        const QDBusMessage reply =
            bus.call(names::servicePath, names::serviceInterface, QStringLiteral("SearchItems"),
                     {QVariant::fromValue(attributesOf(query))}, &status);
        if (status != KeychainStatus::success)
            return;
        const QList<QVariant> arguments = reply.arguments();
        // The reply must hold both lists before they are read by position.
        if (arguments.size() != 2) {
            status = KeychainStatus::serviceFailure;
            return;
        }
        unlocked = qdbus_cast<QList<QDBusObjectPath>>(arguments.at(0));
        locked = qdbus_cast<QList<QDBusObjectPath>>(arguments.at(1));
        if (unlocked.isEmpty() && locked.isEmpty())
            status = KeychainStatus::itemNotFound;
    }
};

// A call that answers with a prompt needs the user; it is dismissed, never shown.
qint32 statusOfPrompt(const SecretServiceBus& bus, const QDBusObjectPath& prompt) {
    // The service answers with this path when no prompt was needed, so the call has already taken
    // effect.
    if (prompt.path() == names::noObject)
        return KeychainStatus::success;
    // A reply without the argument casts to an empty path, which says nothing about the outcome.
    if (prompt.path().isEmpty())
        return KeychainStatus::serviceFailure;
    // The result of the dismissal is ignored: whether or not it arrives, the requested change
    // still needed the user.
    qint32 dismissed = KeychainStatus::success;
    bus.call(prompt.path(), names::promptInterface, QStringLiteral("Dismiss"), {}, &dismissed);
    return KeychainStatus::interactionNotAllowed;
}

// The default collection through its alias, or the status of why there is none to add to.
qint32 defaultCollection(const SecretServiceBus& bus, QDBusObjectPath* collection) {
    qint32 status = KeychainStatus::success;
    const QDBusMessage alias = bus.call(names::servicePath, names::serviceInterface,
                                        QStringLiteral("ReadAlias"), {QStringLiteral("default")}, &status);
    if (status != KeychainStatus::success)
        return status;
    *collection = qdbus_cast<QDBusObjectPath>(alias.arguments().value(0));
    if (collection->path().isEmpty() || collection->path() == names::noObject)
        return KeychainStatus::notAvailable;
    const QDBusMessage locked =
        bus.call(collection->path(), names::propertiesInterface, QStringLiteral("Get"),
                 {names::collectionInterface, QStringLiteral("Locked")}, &status);
    if (status != KeychainStatus::success)
        return status;
    // The property comes wrapped in a D-Bus variant, so it is unwrapped once more before it is
    // read as a bool.
    if (qdbus_cast<QDBusVariant>(locked.arguments().value(0)).variant().toBool())
        return KeychainStatus::interactionNotAllowed;
    return KeychainStatus::success;
}

// Makes a call that carries secrets with the connection's session, and once more with a new one
// when the service no longer knows it (it started again since). `call` sets `stale` for that.
template <typename Call> qint32 withSession(const SecretServiceBus& bus, const Call& call) {
    // Runs at most twice: a stale session at attempt 0 is forgotten and the call repeated, and at
    // attempt 1 its status is returned.
    for (int attempt = 0;; ++attempt) {
        qint32 status = KeychainStatus::success;
        const std::shared_ptr<const SecretSession> session = SecretSession::shared(bus, &status);
        if (!session)
            return status;
        // Stays false when the call fails before it reaches the bus, as when sealing fails, so
        // such a failure isn't repeated.
        bool stale = false;
        status = call(*session, &stale);
        if (!stale)
            return status;
        // Comes before the check of the attempt, so that a second stale session is given up as
        // well.
        SecretSession::forget(session);
        if (attempt > 0)
            return status;
    }
}

} // namespace

qint32 SecretServiceKeychainItems::copyMatching(const KeychainQuery& query, QByteArray* data) {
    const SecretServiceBus bus;
    if (bus.status() != KeychainStatus::success)
        return bus.status();
    // The search carries no secret, so it stays outside withSession, and a repeated attempt uses
    // the same paths.
    const Search search(bus, query);
    if (search.status != KeychainStatus::success)
        return search.status;
    // Found, but locked: not readable now, and not absent either.
    if (search.unlocked.isEmpty())
        return KeychainStatus::interactionNotAllowed;

    const auto read = [&](const SecretSession& session, bool* stale) {
        qint32 status = KeychainStatus::success;
        const QDBusMessage reply =
            bus.call(names::servicePath, names::serviceInterface, QStringLiteral("GetSecrets"),
                     {QVariant::fromValue(search.unlocked), QVariant::fromValue(session.path())}, &status);
        *stale = isStaleSession(reply);
        // The stale flag has to be set before this return, since a session the service has
        // forgotten shows up as a failed call.
        if (status != KeychainStatus::success)
            return status;
        const auto secrets = qdbus_cast<QMap<QDBusObjectPath, SecretStruct>>(reply.arguments().value(0));
        // Goes by the order of the search, not of the map, and takes the first item that has a
        // secret: with a and b found but only b in the reply, b's value is returned.
        for (const QDBusObjectPath& item : search.unlocked) {
            const auto found = secrets.constFind(item);
            if (found == secrets.cend())
                continue;
            // A value that can't be unsealed ends the read; later matches aren't tried, and the
            // caller's data stays as it was.
            std::optional<QByteArray> value = session.unseal(*found);
            if (!value)
                return KeychainStatus::serviceFailure;
            // With a null pointer the item is still fetched and unsealed, so the status means the
            // same, but the value is dropped.
            if (data)
                *data = *std::move(value);
            return KeychainStatus::success;
        }
        // Locked meanwhile, or gone.
        return search.locked.isEmpty() ? KeychainStatus::serviceFailure
                                       : KeychainStatus::interactionNotAllowed;
    };
    return withSession(bus, read);
}

qint32 SecretServiceKeychainItems::update(const KeychainQuery& query, const QByteArray& data) {
    const SecretServiceBus bus;
    if (bus.status() != KeychainStatus::success)
        return bus.status();
    const Search search(bus, query);
    if (search.status != KeychainStatus::success)
        return search.status;
    // One locked match refuses the whole update before anything is written; otherwise it would
    // keep the old value beside the new one.
    if (!search.locked.isEmpty())
        return KeychainStatus::interactionNotAllowed;

    const auto write = [&](const SecretSession& session, bool* stale) {
        // Sealed inside the lambda because the result belongs to one session: a second attempt has
        // to seal the data again with the new one. Within an attempt the same sealed secret serves
        // all the items.
        const std::optional<SecretStruct> secret = session.seal(data, kContentType);
        if (!secret)
            return KeychainStatus::serviceFailure;
        qint32 status = KeychainStatus::success;
        // Writes to every match, so duplicates end up alike. A failure stops the loop and leaves
        // the earlier items changed; a repeat for a stale session begins at the first item again,
        // which merely writes the same data twice.
        for (const QDBusObjectPath& item : search.unlocked) {
            const QDBusMessage reply =
                bus.call(item.path(), names::itemInterface, QStringLiteral("SetSecret"),
                         {QVariant::fromValue(*secret)}, &status);
            *stale = isStaleSession(reply);
            if (status != KeychainStatus::success)
                return status;
        }
        return KeychainStatus::success;
    };
    return withSession(bus, write);
}

qint32 SecretServiceKeychainItems::add(const KeychainQuery& query, const QByteArray& data) {
    const SecretServiceBus bus;
    if (bus.status() != KeychainStatus::success)
        return bus.status();
    const Search search(bus, query);
    // Success includes matches that are all locked, so a locked item counts as a duplicate too.
    // Only itemNotFound lets the add go on.
    if (search.status == KeychainStatus::success)
        return KeychainStatus::duplicateItem;
    if (search.status != KeychainStatus::itemNotFound)
        return search.status;

    QDBusObjectPath collection;
    // Settled before a session is asked for, so a missing or locked collection ends the call
    // without sealing anything.
    const qint32 found = defaultCollection(bus, &collection);
    if (found != KeychainStatus::success)
        return found;
    // The Secret Service wants a label; the account names the item without revealing anything.
    const QVariantMap properties{{names::itemLabel, query.account},
                                 {names::itemAttributes, QVariant::fromValue(attributesOf(query))}};
    const auto create = [&](const SecretSession& session, bool* stale) {
        const std::optional<SecretStruct> secret = session.seal(data, kContentType);
        if (!secret)
            return KeychainStatus::serviceFailure;
        qint32 status = KeychainStatus::success;
        // Replacing closes the gap since the search: a concurrent add never leaves two items.
        const QDBusMessage reply =
            bus.call(collection.path(), names::collectionInterface, QStringLiteral("CreateItem"),
                     {properties, QVariant::fromValue(*secret), true}, &status);
        *stale = isStaleSession(reply);
        if (status != KeychainStatus::success)
            return status;
        // CreateItem answers with the new item and then the prompt, hence argument 1. Without this
        // check, an item still waiting for the user's consent would be reported as stored.
        return statusOfPrompt(bus, qdbus_cast<QDBusObjectPath>(reply.arguments().value(1)));
    };
    return withSession(bus, create);
}

qint32 SecretServiceKeychainItems::remove(const KeychainQuery& query) {
    const SecretServiceBus bus;
    if (bus.status() != KeychainStatus::success)
        return bus.status();
    const Search search(bus, query);
    if (search.status != KeychainStatus::success)
        return search.status;
    // As in the update, a locked match stops the call before the first deletion, so a success
    // never leaves a locked match from the search behind.
    if (!search.locked.isEmpty())
        return KeychainStatus::interactionNotAllowed;
    // Deletes one item after another and stops at the first failure; what is deleted by then stays
    // deleted, and a later call searches afresh for the rest.
    for (const QDBusObjectPath& item : search.unlocked) {
        qint32 status = KeychainStatus::success;
        const QDBusMessage reply =
            bus.call(item.path(), names::itemInterface, QStringLiteral("Delete"), {}, &status);
        // Gone meanwhile is as good as deleted.
        if (status == KeychainStatus::itemNotFound)
            continue;
        if (status != KeychainStatus::success)
            return status;
        // Delete returns nothing but the prompt, hence argument 0; a real prompt means that the
        // item is still there.
        status = statusOfPrompt(bus, qdbus_cast<QDBusObjectPath>(reply.arguments().value(0)));
        if (status != KeychainStatus::success)
            return status;
    }
    return KeychainStatus::success;
}

} // namespace corvane::platform
