#pragma once

#include <QString>

#include <exception>
#include <string>

namespace corvane {

// A keychain call that failed: the status the keychain returned and what was being done, as
// "read ", "write " or "delete " followed by the secret's raw value. It has no user text.
struct KeychainError : std::exception {
    KeychainError(qint32 status, QString operation);

    qint32 status;
    QString operation;

    bool operator==(const KeychainError& other) const {
        return status == other.status && operation == other.operation;
    }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    std::string m_what;
};

size_t qHash(const KeychainError& error, size_t seed = 0);

} // namespace corvane
