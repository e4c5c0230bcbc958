#pragma once

#include <QHash>

#include <optional>

namespace corvane {

// The bookkeeping of switches that change on screen before the service confirms them. Each save
// takes a ticket; only the newest save of a key may roll it back, to the value last confirmed.
template <typename Key> struct OptimisticSaves {
    QHash<Key, bool> saved;    // the last value the service confirmed, per key
    QHash<Key, qint64> latest; // the newest ticket of each key with a save in flight
    qint64 nextTicket = 0;     // the last ticket handed out; never reset

    qint64 begin(const Key& key) {
        ++nextTicket;
        latest.insert(key, nextTicket);
        return nextTicket;
    }

    bool isLatest(const Key& key, qint64 ticket) const {
        const auto it = latest.constFind(key);
        return it != latest.constEnd() && *it == ticket;
    }

    void confirm(const Key& key, bool value, qint64 ticket) {
        saved.insert(key, value);
        if (isLatest(key, ticket))
            latest.remove(key);
    }

    // The value to show again when this save was the newest of its key; nothing otherwise.
    std::optional<bool> rollback(const Key& key, qint64 ticket) {
        if (!isLatest(key, ticket))
            return std::nullopt;
        latest.remove(key);
        const auto it = saved.constFind(key);
        return it == saved.constEnd() ? std::nullopt : std::optional<bool>(*it);
    }

    // After a load: the loaded values are the confirmed ones and no save in flight counts any more.
    void rebase(QHash<Key, bool> loaded) {
        saved = std::move(loaded);
        latest.clear();
    }

    // Forgets the values and the saves in flight; the ticket counter keeps counting.
    void forget() { rebase({}); }
};

} // namespace corvane
