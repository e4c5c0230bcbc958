/*
 * Pins the operation table by its size, its two ends and the uniqueness of its raw values, then
 * samples single rows for method, path template and parameters. Adding or removing an operation
 * means changing both counts of 99.
 */
#include "API/Operations/OperationTable.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace corvane;
using namespace corvane::api;

TEST(OperationTable, NinetyNineOperationsInProtocolOrder) {
    const QList<OperationID> all = allCases<OperationID>();
    ASSERT_EQ(all.size(), 99);
    QSet<QString> identifiers;
    for (OperationID id : all)
        identifiers.insert(rawValue(id));
    // The set drops duplicates, so a smaller number here means that two operations share a raw
    // value.
    EXPECT_EQ(identifiers.size(), 99);

    EXPECT_EQ(rawValue(all.first()), QStringLiteral("completeAppleSignIn"));
    EXPECT_EQ(rawValue(all.last()), QStringLiteral("getWebPayments"));
    EXPECT_EQ(fromRawValue<OperationID>(u"listNotifications"), OperationID::listNotifications);
    EXPECT_FALSE(fromRawValue<OperationID>(u"ListNotifications").has_value());

    const OperationInfo& member = operationInfo(OperationID::updateMember);
    EXPECT_EQ(member.method, "PATCH");
    EXPECT_EQ(member.pathTemplate, "/teams/{}/members/{}");
    EXPECT_EQ(member.pathParameterCount(), 2u);
    // Indexes start at 0, so this name belongs to the second placeholder.
    EXPECT_EQ(member.pathParameters[1], "memberId");
    EXPECT_EQ(operationInfo(OperationID::downloadInvoicePdf).pathTemplate, "/invoices/{}.pdf");
    EXPECT_EQ(operationInfo(OperationID::registerPushInstallation).method, "PUT");
    EXPECT_EQ(operationInfo(OperationID::getMe).pathParameterCount(), 0u);
}
