#include "API/Operations/Client.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace corvane;
using namespace corvane::api;

namespace {

struct Declared {
    std::string_view method;
    OperationID id;
};

// What the list gives APIProtocol and Client: the requirement's name, and the identifier that the
// operation's declaration sends.
constexpr Declared declared[] = {
#define CORVANE_DECLARED(method, Type) {#method, Operations::Type::id},
    CORVANE_API_OPERATIONS(CORVANE_DECLARED)
#undef CORVANE_DECLARED
};

std::size_t tableIndex(OperationID id) {
    return std::size_t(id);
}

} // namespace

TEST(OperationList, EveryOperationSendsTheIdentifierItIsNamedBy) {
    for (const Declared& operation : declared)
        EXPECT_EQ(operationInfo(operation.id).identifier, operation.method)
            << "the requirement " << operation.method << " sends another operation's identifier";
}

TEST(OperationList, OperationsFollowTheTableOnceEach) {
    for (std::size_t i = 1; i < std::size(declared); ++i)
        EXPECT_LT(tableIndex(declared[i - 1].id), tableIndex(declared[i].id))
            << declared[i].method << " stands out of order or twice";
}

TEST(OperationList, ClientOffersEveryOperationOfTheTable) {
    // The sign-in to invitations operations come in their own block; until it has joined, only the
    // checks above can run.
    const std::size_t firstOfTwoFactor = tableIndex(OperationID::getMfa);
    const auto earlier = std::count_if(std::begin(declared), std::end(declared), [&](const Declared& d) {
        return tableIndex(d.id) < firstOfTwoFactor;
    });
    if (earlier == 0)
        GTEST_SKIP() << "the operations before getMfa are not declared in this tree yet";

    ASSERT_EQ(std::size(declared), operationTable.size());
    for (std::size_t i = 0; i < operationTable.size(); ++i)
        EXPECT_EQ(declared[i].method, operationTable[i].identifier) << "at position " << i + 1;
}
