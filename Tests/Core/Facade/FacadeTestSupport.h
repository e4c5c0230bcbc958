#pragma once

#include "Facade/Session/Refresher.h"
#include "Secrets/InMemorySecretStore.h"
#include "Secrets/KeychainError.h"
#include "Support/SharedOutcome.h"

#include "AwaitTask.h"

#include <QDateTime>
#include <QStringList>

#include <exception>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace corvane::facadetest {

// A secret store in memory whose reads, writes and deletes can be made to fail as a locked
// keychain does.
class FlakySecretStore final : public SecretStore {
public:
    bool failReads = false;
    bool failWrites = false;
    bool failRemoves = false;
    InMemorySecretStore items;

    std::optional<QByteArray> read(Secret secret) const override {
        if (failReads)
            throw KeychainError(-25308, QStringLiteral("read ") + rawValue(secret));
        return items.read(secret);
    }
    void write(const QByteArray& data, Secret secret) override {
        if (failWrites)
            throw KeychainError(-25308, QStringLiteral("write ") + rawValue(secret));
        items.write(data, secret);
    }
    void remove(Secret secret) override {
        if (failRemoves)
            throw KeychainError(-25308, QStringLiteral("delete ") + rawValue(secret));
        items.remove(secret);
    }
};

// A refresher that the test answers by hand, call by call; it records the refresh tokens it was
// given.
class ManualRefresher {
public:
    QStringList tokens;
    QList<SharedOutcome<RefreshResult>> calls;

    Refresher refresher() {
        return [this](QString refreshToken) {
            tokens.append(refreshToken);
            calls.append(SharedOutcome<RefreshResult>());
            return answer(calls.last());
        };
    }

private:
    static QCoro::Task<RefreshResult> answer(SharedOutcome<RefreshResult> outcome) {
        auto waiting = outcome.wait();
        co_return co_await waiting;
    }
};

inline QDateTime at(qint64 secondsSince1970) {
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC);
}

using test::errorOf;

// What a task fails with; null when it succeeds.
template <typename T> std::exception_ptr failureOf(QCoro::Task<T> task) {
    try {
        test::await(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

} // namespace corvane::facadetest
