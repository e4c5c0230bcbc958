/*
 * Drives the model's account actions (rename, removal, session revoking, data export, dedicated IP
 * access) against a scripted local HTTP server and checks both what was sent and what the model
 * kept. The fixture starts a session with two sign-ins listed. Each test then replaces the routes
 * it cares about, awaits the action and reads the model, its error text or the server's request
 * log. Routes have to be scripted before the action runs, because the reply decides its outcome.
 * Request counts are compared with a number taken earlier, since starting the session already made
 * requests of its own.
 */
#include "AccountService.h"

#include "Problems/APIProblem.h"

#include "AwaitTask.h"

#include <QFileInfo>

namespace corvane::test {
namespace {

// Only the id and the current flag differ between the sessions built here. The flag decides which
// one survives when the others are revoked.
QJsonObject sessionJson(const char* id, bool current) {
    return {{"createdAt", "2026-04-01T09:30:00Z"},
            {"current", current},
            {"id", id},
            {"ipMasked", "198.51.x.x"},
            {"kind", "app"},
            {"label", "Session"},
            {"lastActiveAt", "2026-04-02T10:00:00Z"},
            {"location", "Lagos, NG"},
            {"trusted", false}};
}

class AccountActions : public AccountTest {
protected:
    // Order matters: the export folder is set before the model is remade, and the sessions route
    // replaces the empty list from answerAccount() before startSession() loads it. With the route
    // set later, the model would start with no sessions.
    AccountActions() {
        platform.exportFolder = dir.filePath(QStringLiteral("exports"));
        remakeModel();
        server.on("GET", QStringLiteral("/v1/me/sessions"),
                  data(200, QJsonArray{sessionJson("s-1", true), sessionJson("s-2", false)}));
        await(model->startSession());
    }
    // Waits until the server has seen one more request for the path than `before`.
    void waitForRequest(const QByteArray& method, const char* path, qsizetype before) {
        // The spy exists before the first count, so a request arriving in between is still
        // noticed. The signal fires for requests to other paths too, so the count is checked again
        // after each wait.
        QSignalSpy received(&server, &LocalHTTPServer::requestReceived);
        while (server.requests(method, QString::fromLatin1(path)).size() <= before)
            ASSERT_TRUE(received.wait(5000)) << path;
    }
};

TEST_F(AccountActions, RenamingTrimsTheNameAndSaysWhyItWasRefused) {
    // An absent error means that loadError() has to stay empty, which holds for a success and also
    // for a blank name.
    struct Case {
        const char* name;
        ScriptedResponse answer;
        bool accepted;
        std::optional<QString> error;
    };
    // A blank name is refused without a request or a message, although the scripted reply would
    // succeed. A 422 gets a text about the name itself, a 500 the general one. Only the ends are
    // trimmed: the two spaces inside "Desk  box" stay.
    const Case cases[] = {
        {" \n ", data(200, deviceJson(registered, "x")), false, std::nullopt},
        {"  Desk  box\n", data(200, deviceJson(registered, "Desk  box")), true, std::nullopt},
        {"Long", ScriptedResponse::problem(422, "validation_error"), false,
         QStringLiteral("That name can't be used. Use up to 60 characters.")},
        {"Other", ScriptedResponse::problem(500, "internal"), false,
         QStringLiteral("Couldn't rename the device. Try again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the message of the previous case, so that each comparison below sees only what
        // this rename left.
        model->setLoadError(std::nullopt);
        server.on("PATCH", QStringLiteral("/v1/devices/d-new"), c.answer);
        const qsizetype sent = count("PATCH", "/v1/devices/d-new");

        EXPECT_EQ(await(model->renameDevice(registered, QString::fromLatin1(c.name))), c.accepted);

        EXPECT_EQ(model->loadError(), c.error);
        if (QString::fromLatin1(c.name).trimmed().isEmpty()) {
            EXPECT_EQ(count("PATCH", "/v1/devices/d-new"), sent);
        }
    }
    // The first PATCH on record belongs to the second case, because the blank name never reached
    // the server.
    EXPECT_EQ(
        server.requests("PATCH", QStringLiteral("/v1/devices/d-new")).value(0).json()["name"].toString(),
        QStringLiteral("Desk  box"));
}

TEST_F(AccountActions, ARefusedRemovalShowsTheProblemsTitleAndKeepsTheList) {
    const DeviceList devices = model->devices();
    // The reply carries its own title, and that text is shown as it is, unlike the fixed sentences
    // used for a failed rename.
    server.on("DELETE", QStringLiteral("/v1/devices/d-2"),
              ScriptedResponse::json(409, QJsonDocument(QJsonObject{{"type", "conflict"},
                                                                    {"title", "That device is busy"},
                                                                    {"status", 409}})));

    await(model->removeDevice(QStringLiteral("d-2")));

    EXPECT_EQ(model->loadError(), QStringLiteral("That device is busy"));
    EXPECT_EQ(model->devices(), devices);
}

// Replies that come back after the session ended are not shown to the next person.
TEST_F(AccountActions, RepliesAfterSignOutAreDropped) {
    server.on("DELETE", QStringLiteral("/v1/devices/d-2"), noContent);
    // The removal reloads the device list after its DELETE. Holding that GET stops the task
    // between the two steps, so the session can end while a reply is still due.
    server.hold("GET", QStringLiteral("/v1/devices"));
    const qsizetype listed = count("GET", "/v1/devices");
    QCoro::Task<> removing = model->removeDevice(QStringLiteral("d-2"));
    waitForRequest("GET", "/v1/devices", listed);
    await(model->resetSession());
    server.release("GET", QStringLiteral("/v1/devices"));
    await(std::move(removing));
    EXPECT_TRUE(model->devices().devices.isEmpty());

    // The reset ended the session, so a new one is needed before the same race can be played with
    // the session list.
    signIn();
    await(model->startSession());
    server.on("DELETE", QStringLiteral("/v1/me/sessions"), noContent);
    server.hold("GET", QStringLiteral("/v1/me/sessions"));
    const qsizetype loaded = count("GET", "/v1/me/sessions");
    QCoro::Task<> revoking = model->revokeOtherSessions();
    waitForRequest("GET", "/v1/me/sessions", loaded);
    await(model->resetSession());
    server.release("GET", QStringLiteral("/v1/me/sessions"));
    await(std::move(revoking));
    EXPECT_TRUE(model->sessions().isEmpty());
    EXPECT_EQ(model->user(), std::nullopt);
}

TEST_F(AccountActions, RevokingOthersWithAFailedReloadKeepsOnlyThisSession) {
    ASSERT_EQ(model->sessions().size(), 2);
    server.on("DELETE", QStringLiteral("/v1/me/sessions"), noContent);
    // The DELETE succeeds and only the reload fails. The model then can't ask which sessions
    // remain, so it drops the others from the list it has and keeps s-1, the current one.
    server.on("GET", QStringLiteral("/v1/me/sessions"), ScriptedResponse::problem(500, "internal"));

    await(model->revokeOtherSessions());

    ASSERT_EQ(model->sessions().size(), 1);
    EXPECT_EQ(model->sessions().first().id, QStringLiteral("s-1"));
}

TEST_F(AccountActions, AnExportIsNotDownloadedBeforeItIsReady) {
    // No export is set yet, so the refusal comes from the model itself. An export still being
    // prepared gets the same answer, and the count at the end proves that the server was never
    // asked.
    EXPECT_EQ(errorOf<APIProblem>(model->downloadDataExport()).type, QStringLiteral("not_ready"));
    model->setDataExport(DataExport{QStringLiteral("ex-1"), DataExport::Status::preparing, clock.now(), {}});
    const APIProblem problem = errorOf<APIProblem>(model->downloadDataExport());
    EXPECT_EQ(problem.title, QStringLiteral("Your copy isn't ready yet"));
    EXPECT_EQ(problem.status, 409);
    EXPECT_EQ(count("GET", "/v1/me/export/ex-1/download"), 0);
}

// Personal data goes to a folder only its owner can open, and leaves with the session.
TEST_F(AccountActions, TheExportIsWrittenPrivatelyAndRemovedAtSignOut) {
    server.on("GET", QStringLiteral("/v1/me/export/ex-1/download"),
              ScriptedResponse{200, {{"Content-Type", "application/json"}}, R"({"data":{"a":1}})", {}});
    // 23:30 on April 30 at three hours behind UTC is 02:30 on May 1 in UTC. The file name expected
    // below has 2026-05-01, so a date taken in the local offset would fail.
    const QDateTime lateEvening(QDate(2026, 4, 30), QTime(23, 30), Qt::OffsetFromUTC, -3 * 3600);
    model->setDataExport(
        DataExport{QStringLiteral("ex-1"), DataExport::Status::ready, clock.now(), lateEvening});

    // Downloading twice has to give the same path, so a file that already exists must not lead to
    // a second name.
    const QUrl first = await(model->downloadDataExport());
    const QUrl again = await(model->downloadDataExport());

    EXPECT_EQ(first, again);
    const QFileInfo file(again.toLocalFile());
    EXPECT_EQ(file.fileName(), QStringLiteral("CorvaneVPN data 2026-05-01.json"));
    EXPECT_EQ(file.absolutePath(), platform.exportFolder);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_TRUE(file.permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Masks are used instead of an exact comparison because Qt can also report flags for the
    // current user. The folder is checked without ExeOwner, since its owner needs that bit to
    // enter it.
    EXPECT_FALSE(file.permissions() & (others | QFileDevice::ExeOwner));
    EXPECT_FALSE(QFileInfo(platform.exportFolder).permissions() & others);

    await(model->signOut());
    EXPECT_FALSE(QFileInfo::exists(again.toLocalFile()));
}

TEST_F(AccountActions, AnAddressAccessChangeRefreshesTheAccountOnlyWhenTheServiceAgreed) {
    const QString path = QStringLiteral("/v1/dedicated-ips/ip-1");
    // The dedicated IP listing serves as the sign of an account refresh: unchanged after the 403,
    // exactly one higher after the 200.
    const qsizetype listings = count("GET", "/v1/dedicated-ips");
    server.on("PATCH", path, ScriptedResponse::problem(403, "step_up_required"));
    EXPECT_EQ(
        errorOf<APIProblem>(model->updateDedicatedIPAccess(QStringLiteral("ip-1"), {QStringLiteral("m-1")}))
            .type,
        QStringLiteral("step_up_required"));
    EXPECT_EQ(count("GET", "/v1/dedicated-ips"), listings) << "refreshed after a refusal";

    server.on("PATCH", path, data(200, facadetest::dedicatedIpBody(QStringLiteral("ip-1"))));
    await(model->updateDedicatedIPAccess(QStringLiteral("ip-1"), {}));
    EXPECT_EQ(count("GET", "/v1/dedicated-ips"), listings + 1);
    // An empty member list is sent as an explicit empty array, not left out of the body.
    EXPECT_EQ(server.requests("PATCH", path).last().json().object(),
              QJsonObject({{"memberIds", QJsonArray{}}}));
}

} // namespace
} // namespace corvane::test
