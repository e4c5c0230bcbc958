#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace corvane::test {

// Collects, while it lives, the warnings in which Qt reports an object used after its end or from
// the wrong thread; every other message goes on to the handler before it.
class LifetimeWarnings {
public:
    LifetimeWarnings();
    ~LifetimeWarnings();
    LifetimeWarnings(const LifetimeWarnings&) = delete;
    LifetimeWarnings& operator=(const LifetimeWarnings&) = delete;

    // Whether Qt says this when an object is used after its end or from the wrong thread.
    static bool meansLifetimeFault(const QString& message);

    const QStringList& seen() const { return m_seen; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_seen;
    QtMessageHandler m_previous = nullptr;
};

} // namespace corvane::test
