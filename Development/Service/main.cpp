// The development service: the service API on 127.0.0.1 over one seeded account in memory, for
// the run command and for tests. It prints its base address first, then each sign-in code.
// While it runs, lines on its standard input change how it answers, as its flags do: "fail OP[=STATUS]",
// "delay MS" or "delay OP=MS", and "recover"; it confirms each line it applied with "ok " and the line.

#include "AccountState.h"
#include "ProbePorts.h"
#include "ServiceServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace corvane;
using namespace corvane::development;

namespace {

// Lines carry what requests sent (an e-mail address, a phone number): a control or format character
// could forge a line or drive the terminal, so each one is printed as its code point.
QString printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isPrint(c))
            out += QString::fromUcs4(&c, 1);
        else
            out += QStringLiteral("\\u{%1}").arg(quint32(c), 0, 16);
    }
    return out;
}

void say(const QString& line) {
    std::printf("%s\n", printable(line).toUtf8().constData());
    std::fflush(stdout);
}

// "listDevices" or "listDevices=503".
bool addFailure(ServiceServer& server, const QString& text) {
    const QStringList parts = text.split(QLatin1Char('='));
    const auto id = fromRawValue<api::OperationID>(parts.first());
    bool isNumber = true;
    const int status = parts.size() > 1 ? parts[1].toInt(&isNumber) : 500;
    if (!id || parts.size() > 2 || !isNumber || status < 400 || status > 599)
        return false;
    server.failOperation(*id, status);
    return true;
}

// "400" for every operation, or "listDevices=400" for one.
bool addDelay(ServiceServer& server, const QString& text) {
    const QStringList parts = text.split(QLatin1Char('='));
    bool isNumber = false;
    const int milliseconds = parts.last().toInt(&isNumber);
    if (parts.size() > 2 || !isNumber || milliseconds < 0)
        return false;
    const std::chrono::milliseconds delay(milliseconds);
    if (parts.size() == 1) {
        server.delayAll(delay);
        return true;
    }
    const auto id = fromRawValue<api::OperationID>(parts.first());
    if (!id)
        return false;
    server.delayOperation(*id, delay);
    return true;
}

// Applies one control line; false for a line it doesn't know.
bool applyControl(ServiceServer& server, const QString& line) {
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (line == QLatin1String("recover")) {
        server.recover();
        return true;
    }
    if (line.startsWith(QLatin1String("fail ")))
        return addFailure(server, argument);
    if (line.startsWith(QLatin1String("delay ")))
        return addDelay(server, argument);
    return false;
}

// Reads the control lines as they come; the end of the input ends the reading, not the service.
void followControlLines(ServiceServer& server) {
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &server);
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, &server, [&server, notifier, pending] {
        char buffer[512];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            notifier->setEnabled(false);
            return;
        }
        pending->append(buffer, qsizetype(count));
        for (qsizetype end = pending->indexOf('\n'); end >= 0; end = pending->indexOf('\n')) {
            const QString line = QString::fromUtf8(pending->left(end)).trimmed();
            pending->remove(0, end + 1);
            say((applyControl(server, line) ? QStringLiteral("ok ") : QStringLiteral("refused ")) + line);
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-dev-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The development service: the service API on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on (0: any free one)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the account's data."),
                                  QStringLiteral("number"), QStringLiteral("1"));
    const QCommandLineOption fail(QStringLiteral("fail"),
                                  QStringLiteral("Answer every request of the operation with a problem "
                                                 "(OPERATION or OPERATION=STATUS; repeatable)."),
                                  QStringLiteral("operation"));
    const QCommandLineOption accessSeconds(
        QStringLiteral("access-token-seconds"),
        QStringLiteral("Lifetime of a session's access token (default 900)."), QStringLiteral("seconds"),
        QStringLiteral("900"));
    const QCommandLineOption delay(
        QStringLiteral("delay"),
        QStringLiteral("Answer every request after a delay (MS), or the requests of "
                       "one operation (OPERATION=MS; repeatable)."),
        QStringLiteral("delay"));
    parser.addOptions({port, seed, fail, accessSeconds, delay});
    parser.process(app);

    bool portIsNumber = false;
    const uint portNumber = parser.value(port).toUInt(&portIsNumber);
    if (!portIsNumber || portNumber > 65535) {
        std::fprintf(stderr, "--port takes a number from 0 to 65535\n");
        return 2;
    }

    bool secondsIsNumber = false;
    const qint64 lifetime = parser.value(accessSeconds).toLongLong(&secondsIsNumber);
    if (!secondsIsNumber || lifetime < 1) {
        std::fprintf(stderr, "--access-token-seconds takes a number of seconds, at least 1\n");
        return 2;
    }

    AccountState account(parser.value(seed).toUInt());
    account.accessLifetimeSeconds = lifetime;
    ProbePorts probes;
    for (ServedLocation& served : account.locations) {
        const quint8 load = served.location.loadBand == QLatin1String("low")      ? 20
                            : served.location.loadBand == QLatin1String("medium") ? 55
                                                                                  : 85;
        const quint16 probePort = probes.open(served.probeDelay, load);
        if (probePort != 0)
            served.location.probe = Schemas::LocationProbe{QStringLiteral("127.0.0.1"), probePort};
    }

    ServiceServer server(account, allHandlers(say));
    for (const QString& operation : parser.values(fail))
        if (!addFailure(server, operation)) {
            std::fprintf(stderr, "--fail takes an operation identifier, optionally =STATUS: %s\n",
                         qPrintable(operation));
            return 2;
        }
    for (const QString& each : parser.values(delay))
        if (!addDelay(server, each)) {
            std::fprintf(stderr, "--delay takes milliseconds, or an operation identifier and =MS: %s\n",
                         qPrintable(each));
            return 2;
        }
    const quint16 listening = server.listen(QHostAddress::LocalHost, quint16(portNumber));
    if (listening == 0) {
        std::fprintf(stderr, "can't listen on 127.0.0.1:%u\n", portNumber);
        return 2;
    }
    followControlLines(server);
    // Whoever started us reads the address from this first line.
    say(QStringLiteral("listening on http://127.0.0.1:%1%2").arg(listening).arg(ServiceServer::basePath()));
    return app.exec();
}
