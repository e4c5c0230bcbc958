/*
 * Checks how KeychainStore turns reads, writes and removals of secrets into keychain item calls,
 * and how it reports their statuses. Some tests use the real keychain under a fresh service name
 * and remove their items at the end. Others put a ScriptedKeychainItems in front of it or in its
 * place, which records each call with its query and status. A script has to be set before the
 * store call it is meant to affect; afterwards the recorded calls are compared with the expected
 * ones, so the order of update and add is fixed as well as the result.
 */
#include "Keychain/KeychainItems.h"
#include "Secrets/KeychainError.h"
#include "Secrets/KeychainStore.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <functional>

using namespace corvane;
using platform::KeychainItems;
using platform::KeychainQuery;
namespace KeychainStatus = platform::KeychainStatus;

namespace {

// Records every item call; answers a call from its script when one is set, else passes it on to
// the real keychain (or reports "not found" without one).
class ScriptedKeychainItems final : public KeychainItems {
public:
    struct Call {
        QString name;
        KeychainQuery query;
        qint32 status;
    };

    // With no real keychain given, a call without a script entry reports "not found", so a test
    // needs to script only the calls that should end otherwise.
    explicit ScriptedKeychainItems(std::shared_ptr<KeychainItems> real = {}) : m_real(std::move(real)) {}

    QList<Call> calls;
    // Statuses by call name, used in turn; the last one repeats.
    QHash<QString, QList<qint32>> script;

    // A scripted status leaves `data` untouched, since only the pass-on lambda fills it. The
    // lambda captures by reference, which is fine because record() runs it before returning or not
    // at all.
    qint32 copyMatching(const KeychainQuery& query, QByteArray* data) override {
        return record(QStringLiteral("copyMatching"), query,
                      [&] { return m_real->copyMatching(query, data); });
    }
    qint32 update(const KeychainQuery& query, const QByteArray& data) override {
        return record(QStringLiteral("update"), query, [&] { return m_real->update(query, data); });
    }
    qint32 add(const KeychainQuery& query, const QByteArray& data) override {
        return record(QStringLiteral("add"), query, [&] { return m_real->add(query, data); });
    }
    qint32 remove(const KeychainQuery& query) override {
        return record(QStringLiteral("remove"), query, [&] { return m_real->remove(query); });
    }

    // Joins name and status, so one list comparison checks the calls, their order and their
    // outcome: an update that finds nothing, then a successful add, gives "update:-25300",
    // "add:0".
    QStringList callNames() const {
        QStringList names;
        for (const Call& call : calls)
            names << call.name + QLatin1Char(':') + QString::number(call.status);
        return names;
    }

private:
    // The script goes first, then the real keychain, then "not found". `pass` dereferences m_real,
    // so it may run only in the branch that has checked it. With the script {-25300, 0} for one
    // name, the first call takes -25300 off the list and later calls get 0. An empty list counts
    // as no script.
    qint32 record(const QString& name, const KeychainQuery& query, const std::function<qint32()>& pass) {
        qint32 status = KeychainStatus::itemNotFound;
        if (auto it = script.find(name); it != script.end() && !it->isEmpty())
            status = it->size() > 1 ? it->takeFirst() : it->first();
        else if (m_real)
            status = pass();
        // Recorded after the status is settled, so that calls which fail are listed too, with the
        // status the store saw.
        calls.append({name, query, status});
        return status;
    }

