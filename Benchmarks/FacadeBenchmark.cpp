// A facade call (serializer, the three middlewares with a valid token, the Qt Network transport,
// the response reader and the conversion to domain records) must cost little more than a bare
// GET of the same body from the same local server: the target is 1.3 times the bare request.
#include "Facade/Session/SessionStore.h"
#include "Secrets/InMemorySecretStore.h"

#include "../Tests/Core/Facade/FacadeTestOperations.h"
#include "../Tests/Support/AwaitTask.h"

#include "RouteServer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

using namespace corvane;

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "bench_facade";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The body is a member initialised before the constructor runs, so the route can serve it and the
// bare GET can compare against the same bytes.
struct Setup {
    QByteArray body = facadetest::accessDocument().toJson(QJsonDocument::Compact);
    std::unique_ptr<bench::ServerThread> server;

    Setup() {
        // The application has to exist before the server and the network classes that rely on it.
        application();
        server =
            std::make_unique<bench::ServerThread>(QHash<QByteArray, QByteArray>{{"/v1/me/access", body}});
    }
};

} // namespace

static void BM_FacadeGetAccess(benchmark::State& state) {
    Setup setup;
    auto session = std::make_shared<SessionStore>(std::make_shared<InMemorySecretStore>(),
                                                  [] { return QDateTime::currentDateTimeUtc(); });
    // The server has a route for the access document alone, with none for a refresh, so the token
    // is given a day to stay valid throughout the run.
    corvane::test::await(session->store(
        {QStringLiteral("access"), QDateTime::currentDateTimeUtc().addDays(1)}, QStringLiteral("refresh")));
    const CorvaneVPNAPI api(setup.server->baseURL(), session, QStringLiteral("Bench"));
    for (auto _ : state) {
        const Access access = test::await(facadetest::access(api));
        // Checking a converted field shows that the answer went all the way through to the domain
        // record.
        if (access.planName != QLatin1String("Plus"))
            state.SkipWithError("the facade read the wrong access");
        benchmark::DoNotOptimize(access);
    }
}
BENCHMARK(BM_FacadeGetAccess)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_BareGetOfTheSameBody(benchmark::State& state) {
    Setup setup;
    // One manager serves all rounds, so its connection can be reused and set-up isn't paid for on
    // each request.
    QNetworkAccessManager manager;
    // The route is "/v1/me/access" and only "/me/access" is added here, so the base address has to
    // bring the "/v1".
    const QUrl url(setup.server->baseURL().toString() + QStringLiteral("/me/access"));
    for (auto _ : state) {
        QNetworkReply* reply = manager.get(QNetworkRequest(url));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The signal isn't repeated for a reply that has already finished, so entering the loop
        // then would wait for ever.
        if (!reply->isFinished())
            loop.exec();
        const QByteArray bytes = reply->readAll();
        // A failed request is caught here too, as its bytes differ from the served body.
        if (bytes != setup.body)
            state.SkipWithError("the GET read the wrong body");
        benchmark::DoNotOptimize(bytes);
        // The reply is freed once an event loop runs again, such as the next round's.
        reply->deleteLater();
    }
}
BENCHMARK(BM_BareGetOfTheSameBody)->Unit(benchmark::kMicrosecond)->UseRealTime();
