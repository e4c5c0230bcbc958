/*
 * Wraps each secret-store operation in a closure that withSecrets runs on the keychain worker, and
 * hands the result or exception back to the awaiting caller. Reads pass their closure straight on,
 * while writes, removal and the preload go through runOnSecrets because they yield no value. Each
 * closure owns its arguments and travels with a shared pointer to the store, so a queued job does
 * not depend on the caller's variables.
 */
#include "Secrets/SecretsOnWorker.h"

#include "Facade/FacadeLog.h"

namespace corvane {

QCoro::Task<std::optional<QByteArray>> readSecret(std::shared_ptr<SecretStore> store, Secret secret) {
    // Spelled out as std::function because withSecrets deduces T from that type, which it cannot
    // do from a bare lambda.
    std::function<std::optional<QByteArray>(SecretStore&)> use = [secret](SecretStore& s) {
        return s.read(secret);
    };
    co_return co_await withSecrets(std::move(store), std::move(use));
}

QCoro::Task<std::optional<QString>> readSecretString(std::shared_ptr<SecretStore> store, Secret secret) {
    std::function<std::optional<QString>(SecretStore&)> use = [secret](SecretStore& s) {
        // Text that is not valid UTF-8 gives nullopt, just like a missing item; readSecret still
        // returns such bytes.
        return s.readString(secret);
    };
    co_return co_await withSecrets(std::move(store), std::move(use));
}

namespace {

// A Task cannot carry void through withSecrets; any small value will do.
QCoro::Task<> runOnSecrets(std::shared_ptr<SecretStore> store, std::function<void(SecretStore&)> change) {
    std::function<bool(SecretStore&)> use = [change = std::move(change)](SecretStore& s) {
        // If this throws, the return is skipped and the exception surfaces at the co_await below.
        change(s);
        return true;
    };
    co_await withSecrets(std::move(store), std::move(use));
}

} // namespace

QCoro::Task<> writeSecret(std::shared_ptr<SecretStore> store, QByteArray data, Secret secret) {
    std::function<void(SecretStore&)> change = [data = std::move(data), secret](SecretStore& s) {
        s.write(data, secret);
    };
    co_await runOnSecrets(std::move(store), std::move(change));
}

QCoro::Task<> writeSecretString(std::shared_ptr<SecretStore> store, QString text, Secret secret) {
    std::function<void(SecretStore&)> change = [text = std::move(text), secret](SecretStore& s) {
        s.writeString(text, secret);
    };
    co_await runOnSecrets(std::move(store), std::move(change));
}

QCoro::Task<> removeSecret(std::shared_ptr<SecretStore> store, Secret secret) {
    std::function<void(SecretStore&)> change = [secret](SecretStore& s) { s.remove(secret); };
    co_await runOnSecrets(std::move(store), std::move(change));
}

QCoro::Task<> preloadSecrets(std::shared_ptr<SecretStore> store) {
    std::function<void(SecretStore&)> change = [](SecretStore& s) {
        for (const Secret secret : allCases<Secret>()) {
            // The try sits inside the loop so that one unreadable secret does not keep the
            // remaining ones from being read.
            try {
                // The value is dropped; the call matters only for what the store remembers from
                // it.
                s.read(secret);
            } catch (const std::exception& error) {
                // The read that needs the value meets the failure again and reports it.
                sessionLog().notice(QStringLiteral("Couldn't read %1 ahead: %2"),
                                    {platform::publicValue(rawValue(secret)),
                                     platform::publicValue(QString::fromUtf8(error.what()))});
            } catch (...) {
                sessionLog().notice(QStringLiteral("Couldn't read %1 ahead"),
                                    {platform::publicValue(rawValue(secret))});
            }
        }
    };
    co_await runOnSecrets(std::move(store), std::move(change));
}

} // namespace corvane
