/*
 * Composes the exception text once, at construction, so that what() only hands out a pointer.
 */
#include "Secrets/KeychainError.h"

#include <QHashFunctions>

namespace corvane {

// Uses this->operation, since the parameter has been moved from; m_what must stay declared after
// it.
KeychainError::KeychainError(qint32 status, QString operation)
    : status(status), operation(std::move(operation)),
      m_what(QStringLiteral("keychain %1 failed with status %2")
                 .arg(this->operation)
                 .arg(status)
                 .toStdString()) {}

size_t qHash(const KeychainError& error, size_t seed) {
    return qHashMulti(seed, error.status, error.operation);
}

} // namespace corvane
