// The push settings: four topic switches and the account's installations, saved optimistically.

#include "NotificationsService.h"

using namespace corvane;
using namespace corvane::notificationstest;
using test::await;

namespace {

// The fixture scripts the server's answers and reads back what the model sent. To look at the
// state in mid-flight, a test holds a route, starts a task, checks the model, then releases the
// route and awaits the task. The release has to come first, because a held request gets no answer
// and its task cannot finish.
class PushSettings : public NotificationsService {
protected:
    // One loadSettings() asks both routes, so both are scripted before it starts. Calling this
    // again replaces the answers, which is how a test brings in a second account after a sign-out.
    void load(const QJsonObject& user, const QJsonArray& installations) {
        server.on("GET", kMe, dataResponse(user));
        server.on("GET", kInstallations, dataResponse(QJsonObject{{"items", installations}}));
        await(model.loadSettings());
    }
    void answerSave(const ScriptedResponse& response) { server.on("PATCH", kMe, response); }
    // The index counts the PATCH requests to kMe from the start of the test, so the request must
    // have arrived before this is called. A body without "notifications" gives an empty object,
    // which fails the comparison.
    QJsonObject sentSwitches(qsizetype index) const {
        return server.requests("PATCH", kMe)[index]
            .json()
            .object()
            .value(QStringLiteral("notifications"))
            .toObject();
    }
    // Keeps the model's order and its duplicates, so a comparison also checks the number of rows.
    QList<bool> enabledStates() const {
        QList<bool> states;
        for (const PushInstallation& installation : model.installations())
            states.append(installation.enabled);
        return states;
    }
};

// Takes the switches in the same order as userJson() and the arguments of setPreferences().
PushPreferences switches(bool security, bool account, bool renewal, bool announcements) {
    return {security, account, renewal, announcements};
}

} // namespace

// In the first round the account answers well and the installations fail, yet the preferences stay
// unset: the model takes both answers or neither. The good load afterwards also clears the error.
TEST_F(PushSettings, ALoadShowsBothAndAFailureOfEitherChangesNothing) {
    server.on("GET", kMe, dataResponse(userJson(true, false, true, false)));
    server.on("GET", kInstallations, failure());
    await(model.loadSettings());
    EXPECT_EQ(model.preferences(), std::nullopt);
    EXPECT_EQ(model.error(), QStringLiteral("Couldn't load your notification settings."));

    load(userJson(true, false, true, false), {installationJson("i-1", true), installationJson("i-2", false)});
    EXPECT_EQ(model.preferences(), switches(true, false, true, false));
    EXPECT_EQ(model.installations().size(), 2);
    EXPECT_EQ(model.error(), std::nullopt);
}

