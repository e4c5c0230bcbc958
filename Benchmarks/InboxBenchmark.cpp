// The notifications page at 10, 1,000 and 10,000 items, offscreen over the notification model and
// a local server answering its inbox: opening the page (made, its reload answered, laid out and
// painted), an item arriving (the inbox reloaded with one more at the top), "Show Older" (a page
// of 20 appended) and the minute tick. Each reports the longest stall of the main event loop during
// the operation (stall_ms; goal: one frame, 16 ms; an arrival's includes reading the reloaded page)
// and the heap the operation left held (heap_kb), which should grow with the rows on screen and
// the items that came rather than with the list.
#include "Views/Inbox/NotificationsView.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Notifications/NotificationsModel.h"
#include "Secrets/InMemorySecretStore.h"
#include "Support/ManualClock.h"

#include "../Tests/Support/AwaitTask.h"

#include "PageBench.h"
#include "RouteServer.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace corvane;
using bench::settle;

namespace {

constexpr int kOlderPage = 20;

const QDateTime kNow = QDateTime(QDate(2027, 5, 2), QTime(12, 0), Qt::UTC);

// Every item its own text, of one to four lines, as a real inbox has: no two rows share a
// measurement.
QString bodyText(const QString& id, int age) {
    static const char* sentences[] = {
        "Someone signed in from Firefox on Linux in Berlin.",
        "We'll charge your saved card for another year of CorvaneVPN, and your plan goes on as it is.",
        "A new server location opened near you; connect to it from the locations list.",
        "Your team has a new member, who can now use the dedicated addresses you share.",
    };
    QString body = QStringLiteral("%1 (%2)").arg(QLatin1String(sentences[age % 4]), id);
    for (int more = 0; more < age % 3; ++more)
        body += QLatin1Char(' ') + QLatin1String(sentences[(age + more + 1) % 4]);
    return body;
}

QJsonObject itemJson(const QString& id, int age) {
    static const char* categories[] = {"security", "account", "renewal", "announcement", "service"};
    const bool read = age % 3 != 0;
    QJsonObject item{{"id", id},
                     {"category", categories[age % 5]},
                     {"title", QStringLiteral("Notification %1").arg(id)},
                     {"body", bodyText(id, age)},
                     {"link", age % 4 ? QString() : QStringLiteral("corvanevpn://devices")},
                     {"read", read},
                     {"createdAt", kNow.addSecs(-600 * age).toString(Qt::ISODate)}};
    if (read)
        item.insert("readAt", kNow.toString(Qt::ISODate));
    return item;
}

QByteArray pageBody(const QJsonArray& items, int page) {
    return QJsonDocument(QJsonObject{{"data", items},
                                     {"meta", QJsonObject{{"lastPage", 1'000'000},
                                                          {"page", page},
                                                          {"perPage", 20},
                                                          {"total", 1'000'000}}}})
        .toJson(QJsonDocument::Compact);
}

QByteArray pagePath(int page) {
    return "/v1/notifications?page=" + QByteArray::number(page) + "&perPage=20";
}

struct Inbox {
    explicit Inbox(int count)
        : server(
              QHash<QByteArray, QByteArray>{{"/v1/notifications/unread-count", R"({"data":{"unread":3}})"}}),
          session(std::make_shared<SessionStore>(std::make_shared<InMemorySecretStore>(),
                                                 [] { return QDateTime::currentDateTimeUtc(); })),
          api(server.baseURL(), session, QStringLiteral("Bench")),
          defaults(QStringLiteral("bench-inbox"), folder.filePath(QStringLiteral("defaults.plist"))),
          model(&api, QStringLiteral("com.hollin.corvanevpn"), &defaults), clock(kNow) {
        for (int i = 0; i < count; ++i)
            items.append(itemJson(QStringLiteral("n%1").arg(i), i));
        server.setRoute(pagePath(1), pageBody(items, 1));
        test::await(session->store({QStringLiteral("access"), QDateTime::currentDateTimeUtc().addDays(1)},
                                   QStringLiteral("refresh")));
        test::await(model.start(QStringLiteral("d0")));
    }
    // Until the inbox's answer is in and shown.
    void awaitLoaded() {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&model, &NotificationsModel::loadingChanged, &loop, &QEventLoop::quit);
        deadline.start(std::chrono::seconds(30));
        while (model.loading() && deadline.isActive())
            loop.exec();
        if (view)
            settle(*view);
    }
    void open() {
        view = std::make_unique<NotificationsView>(
            model, [](SettingsPane) { return true; }, clock);
        view->resize(760, 900);
        view->show();
        settle(*view);
        awaitLoaded();
    }
    // The service has one more, at the top.
    void arrive(int round) {
        items.prepend(itemJson(QStringLiteral("a%1").arg(round), 0));
        server.setRoute(pagePath(1), pageBody(items, 1));
    }
    // The service's next page of older items.
    void older() {
        ++olderPage;
        QJsonArray page;
        for (int i = 0; i < kOlderPage; ++i)
            page.append(itemJson(QStringLiteral("o%1-%2").arg(olderPage).arg(i),
                                 10'000 + olderPage * kOlderPage + i));
        server.setRoute(pagePath(olderPage), pageBody(page, olderPage));
    }
    QAbstractButton* olderButton() const {
        return view->findChild<QAbstractButton*>(QStringLiteral("showOlder"));
    }

    QTemporaryDir folder;
    bench::ServerThread server;
    std::shared_ptr<SessionStore> session;
    CorvaneVPNAPI api;
    platform::Defaults defaults;
    NotificationsModel model;
    ManualClock clock;
    QJsonArray items;
    int olderPage = 1;
    std::unique_ptr<NotificationsView> view;
};

void BM_InboxOpen(benchmark::State& state) {
    bench::pageApplication("bench_inbox");
    Inbox inbox(int(state.range(0)));
    bench::measureRounds(state, [&] { inbox.open(); }, {.after = [&] {
                             inbox.view.reset();
                             QCoreApplication::processEvents();
                         }});
}

// A notification arrives while the page shows: the inbox reloads with it at the top.
void BM_InboxArrival(benchmark::State& state) {
    bench::pageApplication("bench_inbox");
    Inbox inbox(int(state.range(0)));
    inbox.open();
    int round = 0;
    bench::measureRounds(state,
                         [&] {
                             inbox.model.notificationArrived({});
                             inbox.awaitLoaded();
                         },
                         {.before = [&] { inbox.arrive(round++); }});
}

void BM_InboxShowOlder(benchmark::State& state) {
    bench::pageApplication("bench_inbox");
    Inbox inbox(int(state.range(0)));
    inbox.open();
    bench::measureRounds(state,
                         [&] {
                             if (QAbstractButton* older = inbox.olderButton())
                                 older->click();
                             inbox.awaitLoaded();
                         },
                         {.before = [&] { inbox.older(); }});
}

// A minute on, the relative times turn: the rows on screen are painted again, none is remade.
void BM_InboxMinuteTick(benchmark::State& state) {
    bench::pageApplication("bench_inbox");
    Inbox inbox(int(state.range(0)));
    inbox.open();
    bench::measureRounds(state, [&] {
        inbox.clock.advance(std::chrono::minutes(1));
        settle(*inbox.view);
    });
}

} // namespace

BENCHMARK(BM_InboxOpen)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InboxArrival)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InboxShowOlder)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InboxMinuteTick)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
