/*
 * Runs the development service as a child process and gives tests two ways to reach it: its
 * printed output and bare HTTP requests. The constructor starts the program and takes the base
 * address from its first printed line. Later reads share that one output stream and use it up, so
 * codes must be asked for in the order they are printed. The raw request keeps no state between
 * calls and needs only an address.
 */
#include "DevServiceProcess.h"
#include "StandInPaths/StandInPaths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace corvane::test {

namespace {

constexpr int timeoutMs = 10000;

} // namespace

DevServiceProcess::DevServiceProcess(const QStringList& flags) {
    // Errors go straight to the test's own error output; standard output stays readable here for
    // the printed codes.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Built into the same folder as the test programs.
    m_process.start(development::serviceProgram(), flags);
    // Its first line names the address it listens on.
    if (m_process.waitForStarted(timeoutMs) &&
        (m_process.canReadLine() || m_process.waitForReadyRead(timeoutMs))) {
        const QByteArray line = m_process.readLine().trimmed();
        // The prefix has 13 characters. Any other first line leaves the address empty, which
        // isReady() reports.
        if (line.startsWith("listening on "))
            m_baseURL = QUrl(QString::fromLatin1(line.mid(13)));
    }
    EXPECT_TRUE(isReady()) << "the development service didn't start";
}

DevServiceProcess::~DevServiceProcess() {
    m_process.kill();
    m_process.waitForFinished(timeoutMs);
}

QString DevServiceProcess::signInCode(const QString& email) {
    return printed("sign-in code for " + email.toUtf8() + ": ");
}

QString DevServiceProcess::printed(const QByteArray& prefix) {
    const QByteArrayList lines = linesThrough(prefix);
    return lines.isEmpty() ? QString() : QString::fromLatin1(lines.last().trimmed().mid(prefix.size()));
}

QByteArrayList DevServiceProcess::linesThrough(const QByteArray& prefix) {
    QByteArrayList lines;
    // The time limit applies to each wait for output, not to the whole search. Lines after the
    // match stay buffered for the next call.
    while (m_process.canReadLine() || m_process.waitForReadyRead(timeoutMs)) {
        while (m_process.canReadLine()) {
            lines.append(m_process.readLine());
            if (lines.last().startsWith(prefix))
                return lines;
        }
    }
    return {};
}

RawAnswer rawRequest(const QUrl& baseURL, const QByteArray& method, const QString& path,
                     const QString& bearer, const QByteArray& body) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(baseURL.toString() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer.toLatin1());
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // A reply that has already finished won't signal again, so the loop would idle until the
    // timer.
    if (!reply->isFinished())
        loop.exec();
    // The status stays 0 when no answer comes in time.
    RawAnswer answer;
    if (reply->isFinished()) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.contentType = reply->rawHeader("Content-Type");
        answer.json = QJsonDocument::fromJson(reply->readAll());
    }
    reply->abort();
    reply->deleteLater();
    return answer;
}

} // namespace corvane::test
