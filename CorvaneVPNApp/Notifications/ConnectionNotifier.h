#pragma once

#include "Connection/ConnectionState.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class ConnectionNotifier {
public:
    using IsAppActive = std::function<bool()>;
    explicit ConnectionNotifier(IsAppActive isAppActive);
    struct Message {
        QString title;
        QString body;
        bool operator==(const Message&) const = default;
    };
    // Previous and new connection state and an optional place name.
    std::optional<Message> message(const ConnectionState& from, const ConnectionState& to,
                                   const std::optional<QString>& place = std::nullopt);
    QCoro::Task<bool> requestAuthorization();
    bool asked() const;
    void setAsked(bool);
    std::optional<QDateTime> droppedSince() const;
};

} // namespace corvane