    std::shared_ptr<KeychainItems> m_real;
};

// Each call gives a new name, so tests that share the real keychain, and items left by a run that
// broke off, can't affect each other.
QString uniqueService() {
    return QStringLiteral("com.hollin.corvanevpn.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

const QString kAppGroup = QStringLiteral("TEAM.com.hollin.corvanevpn");
const QString kSharedGroup = QStringLiteral("TEAM.com.hollin.corvanevpn.shared");

// Covers secrets the test never wrote too; this relies on remove() accepting an absent item.
void removeAll(SecretStore& store) {
    for (Secret secret : allCases<Secret>())
        store.remove(secret);
}

std::string text(const QStringList& list) {
    return list.join(QLatin1Char(' ')).toStdString();
}

} // namespace

TEST(KeychainStore, AnItemWrittenByOneStoreIsReadByAnother) {
    const QString service = uniqueService();
    KeychainStore writer(service, kAppGroup, kSharedGroup, true);
    writer.writeString(QStringLiteral("refresh"), Secret::refreshToken);
    writer.writeString(QStringLiteral("device-1"), Secret::deviceID);

    // As at the next start of the program, or in the tunnel extension.
    KeychainStore reader(service, kAppGroup, kSharedGroup, true);
    EXPECT_EQ(reader.readString(Secret::refreshToken), QStringLiteral("refresh"));
    EXPECT_EQ(reader.readString(Secret::deviceID), QStringLiteral("device-1"));

    // The removal is made through one store and checked through the other, which shows that
    // `writer` keeps no value of its own from its earlier write.
    reader.remove(Secret::deviceID);
    EXPECT_EQ(writer.read(Secret::deviceID), std::nullopt);
    // A copy addresses the same items as its source, and reading works on a const store.
    const KeychainStore copy = writer;
    EXPECT_EQ(copy.readString(Secret::refreshToken), QStringLiteral("refresh"));
    removeAll(writer);
}

TEST(KeychainStore, ItemsOfOtherServicesAndAccessGroupsNeverMix) {
    // Each store differs from the base in one setting and writes the same secret after it.
    struct Case {
        const char* name;
        // Takes the service name from the loop, so that base and other share it unless the case
        // itself changes it.
        std::function<KeychainStore(const QString& service)> make;
        Secret secret;
        // True when the changed setting plays no part in where this secret is kept, so both stores
        // address one item.
        bool sameItem;
    };
    const QString otherApp = QStringLiteral("OTHER.com.hollin.corvanevpn");
    const QString otherShared = QStringLiteral("OTHER.com.hollin.corvanevpn.shared");
    const auto otherService = [](const QString& s) {
        return KeychainStore(s + ".other", kAppGroup, kSharedGroup, true);
    };
    const auto otherAppGroup = [&](const QString& s) {
        return KeychainStore(s, otherApp, kSharedGroup, true);
    };
    const auto otherSharedGroup = [&](const QString& s) {
        return KeychainStore(s, kAppGroup, otherShared, true);
    };
    const auto noGroups = [](const QString& s) { return KeychainStore(s, kAppGroup, kSharedGroup, false); };
    // The refresh token is kept under the app group and the device secrets under the shared group.
    // Changing the app group therefore separates the refresh tokens but leaves the device id a
    // common item, and changing the shared group does the reverse. Without groups, both kinds are
    // separate from the base's items.
    const Case cases[] = {
        {"other service, refresh token", otherService, Secret::refreshToken, false},
        {"other service, device id", otherService, Secret::deviceID, false},
        {"other app group, refresh token", otherAppGroup, Secret::refreshToken, false},
        {"other app group, device id", otherAppGroup, Secret::deviceID, true},
        {"other shared group, device key", otherSharedGroup, Secret::devicePrivateKey, false},
        {"other shared group, refresh token", otherSharedGroup, Secret::refreshToken, true},
        {"no groups, refresh token", noGroups, Secret::refreshToken, false},
        {"no groups, device id", noGroups, Secret::deviceID, false},
    };
    for (const Case& c : cases) {
        const QString service = uniqueService();
        KeychainStore base(service, kAppGroup, kSharedGroup, true);
        KeychainStore other = c.make(service);
        base.writeString(QStringLiteral("base"), c.secret);
        other.writeString(QStringLiteral("other"), c.secret);
        // The base wrote first, so it reads "other" only if the second write landed on its own
        // item.
        EXPECT_EQ(base.readString(c.secret), c.sameItem ? QStringLiteral("other") : QStringLiteral("base"))
            << c.name;
        EXPECT_EQ(other.readString(c.secret), QStringLiteral("other")) << c.name;

        other.remove(c.secret);
        // Removing through the other store must take the base's value away exactly when they share
        // the item.
        EXPECT_EQ(base.read(c.secret).has_value(), !c.sameItem) << c.name;
        removeAll(base);
    }
}

TEST(KeychainStore, TheFirstWriteAddsAndLaterWritesUpdate) {
    // No script is set, so the statuses below come from the real keychain and the wrapper only
    // records them.
    const auto items = std::make_shared<ScriptedKeychainItems>(KeychainItems::system());
    KeychainStore store(uniqueService(), kAppGroup, kSharedGroup, true, items);

    store.writeString(QStringLiteral("one"), Secret::deviceID);
    // A write tries update first and adds only when that reports -25300, the status for a missing
    // item.
    EXPECT_EQ(items->callNames(), QStringList({"update:-25300", "add:0"})) << text(items->callNames());
    // Drops the first write's calls, so the next check sees just the two later writes.
    items->calls.clear();
    store.writeString(QStringLiteral("two"), Secret::deviceID);
    store.writeString(QStringLiteral("three"), Secret::deviceID);
    EXPECT_EQ(items->callNames(), QStringList({"update:0", "update:0"})) << text(items->callNames());
    EXPECT_EQ(store.readString(Secret::deviceID), QStringLiteral("three"));
    removeAll(store);
}

TEST(KeychainStore, EachSecretIsItsOwnItemInTheGroupTheFlagAllows) {
    struct Case {
        const char* name;
        bool useDataProtectionKeychain;
        std::optional<QString> appGroup;
        std::optional<QString> sharedGroup;
        // The last two fields are the access groups expected in the queries; nullopt means that
        // the query names no group.
        std::optional<QString> refreshTokenGroup;
        std::optional<QString> deviceGroup;
    };
    const Case cases[] = {
        {"both groups", true, kAppGroup, kSharedGroup, kAppGroup, kSharedGroup},
        {"flag off", false, kAppGroup, kSharedGroup, std::nullopt, std::nullopt},
        {"no shared group", true, kAppGroup, std::nullopt, kAppGroup, std::nullopt},
        {"no app group", true, std::nullopt, kSharedGroup, std::nullopt, kSharedGroup},
    };
    // Must follow the order of allCases<Secret>(), because the checks below match account and read
    // by index: 0 is the refresh token, 3 the device config token.
    const QStringList accounts = {"refresh-token", "device-id", "device-private-key", "device-config-token",
                                  "device-owner"};
    const int reads = accounts.size();
    for (const Case& c : cases) {
        const auto items = std::make_shared<ScriptedKeychainItems>();
        // Update is left unscripted and reports "not found", so the single write below makes two
        // calls, update and then add.
        items->script = {{"add", {0}}};
        KeychainStore store(QStringLiteral("com.hollin.corvanevpn.api.example.com:8443"), c.appGroup,
                            c.sharedGroup, c.useDataProtectionKeychain, items);
        for (Secret secret : allCases<Secret>())
            store.read(secret);
        store.write(QByteArray("x"), Secret::deviceConfigToken);
        store.remove(Secret::refreshToken);

        // Five reads, then update, add and remove make eight calls. This has to be an ASSERT,
        // since the code below indexes into the list up to reads + 2.
        ASSERT_EQ(items->calls.size(), reads + 3) << c.name;
        for (int i = 0; i < reads; ++i) {
            const KeychainQuery& query = items->calls[i].query;
            EXPECT_EQ(query.service, QStringLiteral("com.hollin.corvanevpn.api.example.com:8443")) << c.name;
            EXPECT_EQ(query.account, accounts[i]) << c.name;
            EXPECT_EQ(query.accessGroup, i == 0 ? c.refreshTokenGroup : c.deviceGroup) << c.name << " " << i;
        }
        // Write and delete name the same items as read.
        EXPECT_EQ(items->calls[reads].query, items->calls[3].query) << c.name;
        EXPECT_EQ(items->calls[reads + 1].query, items->calls[3].query) << c.name;
        // The last call is the removal of the refresh token, whose read was call 0.
        EXPECT_EQ(items->calls[reads + 2].query, items->calls[0].query) << c.name;
    }
}

TEST(KeychainStore, AnyOtherStatusThrowsWithTheOperation) {
    struct Case {
        const char* name;
        QHash<QString, QList<qint32>> script;
        std::function<void(KeychainStore&)> call;
        qint32 status;
        const char* operation;
        // The complete list of expected calls, so an extra attempt after a failure shows up as a
        // difference.
        QStringList calls;
    };
    const auto read = [](KeychainStore& s) { s.read(Secret::deviceID); };
    const auto readString = [](KeychainStore& s) { s.readString(Secret::deviceID); };
    const auto write = [](KeychainStore& s) { s.write(QByteArray("v"), Secret::deviceID); };
    const auto writeString = [](KeychainStore& s) {
        s.writeString(QStringLiteral("v"), Secret::refreshToken);
    };
    const auto remove = [](KeychainStore& s) { s.remove(Secret::deviceID); };
    // Only "not found" from update leads on to add; -25308 from update ends the write at once.
    // When add fails as well, its status is the one thrown: update -25300 followed by add -25299
    // gives -25299 with "write device-id". The string variants must report the same operation
    // names as the byte ones.
    const Case cases[] = {
        {"read locked",
         {{"copyMatching", {-25308}}},
         read,
         -25308,
         "read device-id",
         {"copyMatching:-25308"}},
        {"readString passes it on",
         {{"copyMatching", {-25291}}},
         readString,
         -25291,
         "read device-id",
         {"copyMatching:-25291"}},
        {"delete", {{"remove", {-26276}}}, remove, -26276, "delete device-id", {"remove:-26276"}},
        {"update fails, no add", {{"update", {-25308}}}, write, -25308, "write device-id", {"update:-25308"}},
        {"add fails",
         {{"update", {-25300}}, {"add", {-25299}}},
         write,
         -25299,
         "write device-id",
         {"update:-25300", "add:-25299"}},
        {"writeString passes it on",
         {{"update", {-25300}}, {"add", {-25291}}},
         writeString,
         -25291,
         "write refresh-token",
         {"update:-25300", "add:-25291"}},
    };
    for (const Case& c : cases) {
        const auto items = std::make_shared<ScriptedKeychainItems>();
        items->script = c.script;
        KeychainStore store(uniqueService(), kAppGroup, kSharedGroup, true, items);
        try {
            c.call(store);
            // Reached only if nothing was thrown. It records the failure without leaving the test,
            // so the calls are still compared.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const KeychainError& e) {
            EXPECT_EQ(e, KeychainError(c.status, QString::fromLatin1(c.operation))) << c.name;
            // Equal errors must hash alike, or they could not serve as keys in a QHash or QSet.
            EXPECT_EQ(qHash(e), qHash(KeychainError(c.status, QString::fromLatin1(c.operation)))) << c.name;
        }
        EXPECT_EQ(items->callNames(), c.calls) << c.name << ": " << text(items->callNames());
    }
    // Status and operation both count: errors that differ in just one of them are unequal.
    EXPECT_NE(KeychainError(-25308, QStringLiteral("read device-id")),
              KeychainError(-25308, QStringLiteral("read refresh-token")));
    EXPECT_NE(KeychainError(-25308, QStringLiteral("read device-id")),
              KeychainError(-25291, QStringLiteral("read device-id")));
}

TEST(KeychainStore, SuccessAndNotFoundAreNoErrors) {
    const auto items = std::make_shared<ScriptedKeychainItems>();
    KeychainStore store(uniqueService(), kAppGroup, kSharedGroup, true, items);
    // Nothing real stands behind this script, so the successful copyMatching delivers no bytes.
    items->script = {{"copyMatching", {0}}, {"remove", {-25300}}, {"update", {-25300}}, {"add", {0}}};
    EXPECT_EQ(store.read(Secret::deviceID), QByteArray()) << "status 0 with no bytes is an empty value";
    EXPECT_NO_THROW(store.remove(Secret::deviceID));
    EXPECT_NO_THROW(store.write(QByteArray("v"), Secret::deviceID));
}
