// A second process for cross-process tests. Commands:
//   defaults-set <suite> <key> <text>   stores text under the key
//   defaults-get <suite> <key>          prints the stored text
//   notify-post <name>                  posts the notification
//   notify-wait <name> <ms>             prints "ready", then exits 0 once the name is posted
#include "DarwinNotifications/DarwinNotificationCenter.h"
#include "Defaults/Defaults.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QTimer>

#include <cstdio>

using namespace corvane::platform;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);

    if (command == QStringLiteral("defaults-set") && args.size() == 4) {
        Defaults* suite = Defaults::suite(args[1]);
        return suite && suite->set(args[3], args[2]) ? 0 : 1;
    }
    if (command == QStringLiteral("defaults-get") && args.size() == 3) {
        Defaults* suite = Defaults::suite(args[1]);
        std::fputs(qPrintable(suite ? suite->string(args[2]).value_or(QString()) : QString()), stdout);
        return 0;
    }
    if (command == QStringLiteral("notify-post") && args.size() == 2) {
        DarwinNotificationCenter::shared().post(args[1]);
        // Let the bus take the message before the connection closes.
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
        return 0;
    }
    if (command == QStringLiteral("notify-wait") && args.size() == 3) {
        auto& center = DarwinNotificationCenter::shared();
        if (!center.isAvailable())
            return 2;
        center.observe(args[1], &app, [] { QCoreApplication::exit(0); });
        QTimer::singleShot(args[2].toInt(), &app, [] { QCoreApplication::exit(1); });
        // The center is listening on the bus once it exists; the test posts after reading this line.
        std::puts("ready");
        std::fflush(stdout);
        return app.exec();
    }
    std::fprintf(stderr, "unknown command\n");
    return 64;
}
