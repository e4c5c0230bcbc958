#include "Notifications/ConnectionNotifier.h"

namespace corvane {

ConnectionNotifier::ConnectionNotifier(IsAppActive) {}

std::optional<ConnectionNotifier::Message>
ConnectionNotifier::message(const ConnectionState&, const ConnectionState&, const std::optional<QString>&) {
    return std::nullopt;
}

QCoro::Task<bool> ConnectionNotifier::requestAuthorization() {
    co_return false;
}

bool ConnectionNotifier::asked() const {
    return false;
}

void ConnectionNotifier::setAsked(bool) {}

std::optional<QDateTime> ConnectionNotifier::droppedSince() const {
    return std::nullopt;
}

} // namespace corvane
