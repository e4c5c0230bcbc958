// A second process for cross-process tests. Commands:
//   defaults-set <suite> <key> <text>   stores text under the key
//   defaults-get <suite> <key>          prints the stored text
//   defaults-set-and-quit <suite> <key> <text>
//                                       stores text under the key, lets the application object go,
//                                       then prints "on-disk" or "pending"
//   notify-post <name>                  posts the notification
//   notify-wait <name> <ms>             prints "ready" once it listens, then exits 0 once the name
//                                       is posted
//   widget-request <ms since 1970> connect [placeID] | disconnect
//                                       posts a widget request into the app group with that stamp
//   shared-status                       prints the app group's status as JSON, read as the widgets do
//   start <bus name> [address …]        starts as the application does: prints "primary" when it is
//                                       the only instance, else hands the addresses over and prints
//                                       "handed-off"
#include "CrashReporter/CoreDumps.h"
#include "DarwinNotifications/DarwinNotificationCenter.h"
#include "Defaults/Defaults.h"
#include "SharedStatusStore.h"
#include "WebAuthentication/SingleInstance.h"
#include "WebAuthentication/Successor.h"
#include "WidgetRequestInbox.h"

#include "OwnNotifications.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

#include <sys/prctl.h>

using namespace corvane::platform;

namespace {

// Qt may send a process's signals out of order, so a round trip after posting proves nothing:
// the poster waits until its own posting comes back from the bus before it exits.
int exitOnceDelivered(corvane::test::OwnNotifications& own, const QString& name) {
    return own.waitFor(name) ? 0 : 3;
}

int setAndQuit(int argc, char** argv) {
    QString path;
    QString key;
    {
        QCoreApplication app(argc, argv);
        const QStringList args = app.arguments().mid(1);
        Defaults* suite = Defaults::suite(args[1]);
        if (!suite || !suite->set(args[3], args[2]))
            return 1;
        path = suite->filePath();
        key = args[2];
    }
    std::puts(Defaults(QStringLiteral("peer-check"), path).string(key) ? "on-disk" : "pending");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && qstrcmp(argv[1], "defaults-set-and-quit") == 0)
        return setAndQuit(argc, argv);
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
        corvane::test::OwnNotifications own;
        DarwinNotificationCenter::shared().post(args[1]);
        return exitOnceDelivered(own, args[1]);
    }
    if (command == QStringLiteral("notify-wait") && args.size() == 3) {
        auto& center = DarwinNotificationCenter::shared();
        if (!center.isAvailable())
            return 2;
        center.observe(args[1], &app, [] { QCoreApplication::exit(0); });
        QTimer::singleShot(args[2].toInt(), &app, [] { QCoreApplication::exit(1); });
        // The test posts after reading this line, so it comes once the bus took the subscription.
        center.whenListening(&app, [] {
            std::puts("ready");
            std::fflush(stdout);
        });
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
        corvane::test::OwnNotifications own;
        corvane::WidgetRequestInbox::post(request, corvane::SharedStatusStore::defaults(),
                                          QDateTime::fromMSecsSinceEpoch(stamp, Qt::UTC));
        return exitOnceDelivered(own, corvane::WidgetRequestInbox::notification);
    }
    if (command == QStringLiteral("shared-status") && args.size() == 1) {
        const QByteArray json = corvane::coding::encodeJsonBytes(corvane::SharedStatusStore::read(),
                                                                 corvane::coding::platformDefaultCoding);
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        return 0;
    }
    if (command == QStringLiteral("core-dumps") && args.size() == 1) {
        // Whether a crash would leave a core file, before and after the program forbids them.
        const int before = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        const bool forbidden = corvane::platform::crash::forbidCoreDumps();
        std::printf("%d %d %d\n", before, int(forbidden), ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0));
        return 0;
    }
    if (command == QStringLiteral("hold") && args.size() == 2) {
        // Owns the name until its input closes: a predecessor on its way out.
        SingleInstance instance(args[1]);
        if (!instance.claim())
            return 1;
        std::puts("holding");
        std::fflush(stdout);
        std::getchar();
        return 0;
    }
    if (command == QStringLiteral("start") && args.size() >= 2) {
        SingleInstance instance(args[1]);
        if (instance.claim(Successor::predecessor(args))) {
            std::puts("primary");
            return 0;
        }
        for (const QString& address : SingleInstance::schemeAddresses(args.mid(2)))
            if (!SingleInstance::handOff(args[1], address))
                return 2;
        std::puts("handed-off");
        return 0;
    }
    std::fprintf(stderr, "unknown command\n");
    return 64;
}
