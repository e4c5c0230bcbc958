// What the privacy page shows of the data copy and the deletion, and their work with its failures,
// without widgets.

#include "AccountScreenFixture.h"

#include "Screens/Account/PrivacyScreen.h"
#include "Tasks/Launch.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QTemporaryDir>

#include <memory>

namespace corvane::test {
namespace {

using Trailing = PrivacyPageText::ExportControls::Trailing;

// The screen is held by pointer so that a test can destroy it in the middle of a save and build
// another over the same model and clock.
class PrivacyScreenTest : public AccountScreenTest {
protected:
    // The order matters. The export folder is set before the model is remade, the sample user is
    // set again because the base class gave it to the model before remakeModel(), and the screen
    // comes last because it is built from *model.
    PrivacyScreenTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        platform.exportFolder = dir.filePath(QStringLiteral("exports"));
        remakeModel();
        model->setUser(PreviewData::user());
        screen = std::make_unique<PrivacyScreen>(*model, clock);
    }
    // The default locale belongs to the whole process, so it goes back to C here; otherwise later
    // tests in the same run would inherit US English.
    ~PrivacyScreenTest() override {
        screen.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The download is scripted before the model learns of the copy, so the answer is in place when
    // a test saves it. The last step gives the screen its turn to see the ready copy; without it
    // saveCopy() could run against the state before.
    void readyCopy() {
        server.on("GET", QStringLiteral("/v1/me/export/e1/download"),
                  data(200, QJsonObject{{"account", QJsonObject{{"email", "ada@example.com"}}}}));
        model->setDataExport(
            DataExport{"e1", DataExport::Status::ready, clock.now().addDays(-1), clock.now().addDays(-1)});
        settle();
    }
    // A folder that does not exist lists as empty, so an empty result covers both a removed
    // download and one that was never written. Hidden files are not listed.
    QStringList downloads() const {
        return QDir(platform.exportFolder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }
    // Returns at once when nothing is running, so a true result alone does not prove that the
    // action ever started. Otherwise it waits up to 400 turns of 25 ms, about ten seconds.
    bool idle() {
        return eventually([&] { return !screen->isExporting() && !screen->isDeleting(); });
    }

    // Stands for the folder the person picks. It is separate from the export folder, so a placed
    // copy never counts in downloads().
    QTemporaryDir chosen;
    std::unique_ptr<PrivacyScreen> screen;
};

TEST_F(PrivacyScreenTest, TheCopyCardFollowsTheCopyAndTheClock) {
    EXPECT_EQ(screen->exportControls().trailing, Trailing::prepareButton);
    // Both spies start after the first check, so their counts cover just the new copy and the
    // clock's move.
    QSignalSpy controls(screen.get(), &PrivacyScreen::exportControlsChanged);
    QSignalSpy detail(screen.get(), &PrivacyScreen::exportDetailChanged);
    model->setDataExport(
        DataExport{"e1", DataExport::Status::preparing, clock.now().addSecs(-300), std::nullopt});
    settle();
    EXPECT_EQ(screen->exportControls().trailing, Trailing::preparingPill);
    EXPECT_EQ(screen->exportDetail(),
              "Preparing your copy, asked for 5 minutes ago. We'll email you when it's ready.");
    // No real time passes: the request was made 300 seconds back, and five more minutes on the
    // test clock turn "5 minutes ago" into "10 minutes ago".
    clock.advance(std::chrono::minutes(5));
    settle();
    EXPECT_EQ(screen->exportDetail(),
              "Preparing your copy, asked for 10 minutes ago. We'll email you when it's ready.");
    // One announcement for the copy that began and one for the sentence whose minutes moved.
    EXPECT_EQ(detail.count(), 2);
    EXPECT_EQ(controls.count(), 1) << "the time moved, not the controls";
}

// Asked for, downloaded or put in place: each failure has its sentence, and the download never
// stays behind.
TEST_F(PrivacyScreenTest, ACopyThatCannotBeHadOrPlacedSaysWhy) {
    server.on("POST", QStringLiteral("/v1/me/export"), ScriptedResponse::problem(500, "internal"));
    screen->requestCopy();
    // Read before the loop turns, so the label must change in the call itself and not when the
    // answer arrives.
    EXPECT_EQ(screen->exportControls().buttonLabel, "Asking…");
    ASSERT_TRUE(idle());
    EXPECT_EQ(screen->message(),
              (ActionMessage{"Couldn't ask for your data. Check your connection and try again.", true}));

    // This test scripts no download for e2, so the fetch fails and the screen must never get as
    // far as asking for a place.
    model->setDataExport(
        DataExport{"e2", DataExport::Status::ready, clock.now().addDays(-1), clock.now().addDays(-1)});
    settle();
    QSignalSpy asked(screen.get(), &PrivacyScreen::locationRequested);
    screen->saveCopy();
    // The sentence from the failed request goes as soon as the save starts, before its own outcome
    // is known.
    EXPECT_FALSE(screen->message().has_value());
    ASSERT_TRUE(idle());
    EXPECT_EQ(asked.count(), 0);
    EXPECT_EQ(screen->message(),
              (ActionMessage{"Couldn't download your data. Check your connection and try again.", true}));

    readyCopy();
    screen->saveCopy();
    // Waiting on idle() would time out here, because the screen counts as exporting until
    // placeCopy() answers.
    ASSERT_TRUE(eventually([&] { return asked.count() == 1; }));
    EXPECT_TRUE(asked.first().first().toString().endsWith(".json"));
    EXPECT_EQ(downloads().size(), 1);
    // The parent folders do not exist, so the copy cannot be put there. The checks below follow
    // without a turn of the loop: the failed placing itself ends the save and removes the
    // download.
    screen->placeCopy(chosen.filePath(QStringLiteral("missing/folder/mine.json")));
    EXPECT_EQ(screen->message(),
              (ActionMessage{"Couldn't save your data there. Choose another folder.", true}));
    EXPECT_FALSE(screen->isExporting());
    EXPECT_TRUE(downloads().isEmpty());
}

TEST_F(PrivacyScreenTest, ASavedCopyIsPutInPlaceOrLetGoWhenCancelled) {
    readyCopy();
    // A null destination is how a cancelled choice reaches the screen. It ends the save without a
    // message, since cancelling is no failure.
    const struct {
        const char* name;
        QString destination;
        bool saved;
    } cases[] = {
        {"cancelled", QString(), false},
        {"placed", chosen.filePath(QStringLiteral("mine.json")), true},
    };
    // Both cases run on one screen and one ready copy, so the cancelled save must also leave the
    // copy free to be saved again. The spies are made anew for each case and count from zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy asked(screen.get(), &PrivacyScreen::locationRequested);
        QSignalSpy saved(screen.get(), &PrivacyScreen::copySaved);
        screen->saveCopy();
        ASSERT_TRUE(eventually([&] { return asked.count() == 1; }));
        EXPECT_TRUE(screen->isExporting()) << "the save waits for its place";
        screen->placeCopy(c.destination);
        EXPECT_FALSE(screen->isExporting());
        EXPECT_FALSE(screen->message().has_value());
        EXPECT_TRUE(downloads().isEmpty());
        ASSERT_EQ(saved.count(), c.saved ? 1 : 0);
        if (c.saved) {
            // The signal carries the chosen folder, not the file in it.
            EXPECT_EQ(saved.first().first().toUrl(), QUrl::fromLocalFile(chosen.path()));
            QFile copy(c.destination);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(
                QJsonDocument::fromJson(copy.readAll()).object().value("account").toObject().value("email"),
                "ada@example.com");
        }
        // No save waits any more, so a repeated answer must not announce a second copy.
        screen->placeCopy(c.destination);
        EXPECT_EQ(saved.count(), c.saved ? 1 : 0) << "an answer comes once";
    }
}

// The page goes while the place is asked for, or during the download: the copy goes with it.
TEST_F(PrivacyScreenTest, AScreenThatGoesDuringTheSaveLeavesNoCopyBehind) {
    readyCopy();
    QSignalSpy asked(screen.get(), &PrivacyScreen::locationRequested);
    screen->saveCopy();
    ASSERT_TRUE(eventually([&] { return asked.count() == 1; }));
    ASSERT_EQ(downloads().size(), 1);
    // The download is checked right after the screen is destroyed, with no turn of the loop
    // between, so the removal has to happen in the destruction itself.
    screen.reset();
    EXPECT_TRUE(downloads().isEmpty());

    screen = std::make_unique<PrivacyScreen>(*model, clock);
    // The held answer keeps the download under way. The count awaited below is 2 because the first
    // save already made one request.
    server.hold("GET", QStringLiteral("/v1/me/export/e1/download"));
    screen->saveCopy();
    ASSERT_TRUE(eventually([&] { return count("GET", "/v1/me/export/e1/download") == 2; }));
    screen.reset();
    server.release("GET", QStringLiteral("/v1/me/export/e1/download"));
    // The save's task outlives its screen. Looking at the folder before the task ends would prove
    // nothing, as the file might not have been written yet.
    ASSERT_TRUE(eventually([] { return launchedTasksUnderWay() == 0; })) << "the save never ended";
    EXPECT_TRUE(downloads().isEmpty());
}

TEST_F(PrivacyScreenTest, ARefusedDeletionSaysWhyOrAsksForTheStepUp) {
    const struct {
        const char* name;
        ScriptedResponse answer;
        std::optional<ActionMessage> message;
        int stepUps;
    } cases[] = {
        {"a team with members", ScriptedResponse::problem(409, "team_has_members"),
         ActionMessage{
             "You pay for a team with other people in it. Remove everyone, or delete the team, before "
             "deleting your profile.",
             true},
         0},
        {"the service fails", ScriptedResponse::problem(500, "internal"),
         ActionMessage{"Couldn't delete your profile. Check your connection and try again.", true}, 0},
        {"a step-up", ScriptedResponse::problem(403, "step_up_required"), std::nullopt, 1},
    };
    // The screen is shared, so the step-up case also shows that the failure sentence of the case
    // before it is cleared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("DELETE", QStringLiteral("/v1/me"), c.answer);
        QSignalSpy stepUp(screen.get(), &PrivacyScreen::stepUpRequested);
        screen->deleteProfile();
        EXPECT_EQ(screen->deleteLabel(), "Deleting…");
        ASSERT_TRUE(idle());
        EXPECT_EQ(screen->deleteLabel(), "Delete Profile");
        EXPECT_EQ(screen->message(), c.message);
        EXPECT_EQ(stepUp.count(), c.stepUps);
        EXPECT_EQ(model->phase() == AppModel::Phase::signedOut, false) << "still signed in";
    }
}

} // namespace
} // namespace corvane::test