// The first call has no loaded state to change; the second has one but asks for nothing. The
// request log spans the whole test, so the single check at the end covers both.
TEST_F(PushSettings, NothingIsSentBeforeALoadOrWithoutAChange) {
    await(model.setPreferences(true, std::nullopt, std::nullopt, std::nullopt));
    load(userJson(false, false, false, false), {});
    await(model.setPreferences(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_TRUE(server.requests("PATCH", kMe).isEmpty());
}

TEST_F(PushSettings, ASwitchMovesAtOnceAndComesBackToTheConfirmedValueWhenTheSaveFails) {
    load(userJson(false, false, false, false), {});
    server.hold("PATCH", kMe);
    answerSave(failure());
    // A QCoro task runs as soon as it is created, up to its first suspension, so the switch has
    // already moved on the next line although nothing has awaited it.
    QCoro::Task<> saving = model.setPreferences(std::nullopt, true, std::nullopt, std::nullopt);
    EXPECT_EQ(model.preferences(), switches(false, true, false, false));
    awaitRequests("PATCH", kMe);
    EXPECT_EQ(sentSwitches(0), QJsonObject({{"accountPush", true}}))
        << "only the changed switch goes: one changed elsewhere keeps its value there";
    server.release("PATCH", kMe);
    await(std::move(saving));
    EXPECT_EQ(model.preferences(), switches(false, false, false, false));
    EXPECT_EQ(model.saveFailure(), QStringLiteral("Couldn't save that. Try again."));

    answerSave(dataResponse(userJson(false, false, true, false)));
    await(model.setPreferences(std::nullopt, std::nullopt, true, std::nullopt));
    EXPECT_EQ(model.saveFailure(), std::nullopt) << "a new save clears it";
}

// The confirmed value is false throughout. The first save shows true and the second shows false,
// so when the first one fails it is already outdated and must leave the switch alone.
TEST_F(PushSettings, OnlyTheNewestSaveOfASwitchMayRollItBack) {
    load(userJson(false, false, false, false), {});
    server.hold("PATCH", kMe);
    answerSave(failure());
    QCoro::Task<> on = model.setPreferences(true, std::nullopt, std::nullopt, std::nullopt);
    QCoro::Task<> off = model.setPreferences(false, std::nullopt, std::nullopt, std::nullopt);
    awaitRequests("PATCH", kMe, 2);
    server.release("PATCH", kMe);
    await(std::move(on));
    await(std::move(off));
    EXPECT_EQ(model.preferences(), switches(false, false, false, false));
    EXPECT_EQ(model.saveFailure(), QStringLiteral("Couldn't save that. Try again."))
        << "the second one failed";

    // On, then off; only the first fails: nothing moves, nothing is said.
    server.hold("PATCH", kMe);
    // The answers go out in request order: the failure to the save that turns the switch on, the
    // success to the one that turns it off.
    server.sequence("PATCH", kMe, {failure(), dataResponse(userJson(false, false, false, false))});
    QCoro::Task<> again = model.setPreferences(true, std::nullopt, std::nullopt, std::nullopt);
    QCoro::Task<> back = model.setPreferences(false, std::nullopt, std::nullopt, std::nullopt);
    // The two requests of the first round are still in the log, so the new pair makes four.
    awaitRequests("PATCH", kMe, 4);
    server.release("PATCH", kMe);
    await(std::move(again));
    await(std::move(back));
    EXPECT_EQ(model.preferences(), switches(false, false, false, false));
    // Starting a new save cleared the message of the first round, and the outdated failure did not
    // set it again.
    EXPECT_EQ(model.saveFailure(), std::nullopt);
}

TEST_F(PushSettings, ASwitchShowsWhatTheServiceKeptAndRollsBackToIt) {
    load(userJson(false, false, false, false), {});
    // The service keeps security notices on whatever was asked.
    answerSave(dataResponse(userJson(true, false, false, false)));
    // The answer differs from the request in both switches: security was asked off and comes back
    // on, renewal was asked on and comes back off. Both show the answer, which also becomes the
    // confirmed state.
    await(model.setPreferences(false, std::nullopt, true, std::nullopt));
    EXPECT_EQ(model.preferences(), switches(true, false, false, false));

    answerSave(failure());
    // Security was loaded as false but last confirmed as true, so this failure must return it to
    // true.
    await(model.setPreferences(false, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(model.preferences(), switches(true, false, false, false)) << "back to the service's answer";
}

TEST_F(PushSettings, AfterSigningOutNothingOfTheOldAccountComesBack) {
    load(userJson(false, false, false, false), {installationJson("i-1", true)});
    server.hold("PATCH", kMe);
    answerSave(failure());
    QCoro::Task<> saving = model.setPreferences(true, std::nullopt, std::nullopt, std::nullopt);
    awaitRequests("PATCH", kMe);
    // The hold comes after load(), which needs this route to answer. The second request awaited
    // below is the one from the new loadSettings(); the first belongs to load().
    server.hold("GET", kInstallations);
    QCoro::Task<> loading = model.loadSettings();
    awaitRequests("GET", kInstallations, 2);
    model.signOut();
    EXPECT_EQ(model.preferences(), std::nullopt);
    EXPECT_TRUE(model.installations().isEmpty());
    // Both late answers arrive after the sign-out: the failed save must not restore a switch or
    // leave a message, and the finished load must not fill the model again.
    server.release("PATCH", kMe);
    server.release("GET", kInstallations);
    await(std::move(saving));
    await(std::move(loading));
    EXPECT_EQ(model.preferences(), std::nullopt);
    EXPECT_TRUE(model.installations().isEmpty());
    EXPECT_EQ(model.saveFailure(), std::nullopt);
}

TEST_F(PushSettings, AnswersOfTheSignedOutAccountLandNowhereInTheNext) {
    load(userJson(false, false, false, false), {installationJson("i-1", true)});
    const QString installation = kInstallations + QStringLiteral("/i-1");
    server.hold("PATCH", kMe);
    server.hold("PATCH", installation);
    server.hold("DELETE", installation);
    // Each scripted answer would be visible if it reached the next account: four switches on, the
    // installation off, and an error from the failed removal.
    answerSave(dataResponse(userJson(true, true, true, true)));
    server.on("PATCH", installation, dataResponse(installationJson("i-1", false)));
    server.on("DELETE", installation, failure());
    QCoro::Task<> saving = model.setPreferences(true, std::nullopt, std::nullopt, std::nullopt);
    QCoro::Task<> switching = model.setInstallation(model.installations()[0], false);
    QCoro::Task<> removing = model.remove(model.installations()[0]);
    awaitRequests("PATCH", kMe);
    awaitRequests("PATCH", installation);
    awaitRequests("DELETE", installation);

    model.signOut();
    // The next account has an installation with the same id, so the id alone cannot tell whose
    // answer is arriving. The GET routes are not held, so this load completes while the three old
    // requests still wait.
    load(userJson(false, false, false, false), {installationJson("i-1", true)});
    server.release("PATCH", kMe);
    server.release("PATCH", installation);
    server.release("DELETE", installation);
    await(std::move(saving));
    await(std::move(switching));
    await(std::move(removing));
    EXPECT_EQ(model.preferences(), switches(false, false, false, false));
    EXPECT_EQ(enabledStates(), QList<bool>({true}));
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_EQ(model.saveFailure(), std::nullopt);

    // What the next account confirmed is what a failed save of its own goes back to.
    answerSave(failure());
    server.on("PATCH", installation, failure());
    await(model.setPreferences(true, std::nullopt, std::nullopt, std::nullopt));
    // A leaked answer could sit unseen in the confirmed values and surface only on a rollback. Had
    // the old ones been kept, these failures would go back to a switch that is on and an
    // installation that is off.
    await(model.setInstallation(model.installations()[0], false));
    EXPECT_EQ(model.preferences(), switches(false, false, false, false));
    EXPECT_EQ(enabledStates(), QList<bool>({true}));
}

TEST_F(PushSettings, InstallationsSwitchOptimisticallyByTheirFirstEntry) {
    load(userJson(false, false, false, false),
         {installationJson("i-1", false), installationJson("i-2", true), installationJson("i-1", true)});
    // A copy, so it keeps the id and the false of the first row whatever the model does later.
    const PushInstallation first = model.installations()[0];

    server.on("PATCH", kInstallations + QStringLiteral("/i-1"), failure());
    // The row is already off, yet the save still goes out, as the failure message shows. The
    // rollback writes the confirmed value to the first i-1 row, turning {false, true, true} into
    // {true, true, true}.
    await(model.setInstallation(first, false));
    // The later duplicate's value is the confirmed one.
    EXPECT_EQ(enabledStates(), QList<bool>({true, true, true}));
    EXPECT_EQ(model.saveFailure(), QStringLiteral("Couldn't save that. Try again."));

    // The service keeps it off: that is what shows.
    server.on("PATCH", kInstallations + QStringLiteral("/i-2"), dataResponse(installationJson("i-2", true)));
    await(model.setInstallation(model.installations()[1], false));
    EXPECT_EQ(enabledStates(), QList<bool>({true, true, true}));
    EXPECT_EQ(model.saveFailure(), std::nullopt);
    EXPECT_EQ(server.requests("PATCH", kInstallations + QStringLiteral("/i-2")).last().json().object(),
              QJsonObject({{"enabled", false}}));

    // Not listed and never confirmed: nothing moves and there is nothing to go back to.
    PushInstallation gone = first;
    gone.id = QStringLiteral("i-9");
    server.on("PATCH", kInstallations + QStringLiteral("/i-9"), failure());
    await(model.setInstallation(gone, true));
    EXPECT_EQ(enabledStates(), QList<bool>({true, true, true}));
    EXPECT_EQ(model.saveFailure(), std::nullopt);
}

TEST_F(PushSettings, RemovingTakesEveryCopyAfterTheServiceAgrees) {
    load(userJson(false, false, false, false),
         {installationJson("i-1", false), installationJson("i-2", true), installationJson("i-1", true)});
    server.on("DELETE", kInstallations + QStringLiteral("/i-1"), failure());
    // A failed removal keeps all three rows and reports through error(), not through saveFailure()
    // as a failed switch does.
    await(model.remove(model.installations()[0]));
    EXPECT_EQ(model.installations().size(), 3);
    EXPECT_EQ(model.error(), QStringLiteral("Couldn't remove that device. Try again."));

    server.on("DELETE", kInstallations + QStringLiteral("/i-1"), noContent());
    await(model.remove(model.installations()[0]));
    // Both i-1 rows went with one request. The assertion stops the test here if the list is empty,
    // before the next line indexes it.
    ASSERT_EQ(model.installations().size(), 1);
    EXPECT_EQ(model.installations()[0].id, QStringLiteral("i-2"));
}
