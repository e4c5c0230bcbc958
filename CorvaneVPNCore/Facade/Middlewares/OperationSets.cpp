/*
 * Answers three yes-or-no questions about an operation identifier by looking it up in fixed sets
 * of names. Each question builds its set from the operation table's raw values on its first call
 * and keeps it for later ones. The sets may overlap: verifyOtp is both public and without an
 * idempotency key, while listLocations is only public. An identifier found in no set gets false
 * from all three.
 */
#include "Facade/Middlewares/OperationSets.h"

#include "API/Operations/OperationTable.h"

#include <QSet>
#include <QString>

#include <initializer_list>

namespace corvane {

namespace {

using api::OperationID;

QSet<QString> identifiers(std::initializer_list<OperationID> operations) {
    QSet<QString> names;
    for (OperationID operation : operations)
        names.insert(rawValue(operation));
    return names;
}

} // namespace

bool isPublicOperation(const QString& operationID) {
    static const QSet<QString> operations = identifiers({
        OperationID::verifyOtp,
        OperationID::startGoogleSignIn,
        OperationID::completeGoogleSignIn,
        OperationID::completeAppleSignIn,
        OperationID::startAppleWebSignIn,
        OperationID::completeAppleWebSignIn,
        OperationID::refreshSession,
        OperationID::listLocations,
    });
    return operations.contains(operationID);
}

bool isOptionallySignedOperation(const QString& operationID) {
    // None of these is in the public set, so an identifier gets true from at most one of the two
    // signing questions.
    static const QSet<QString> operations = identifiers({
        OperationID::requestOtp,
        OperationID::verifyMfa,
        OperationID::beginPasskeyAssertion,
    });
    return operations.contains(operationID);
}

bool isOperationWithoutIdempotencyKey(const QString& operationID) {
    // Holds the whole optionally signed set, the public set except listLocations, and logout.
    static const QSet<QString> operations = identifiers({
        OperationID::requestOtp,
        OperationID::verifyOtp,
        OperationID::verifyMfa,
        OperationID::beginPasskeyAssertion,
        OperationID::startGoogleSignIn,
        OperationID::completeGoogleSignIn,
        OperationID::completeAppleSignIn,
        OperationID::startAppleWebSignIn,
        OperationID::completeAppleWebSignIn,
        OperationID::refreshSession,
        OperationID::logout,
    });
    return operations.contains(operationID);
}

} // namespace corvane
