#pragma once

// Secret-store calls for code on the main thread, made on the keychain worker: the caller awaits
// them instead of waiting for the Secret Service. They run in the order they were given, in line
// with the session store's own keychain work, and pass on the store's errors unchanged.

#include "Secrets/KeychainWorker.h"
#include "Secrets/SecretStore.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace corvane {

// What `use` makes of the store, computed on the keychain worker.
template <typename T>
QCoro::Task<T> withSecrets(std::shared_ptr<SecretStore> store, std::function<T(SecretStore&)> use) {
    std::function<T()> job = [store = std::move(store), use = std::move(use)] { return use(*store); };
    QCoro::Task<T> running = keychainWorker().run<T>(std::move(job));
    co_return co_await std::move(running);
}

QCoro::Task<std::optional<QByteArray>> readSecret(std::shared_ptr<SecretStore> store, Secret secret);
QCoro::Task<std::optional<QString>> readSecretString(std::shared_ptr<SecretStore> store, Secret secret);
QCoro::Task<> writeSecret(std::shared_ptr<SecretStore> store, QByteArray data, Secret secret);
QCoro::Task<> writeSecretString(std::shared_ptr<SecretStore> store, QString text, Secret secret);
QCoro::Task<> removeSecret(std::shared_ptr<SecretStore> store, Secret secret);

// Reads every secret once, so that a remembering store answers the later reads from memory. A
// failed read is left to the read that needs the value: it asks again and meets the error there.
QCoro::Task<> preloadSecrets(std::shared_ptr<SecretStore> store);

} // namespace corvane
