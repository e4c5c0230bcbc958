#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace corvane::test {

// The development service, run as its own process from the build's program folder. The
// constructor returns once it listens.
class DevServiceProcess {
public:
    explicit DevServiceProcess(const QStringList& flags = {});
    ~DevServiceProcess();

    bool isReady() const { return m_baseURL.isValid(); }
    // "http://127.0.0.1:<port>/v1".
    const QUrl& baseURL() const { return m_baseURL; }
    // The code the service printed for the address; empty when none came in time.
    QString signInCode(const QString& email);
    // The rest of the next line the service printed that starts with the prefix; empty when none
    // came in time.
    QString printed(const QByteArray& prefix);
    // Every line printed up to and including the next one that starts with the prefix, each as printed
    // with its line end; none when no such line came in time.
    QByteArrayList linesThrough(const QByteArray& prefix);

private:
    QProcess m_process;
    QUrl m_baseURL;
};

// A bare request to the service, outside the client, with what it answered.
struct RawAnswer {
    int status = 0;
    QByteArray contentType;
    QJsonDocument json;
};
RawAnswer rawRequest(const QUrl& baseURL, const QByteArray& method, const QString& path,
                     const QString& bearer = {}, const QByteArray& body = {});

} // namespace corvane::test
