#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace corvane::test {

// The development tunnel extension, run as its own process from the path the build gives. It
// listens before the constructor returns; every call it gets is written to a journal.
class ExtensionProcess {
public:
    static inline const QString extensionID = QStringLiteral("com.hollin.corvanevpn.test.tunnel");

    explicit ExtensionProcess(const QStringList& flags = {});
    ~ExtensionProcess();

    bool isReady() const { return m_ready; }
    qint64 pid() const { return m_process.processId(); }
    // The calls received so far, one per line.
    QStringList journal() const;
    // Holds the process still (SIGSTOP) until resumed or killed: a hung extension.
    void freeze();
    void resume();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_ready = false;
    bool m_frozen = false;
};

} // namespace corvane::test
