#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

namespace corvane::test {

// A stand-in run as its own process for one journey, killed at the end. What it prints is read
// while the event loop runs, so the composed program keeps going while a test waits for a line.
class StandInProcess {
public:
    StandInProcess(const QString& program, const QStringList& arguments);
    ~StandInProcess();
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    qint64 pid() const { return m_process.processId(); }
    // The rest of the next printed line that starts with the prefix; none when none came in time.
    std::optional<QString> nextLine(const QByteArray& prefix);
    // Writes one line to its standard input.
    void write(const QByteArray& line);

private:
    QProcess m_process;
    QList<QByteArray> m_lines;
};

// The development service, listening once made.
class DevService {
public:
    explicit DevService(const QStringList& flags = {});

    bool isReady() const { return m_baseURL.isValid(); }
    // "http://127.0.0.1:<port>/v1".
    const QUrl& baseURL() const { return m_baseURL; }
    // The code the service printed for the address; empty when none came in time.
    QString signInCode(const QString& email);
    // Changes how the running service answers, as its flags do ("fail listDevices=503", "delay
    // 1500", "recover"); true once the service confirmed it.
    bool control(const QString& line);

private:
    StandInProcess m_process;
    QUrl m_baseURL;
};

// The development tunnel extension under the application's identifier, answering once made.
class TunnelExtension {
public:
    TunnelExtension(const QString& extensionID, const QStringList& flags = {});

    bool isReady() const { return m_ready; }
    // The calls it received so far, one per line.
    QStringList journal() const;

private:
    QTemporaryDir m_dir;
    StandInProcess m_process;
    bool m_ready = false;
};

} // namespace corvane::test
