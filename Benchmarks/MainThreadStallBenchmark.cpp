// The longest time the main thread stops turning its event loop while the session is signed in,
// refreshed, a setting is written and taken back and the session signed out, with the real Secret
// Service behind the keychain: the goal is one frame (16 ms) at most. (The stalls of page switches,
// the sign-in screens and connecting, with the whole window, are bench_startup's.) The "blocking" runs do the
// same keychain work the synchronous way, for comparison.
#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/Session/SessionStore.h"
#include "Secrets/KeychainStore.h"

#include "../Tests/Core/Facade/FacadeTestOperations.h"
#include "../Tests/Support/AwaitTask.h"

#include "RouteServer.h"
#include "StallMeter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <memory>

using namespace corvane;

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "bench_main_thread_stall";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

const QDateTime kNow = QDateTime::currentDateTimeUtc();

QByteArray sessionData(const QString& access, const QString& refresh) {
    return facadetest::sessionDocument(access, refresh, kNow).toJson(QJsonDocument::Compact);
}

struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<bench::ServerThread> server;
    std::shared_ptr<KeychainStore> secrets;
    std::shared_ptr<SessionStore> session;
    std::unique_ptr<CorvaneVPNAPI> api;
    std::unique_ptr<platform::Defaults> defaults;

    Setup() {
        application();
        QJsonObject signedIn =
            facadetest::sessionDocument(QStringLiteral("access-1"), QStringLiteral("refresh-1"), kNow)
                .object()
                .value(QStringLiteral("data"))
                .toObject();
        const QJsonObject verified{{"status", "authenticated"}, {"isNewUser", false}, {"session", signedIn}};
        server = std::make_unique<bench::ServerThread>(QHash<QByteArray, QByteArray>{
            {"/v1/auth/verify",
             QJsonDocument(QJsonObject{{"data", verified}}).toJson(QJsonDocument::Compact)},
            {"/v1/auth/refresh", sessionData(QStringLiteral("access-2"), QStringLiteral("refresh-2"))},
            {"/v1/me",
             QJsonDocument(QJsonObject{{"data", facadetest::userJson()}}).toJson(QJsonDocument::Compact)},
        });
        secrets = std::make_shared<KeychainStore>(QStringLiteral("com.hollin.corvanevpn.bench-") +
                                                      QUuid::createUuid().toString(QUuid::Id128),
                                                  std::nullopt, std::nullopt, false);
        session = std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
        api = std::make_unique<CorvaneVPNAPI>(server->baseURL(), session, QStringLiteral("Bench"));
        api->installRefresher();
        defaults = std::make_unique<platform::Defaults>(QStringLiteral("bench"),
                                                        dir.filePath(QStringLiteral("bench")));
    }
    ~Setup() {
        try {
            secrets->remove(Secret::refreshToken);
        } catch (...) {
        }
    }
};

// Signs in, lets the access token run out and refreshes it, writes a setting and takes it back,
// and signs out; every step on the main thread's event loop.
void signInRefreshWriteAndSignOut(Setup& setup, int round) {
    test::await(setup.api->verifyOtp(QStringLiteral("ada@example.com"), QStringLiteral("123456"), false));
    test::await(
        setup.session->store({QStringLiteral("access-old"), QDateTime::currentDateTimeUtc()}, std::nullopt));
    test::await(setup.session->validAccessToken());
    setup.defaults->set(round, QStringLiteral("round"));
    test::await(setup.defaults->takeObjectWhenFree(QStringLiteral("round")));
    test::await(setup.session->signOut());
}

} // namespace

static void BM_LongestMainThreadStall(benchmark::State& state) {
    Setup setup;
    test::await(setup.session->load());
    double longest = 0;
    int round = 0;
    for (auto _ : state) {
        bench::StallMeter meter;
        signInRefreshWriteAndSignOut(setup, ++round);
        // Let the writer threads finish while the loop turns.
        test::await(setup.session->load());
        longest = std::max(longest, meter.longestMs());
    }
    setup.defaults->synchronize();
    state.counters["longest_stall_ms"] = longest;
}
BENCHMARK(BM_LongestMainThreadStall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The same keychain work done synchronously on the main thread: one write and one read.
static void BM_BlockingKeychainWriteAndRead(benchmark::State& state) {
    Setup setup;
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        setup.secrets->writeString(QStringLiteral("refresh-x"), Secret::refreshToken);
        benchmark::DoNotOptimize(setup.secrets->readString(Secret::refreshToken));
        longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
    }
    state.counters["longest_stall_ms"] = longest;
}
BENCHMARK(BM_BlockingKeychainWriteAndRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
