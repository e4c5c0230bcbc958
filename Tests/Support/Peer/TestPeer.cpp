// A second process for cross-process tests. Commands:
//   defaults-set <suite> <key> <text>   stores text under the key
//   defaults-get <suite> <key>          prints the stored text
//   notify-post <name>                  posts the notification
//   notify-wait <name> <ms>             prints "ready", then exits 0 once the name is posted
//   widget-request <ms since 1970> connect [placeID] | disconnect
//                                       posts a widget request into the app group with that stamp
#include "DarwinNotifications/DarwinNotificationCenter.h"
#include "Defaults/Defaults.h"
#include "SharedStatusStore.h"
#include "WidgetRequestInbox.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QTimer>

#include <cstdio>

using namespace corvane::platform;

namespace {

// Lets the bus take what was sent before the connection closes.
void flushBus() {
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
}

} // namespace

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
        flushBus();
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
    if (command == QStringLiteral("widget-request") && args.size() >= 3) {
        bool ok = false;
        const qint64 stamp = args[1].toLongLong(&ok);
        if (!ok)
            return 64;
        const auto request =
            args[2] == QStringLiteral("disconnect")
                ? corvane::WidgetRequest::disconnect()
                : corvane::WidgetRequest::connect(args.size() > 3 ? std::optional(args[3]) : std::nullopt);
        corvane::WidgetRequestInbox::post(request, corvane::SharedStatusStore::defaults(),
                                          QDateTime::fromMSecsSinceEpoch(stamp, Qt::UTC));
        flushBus();
        return 0;
    }
    std::fprintf(stderr, "unknown command\n");
    return 64;
}
