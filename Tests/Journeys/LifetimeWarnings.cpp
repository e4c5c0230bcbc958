#include "LifetimeWarnings.h"

namespace corvane::test {

namespace {

LifetimeWarnings* current = nullptr;

} // namespace

LifetimeWarnings::LifetimeWarnings() {
    current = this;
    m_previous = qInstallMessageHandler(&LifetimeWarnings::handle);
}

LifetimeWarnings::~LifetimeWarnings() {
    qInstallMessageHandler(m_previous);
    current = nullptr;
}

bool LifetimeWarnings::meansLifetimeFault(const QString& message) {
    // A connection or disconnection made with an object already gone, an object ended while it
    // is still in use, and objects touched from a thread that doesn't own them.
    static const char* const signs[] = {
        "invalid nullptr parameter",
        "Unexpected nullptr parameter",
        "destroyed while",
        "deleted while",
        "shared QObject was deleted directly",
        "Cannot send events to objects owned by a different thread",
        "cannot be started from another thread",
        "cannot be stopped from another thread",
        "new parent is in a different thread",
    };
    for (const char* sign : signs)
        if (message.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    return false;
}

void LifetimeWarnings::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (current && type != QtDebugMsg && type != QtInfoMsg && meansLifetimeFault(message))
        current->m_seen.append(message);
    if (current && current->m_previous)
        current->m_previous(type, context, message);
}

} // namespace corvane::test
