// The development tunnel extension: answers the application over the extension link as a real
// extension would, and carries no traffic. Tests start it with flags that make it misbehave.

#include "ExtensionServer.h"

#include <Bundle/Bundle.h>
#include <TunnelProvider/ExtensionSocket.h>

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace corvane;

// Turns the flags into a Behaviour, makes the chosen folder the main bundle, and hands socket path
// and Behaviour to an ExtensionServer that runs under Qt's event loop. The order matters: the
// application object comes first because parsing and the default bundle folder use it, and the
// ready line is printed only once listen() has succeeded. Exit code 2 means the socket could not
// be set up.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption id(QStringLiteral("extension-id"), QStringLiteral("Bundle identifier to serve."),
                                QStringLiteral("id"), QStringLiteral("com.hollin.corvanevpn.mac.tunnel"));
    const QCommandLineOption refuse(QStringLiteral("refuse-start"), QStringLiteral("Fail every start."));
    const QCommandLineOption stall(QStringLiteral("stall"), QStringLiteral("Never answer."));
    const QCommandLineOption ignoreConfig(QStringLiteral("ignore-config"),
                                          QStringLiteral("Answer setConfig with nothing."));
    const QCommandLineOption quit(QStringLiteral("quit-after-connected"),
                                  QStringLiteral("Exit this many milliseconds after connecting."),
                                  QStringLiteral("ms"));
    const QCommandLineOption delay(QStringLiteral("connect-delay"),
                                   QStringLiteral("Milliseconds from connecting to connected."),
                                   QStringLiteral("ms"), QStringLiteral("50"));
    const QCommandLineOption journal(
        QStringLiteral("journal"), QStringLiteral("Append each call to this file."), QStringLiteral("file"));
    const QCommandLineOption bundle(QStringLiteral("bundle"),
                                    QStringLiteral("Folder of the bundle to serve (default: the program's)."),
                                    QStringLiteral("folder"));
    parser.addOptions({id, refuse, stall, ignoreConfig, quit, delay, journal, bundle});
    // Ends the process itself on --help or an unknown option, so nothing below runs with a
    // half-read command line.
    parser.process(app);
    platform::Bundle::setMain(platform::Bundle::fromDirectory(
        parser.isSet(bundle) ? parser.value(bundle) : QCoreApplication::applicationDirPath()));

    development::Behaviour behaviour;
    behaviour.refuseStart = parser.isSet(refuse);
    behaviour.stall = parser.isSet(stall);
    behaviour.ignoreConfig = parser.isSet(ignoreConfig);
    // Text that isn't a number becomes 0 ms here; the 50 applies only when the flag is absent.
    behaviour.connectDelay = std::chrono::milliseconds(parser.value(delay).toInt());
    // Set only on request: an absent flag would read as an empty string, which toInt() turns into
    // 0, a delay of its own rather than no quitting.
    if (parser.isSet(quit))
        behaviour.quitAfterConnected = std::chrono::milliseconds(parser.value(quit).toInt());
    behaviour.journalPath = parser.value(journal);

    const auto path = platform::ExtensionSocket::path(parser.value(id));
    // The folder is prepared only once the identifier has given a path.
    if (!path || !platform::ExtensionSocket::prepareDirectory()) {
        std::fprintf(stderr, "no socket folder for this extension\n");
        return 2;
    }
    development::ExtensionServer server(*path, behaviour);
    if (!server.listen()) {
        std::fprintf(stderr, "can't listen on the extension socket\n");
        return 2;
    }
    // Whoever started us waits for this line before talking to us.
    std::printf("ready\n");
    // Into a pipe stdout is buffered in full, so without the flush the line would stay here while
    // exec() runs and the waiting program would hang.
    std::fflush(stdout);
    return app.exec();
}
