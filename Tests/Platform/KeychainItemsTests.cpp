#include "Keychain/KeychainItems.h"

#include <gtest/gtest.h>

#include <QUuid>

using namespace corvane::platform;

// The item calls on the test run's real Secret Service.

namespace {

KeychainQuery uniqueItem(std::optional<QString> accessGroup = QStringLiteral("TEAM.group")) {
    return {QStringLiteral("items.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces),
            QStringLiteral("device-id"), std::move(accessGroup)};
}

} // namespace

TEST(KeychainItems, AMissingItemIsNotFoundByEveryCall) {
    const auto items = KeychainItems::system();
    const KeychainQuery item = uniqueItem();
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
    const QByteArray key("\x00\xff\x10 key\x00", 8);
    ASSERT_EQ(items->add(item, key), KeychainStatus::success);
    EXPECT_EQ(items->add(item, "again"), KeychainStatus::duplicateItem);

    QByteArray data;
    ASSERT_EQ(items->copyMatching(item, &data), KeychainStatus::success);
    EXPECT_EQ(data, key) << "values are bytes, kept exactly";

    ASSERT_EQ(items->update(item, QByteArray()), KeychainStatus::success);
    ASSERT_EQ(items->copyMatching(item, &data), KeychainStatus::success);
    EXPECT_TRUE(data.isEmpty());

    EXPECT_EQ(items->remove(item), KeychainStatus::success);
    EXPECT_EQ(items->copyMatching(item, &data), KeychainStatus::itemNotFound);
}

TEST(KeychainItems, ServiceAccessGroupAndAccountEachTellItemsApart) {
    const auto items = KeychainItems::system();
    const KeychainQuery item = uniqueItem();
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
        EXPECT_EQ(items->remove(other), KeychainStatus::itemNotFound);
    }
    // A missing access group is a group of its own, not a wildcard.
    ASSERT_EQ(items->add(noGroup, "ungrouped"), KeychainStatus::success);
    QByteArray data;
    ASSERT_EQ(items->copyMatching(item, &data), KeychainStatus::success);
    EXPECT_EQ(data, QByteArray("grouped"));
    ASSERT_EQ(items->copyMatching(noGroup, &data), KeychainStatus::success);
    EXPECT_EQ(data, QByteArray("ungrouped"));

    EXPECT_EQ(items->remove(item), KeychainStatus::success);
    EXPECT_EQ(items->remove(noGroup), KeychainStatus::success);
}
