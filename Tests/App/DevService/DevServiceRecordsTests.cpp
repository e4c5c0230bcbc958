// The development service's push installations, data export and threat checks through the real
// facade, and the failures it is told to give.

#include "DevServiceFixture.h"

#include "Problems/APIProblem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace corvane {
namespace {

using test::DevService;

// Builds a registration whose token, topic and version are fixed, so two calls with the same id
// differ in the permission alone. The device id is left unset for the caller to fill in.
PushRegistration registration(const QString& installationID, bool osPermission) {
    PushRegistration r;
    r.installationID = installationID;
    r.token = QByteArray::fromHex("0a0b0c0d");
    r.topic = QStringLiteral("com.corvanevpn.app");
    r.appVersion = QStringLiteral("1.0");
    r.osPermission = osPermission;
    return r;
}

TEST_F(DevService, APushInstallationIsRegisteredOnceAndSwitchedPerInstallation) {
    signIn();
    const PushInstallation first =
        test::await(api->registerPushInstallation(registration(QStringLiteral("inst-1"), false)));
    // Registered without the system's permission, the installation still counts as enabled: the
    // two flags are kept apart.
    EXPECT_TRUE(first.enabled);
    EXPECT_TRUE(first.isCurrent);
    // Registering again updates the same installation.
    EXPECT_TRUE(test::await(api->registerPushInstallation(registration(QStringLiteral("inst-1"), true)))
                    .osPermission);
    // Two registrations under one id must leave one entry; a second would mean the repeat was
    // added instead of merged.
    ASSERT_EQ(test::await(api->listPushInstallations()).size(), 1);

    EXPECT_FALSE(test::await(api->updatePushInstallation(QStringLiteral("inst-1"), false)).enabled);
    EXPECT_FALSE(test::await(api->listPushInstallations()).first().enabled);

    test::await(api->removePushInstallation(QStringLiteral("inst-1")));
    EXPECT_TRUE(test::await(api->listPushInstallations()).isEmpty());
    EXPECT_EQ(test::errorOf<APIProblem>(api->removePushInstallation(QStringLiteral("inst-1"))).status, 404);
    // The installation id is new and the rest is as accepted above, so the 404 can only be about
    // the device named.
    PushRegistration unknownDevice = registration(QStringLiteral("inst-2"), true);
    unknownDevice.deviceID = QStringLiteral("dev_0");
    EXPECT_EQ(test::errorOf<APIProblem>(api->registerPushInstallation(unknownDevice)).status, 404);
}

TEST_F(DevService, ADataExportIsPreparedThenFetchedWithTheAccountsRecords) {
    signIn();
    EXPECT_FALSE(test::await(api->getDataExport()).has_value());
    const DataExport asked = test::await(api->requestDataExport());
    EXPECT_EQ(asked.status, DataExport::Status::preparing);
    EXPECT_EQ(test::await(api->requestDataExport()).id, asked.id) << "one export is prepared at a time";
    // Has to come before the next getDataExport(): that single read is expected to report the
    // export ready, after which the download no longer answers 409.
    EXPECT_EQ(test::errorOf<APIProblem>(api->downloadDataExport(asked.id)).status, 409);

    const std::optional<DataExport> ready = test::await(api->getDataExport());
    ASSERT_TRUE(ready.has_value());
    EXPECT_EQ(ready->status, DataExport::Status::ready);
    // Bytes that aren't JSON give a null document and so an empty object, which makes the email
    // and device checks below fail rather than crash.
    const QJsonObject data = QJsonDocument::fromJson(test::await(api->downloadDataExport(asked.id))).object();
    EXPECT_EQ(data.value(QStringLiteral("user")).toObject().value(QStringLiteral("email")).toString(),
              test::kDevServiceEmail);
    EXPECT_FALSE(data.value(QStringLiteral("devices")).toArray().isEmpty());
    EXPECT_EQ(test::errorOf<APIProblem>(api->downloadDataExport(QStringLiteral("exp_0"))).status, 404);
}

TEST_F(DevService, ThreatChecksBlockTheKnownSitesOnly) {
    signIn();
    struct Case {
        QString domain;
        bool blocked;
    };
    // A name below a known site is blocked whatever its case. "notphishing.example" ends in the
    // same letters as "phishing.example" but has no dot before them, so matching on the bare
    // ending would block it wrongly.
    const Case cases[] = {
        {QStringLiteral("phishing.example"), true},
        {QStringLiteral("Login.Phishing.Example"), true},
        {QStringLiteral("notphishing.example"), false},
        {QStringLiteral("example.com"), false},
    };
    for (const Case& c : cases) {
        const ThreatCheck check = test::await(api->checkThreat(c.domain));
        EXPECT_EQ(check.blocked, c.blocked) << c.domain.toStdString();
        // A zone comes with a blocked site and is absent otherwise.
        EXPECT_EQ(check.zone.has_value(), c.blocked) << c.domain.toStdString();
    }
    EXPECT_EQ(test::errorOf<APIProblem>(api->checkThreat(QStringLiteral("not a site"))).status, 400);
    EXPECT_FALSE(test::await(api->reportThreat(QStringLiteral("odd.example"), ThreatReportKind::phishing,
                                               std::nullopt, QStringLiteral("Asked for my card")))
                     .isEmpty());
}

// Told to fail an operation, the service fails it with the status named, and only it.
class DevServiceFailingNewOperations : public DevService {
protected:
    // Each --fail takes one operation, with a status after "=" or without one; listSessions has
    // none and is expected to fail with 500. None of the three is needed for signing in, so
    // signIn() still works.
    DevServiceFailingNewOperations()
        : DevService({QStringLiteral("--fail"), QStringLiteral("changePlan=402"), QStringLiteral("--fail"),
                      QStringLiteral("listSessions"), QStringLiteral("--fail"),
                      QStringLiteral("leaseDedicatedIp=503")}) {}
};

TEST_F(DevServiceFailingNewOperations, FailsEachWithItsStatus) {
    signIn();
    struct Case {
        const char* what;
        // The operations return different types, so each attempt is reduced to a task without a
        // result to fit one table.
        std::function<QCoro::Task<>()> attempt;
        int status;
    };
    // Takes the task by value so that it lives in the coroutine's own frame until it finishes. The
    // result is dropped, but an exception passes through co_await, which is how errorOf still sees
    // the APIProblem.
    const auto done = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
    const Case failing[] = {
        {"changePlan", [&] { return done(api->changePlan(QStringLiteral("plus"), BillingInterval::month)); },
         402},
        {"listSessions", [&] { return done(api->listSessions()); }, 500},
        {"leaseDedicatedIp", [&] { return done(api->leaseDedicatedIp(QStringLiteral("gb-london"), false)); },
         503},
    };
    for (const Case& c : failing)
        EXPECT_EQ(test::errorOf<APIProblem>(c.attempt()).status, c.status) << c.what;
    // Their neighbours answer.
    EXPECT_TRUE(
        test::await(api->previewPlanChange(QStringLiteral("plus"), BillingInterval::month)).immediate);
    // The lease operation fails, yet listing still gives the seeded address: a failure is tied to
    // the operation, not to its whole area.
    EXPECT_FALSE(test::await(api->listDedicatedIps()).isEmpty());
}

} // namespace
} // namespace corvane
