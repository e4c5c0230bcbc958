// The notifications page at 10, 1,000 and 10,000 items listed, offscreen over the notification
// model and a local server answering its inbox a page of 20 at a time, as the service does; the
// longer lists are reached as a person reaches them, by asking for older pages. Measured: opening
// the page (made, its reload answered, laid out and painted), an item arriving (the inbox reloaded
// with one more at the top), "Show Older" (the next page appended) and the minute tick. Each
// reports the longest stall of the main event loop during the operation (stall_ms; goal: one
// frame, 16 ms; an arrival's includes reading the reloaded page) and the heap the operation left
// held (heap_kb), which should grow with the rows on screen and the items that came rather than
// with the list.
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

constexpr int kPerPage = 20;
// The pages the service holds beyond those listed, for the rounds of "Show Older".
constexpr int kPagesBeyond = 40;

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
    const qsizetype total = items.size();
    QJsonArray data;
    for (qsizetype i = qsizetype(page - 1) * kPerPage; i < std::min(total, qsizetype(page) * kPerPage); ++i)
        data.append(items.at(i));
    return QJsonDocument(
               QJsonObject{{"data", data},
                           {"meta", QJsonObject{{"lastPage",
                                                 std::max<qsizetype>(1, (total + kPerPage - 1) / kPerPage)},
                                                {"page", page},
                                                {"perPage", kPerPage},
                                                {"total", total}}}})
        .toJson(QJsonDocument::Compact);
}

QByteArray pagePath(int page) {
    return "/v1/notifications?page=" + QByteArray::number(page) + "&perPage=" + QByteArray::number(kPerPage);
}

struct Inbox {
    explicit Inbox(int count, int pagesBeyond = 0)
        : server(
              QHash<QByteArray, QByteArray>{{"/v1/notifications/unread-count", R"({"data":{"unread":3}})"}}),
          session(std::make_shared<SessionStore>(std::make_shared<InMemorySecretStore>(),
                                                 [] { return QDateTime::currentDateTimeUtc(); })),
          api(server.baseURL(), session, QStringLiteral("Bench")),
          defaults(QStringLiteral("bench-inbox"), folder.filePath(QStringLiteral("defaults.plist"))),
          model(&api, QStringLiteral("com.hollin.corvanevpn"), &defaults), clock(kNow), listed(count) {
        for (int i = 0; i < count + pagesBeyond * kPerPage; ++i)
            items.append(itemJson(QStringLiteral("n%1").arg(i), i));
        publish();
        test::await(session->store({QStringLiteral("access"), QDateTime::currentDateTimeUtc().addDays(1)},
                                   QStringLiteral("refresh")));
        test::await(model.start(QStringLiteral("d0")));
        test::await(model.reload());
        list();
    }
    // Every page of the service's inbox as it stands.
    void publish() {
        for (int page = 1; (page - 1) * kPerPage < items.size(); ++page)
            server.setRoute(pagePath(page), pageBody(items, page));
    }
    // As many listed as the page is measured with, by "Show Older" as a person has them.
    void list() {
        while (model.items().size() < listed && model.hasMore())
            test::await(model.loadMore());
        // What the pages left to lay out and paint is done before the round.
        if (view)
            settle(*view);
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
    // The service has one more, at the top; the reload it brings lists the first page again.
    void arrive(int round) {
        items.prepend(itemJson(QStringLiteral("a%1").arg(round), 0));
        publish();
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
    int listed;
    QJsonArray items;
    std::unique_ptr<NotificationsView> view;
};

void BM_InboxOpen(benchmark::State& state) {
    bench::pageApplication("bench_inbox");
    Inbox inbox(int(state.range(0)));
    // Its reload listed the first page again: the next round opens on the whole list.
    bench::measureRounds(state, [&] { inbox.open(); },
                         {.before = [&] { inbox.list(); },
                          .after =
                              [&] {
                                  inbox.view.reset();
                                  QCoreApplication::processEvents();
                              }});
}

// A notification arrives while the page shows: the inbox reloads with it at the top, and lists
// its first page again.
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
                         {.before = [&] {
                             inbox.list();
                             inbox.arrive(round++);
                         }});
}

void BM_InboxShowOlder(benchmark::State& state) {
    bench::pageApplication("bench_inbox");
    Inbox inbox(int(state.range(0)), kPagesBeyond);
    inbox.open();
    inbox.list();
    bench::measureRounds(state, [&] {
        if (QAbstractButton* older = inbox.olderButton())
            older->click();
        inbox.awaitLoaded();
    });
}

// A minute on, the relative times turn: the rows on screen are painted again, none is remade.
void BM_InboxMinuteTick(benchmark::State& state) {
    bench::pageApplication("bench_inbox");
    Inbox inbox(int(state.range(0)));
    inbox.open();
    inbox.list();
    bench::measureRounds(state, [&] {
        inbox.clock.advance(std::chrono::minutes(1));
        settle(*inbox.view);
    });
}

} // namespace

// A round's set-up lists the whole inbox again, and the service has only so many older pages.
BENCHMARK(BM_InboxOpen)->Arg(10)->Arg(1000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InboxArrival)->Arg(10)->Arg(1000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InboxShowOlder)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(kPagesBeyond)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InboxMinuteTick)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
