// The privacy page: its texts as tables, the atomic save of the copy, and a click-through against a
// signed-in model whose service is a local server.

#include "../Support/ServiceModel.h"

#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Screens/Account/PrivacyPageDecisions.h"
#include "Views/Account/PrivacyPage.h"
#include "Views/Common/OpenURL.h"

#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Sheet/Confirm.h"
#include "Model/PreviewData.h"
#include "Problems/APIProblem.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace corvane;
using namespace corvane::test;
namespace T = PrivacyPageText;
using Trailing = T::ExportControls::Trailing;

namespace {

// A fixed present that is passed to the text functions, so "5 minutes ago" comes from 300 seconds
// before it and not from the machine's clock.
const QDateTime kNow(QDate(2026, 5, 10), QTime(12, 0), Qt::UTC);

TEST(PrivacyPageText, TheExportCardFollowsTheExportAndTheBusyFlag) {
    const DataExport preparing{"e1", DataExport::Status::preparing, kNow.addSecs(-300), std::nullopt};
    const DataExport ready{"e1", DataExport::Status::ready,
                           QDateTime(QDate(2026, 5, 2), QTime(9, 0), Qt::UTC), std::nullopt};
    // Of the three flags, the first drops while the page is busy, the second is set in both
    // "ready" rows, and the last drops just while a ready copy is being saved.
    EXPECT_EQ(T::exportControls(std::nullopt, false),
              (T::ExportControls{Trailing::prepareButton, "Prepare a Copy", true, false, true}));
    EXPECT_EQ(T::exportControls(std::nullopt, true),
              (T::ExportControls{Trailing::prepareButton, "Asking…", false, false, true}));
    EXPECT_EQ(T::exportControls(preparing, false).trailing, Trailing::preparingPill);
    EXPECT_EQ(T::exportControls(ready, false),
              (T::ExportControls{Trailing::saveButton, "Save Copy", true, true, true}));
    EXPECT_EQ(T::exportControls(ready, true),
              (T::ExportControls{Trailing::saveButton, "Saving…", false, true, false}));

    // The date in the text follows the default locale. The checks below are EXPECTs, which don't
    // leave the test, so the locale is set back at the end even if one fails.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(T::exportDetail(ready, kNow), "Your copy from May 2, 2026 is ready to save.");
    EXPECT_EQ(T::exportDetail(preparing, kNow),
              "Preparing your copy, asked for 5 minutes ago. We'll email you when it's ready.");
    QLocale::setDefault(QLocale::system());
}

TEST(PrivacyPageText, DeletionTextsAndFailures) {
    Subscription store;
    store.isAppStore = true;
    EXPECT_TRUE(T::deleteAlertMessage(store).endsWith("cancel it first in the App Store."));
    EXPECT_TRUE(T::deleteAlertMessage(std::nullopt).endsWith("until their retention date."));
    // deleteFailure takes an exception pointer, so each problem is wrapped as if it had been
    // thrown.
    const auto of = [](APIProblem problem) { return std::make_exception_ptr(problem); };
    EXPECT_TRUE(T::deleteFailure(of(APIProblem("step_up_required", "Confirm", 409))).stepUp);
    // The same status as the line above with another code: the code decides between confirming
    // again and the team text, not the 409.
    EXPECT_EQ(T::deleteFailure(of(APIProblem("team", "No", 409))).text,
              "You pay for a team with other people in it. Remove everyone, or delete the team, before "
              "deleting your profile.");
    EXPECT_EQ(T::deleteFailure(of(APIProblem("server", "No", 500))).text,
              "Couldn't delete your profile. Check your connection and try again.");
}

// A fresh temporary folder for each test, removed with the fixture, that plays both the download's
// place and the person's folder.
struct SavedCopy : ::testing::Test {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Returns nothing because ASSERT_TRUE needs a void function. The file is closed on return, so
    // its bytes are on disk for the code under test.
    static void write(const QString& file, const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // A file that can't be opened reads as empty, which no test here expects, so a lost file fails
    // the comparison.
    static QByteArray read(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

TEST_F(SavedCopy, ReplacesAnExistingFileWhole) {
    write(path("download.json"), R"({"new":true})");
    // Longer than the new contents on purpose: writing 12 bytes over these 46 without cutting the
    // file would leave 34 old bytes at the end.
    write(path("mine.json"), "old contents that are longer than the new ones");
    ASSERT_TRUE(saveExportCopy(path("download.json"), path("mine.json")));
    EXPECT_EQ(read(path("mine.json")), R"({"new":true})");
}

TEST_F(SavedCopy, AFailedSaveLeavesTheExistingFile) {
    write(path("mine.json"), "keep me");
    // The download went missing: nothing may be written over the person's file.
    EXPECT_FALSE(saveExportCopy(path("gone.json"), path("mine.json")));
    EXPECT_EQ(read(path("mine.json")), "keep me");
}

TEST_F(SavedCopy, AnUnwritableFolderLeavesTheExistingFile) {
    QDir().mkdir(path("locked"));
    write(path("download.json"), "{}");
    write(path("locked/mine.json"), "keep me too");
    // The folder can still be listed and entered, but no file can be created or replaced in it.
    // Both files are written before this, while that is still allowed.
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Some accounts, such as root, may write regardless of the permission bits; the save would
    // then succeed and prove nothing.
    if (QFileInfo(path("locked")).isWritable())
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(saveExportCopy(path("download.json"), path("locked/mine.json")));
    EXPECT_EQ(read(path("locked/mine.json")), "keep me too");
    // Gives the write right back, without which the temporary folder couldn't delete what is
    // inside.
    QFile::setPermissions(path("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Runs the page on a signed-in model with a local server behind it. The page is declared after the
// service, so it is destroyed first and never outlives the model it was built on.
struct PrivacyPageTest : ViewTest {
    ServiceModel served{ServiceModel::Sample::user};
    std::unique_ptr<PrivacyPage> page;
    QTemporaryDir chosen;
    QList<QUrl> opened;
    URLOpener previousOpener;

    void SetUp() override {
        ViewTest::SetUp();
        // Records the links in place of opening them, and reports success. The function holds this
        // fixture, so TearDown must put the previous opener back before the fixture goes.
        previousOpener = setURLOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override {
        setURLOpener(previousOpener);
        ViewTest::TearDown();
    }
    // Scripts an export that is ready and its download. The id "e1" in the first answer has to
    // match the path of the second, or the download would find no answer.
    void readyExport() {
        served.server.on("GET", ServiceModel::path("/me/export"),
                         ServiceModel::data(200, {{"id", "e1"},
                                                  {"status", "ready"},
                                                  {"requestedAt", "2026-05-01T09:00:00Z"},
                                                  {"readyAt", "2026-05-02T09:00:00Z"}}));
        served.server.on("GET", ServiceModel::path("/me/export/e1/download"),
                         ServiceModel::data(200, {{"account", QJsonObject{{"email", "ada@example.com"}}}}));
    }
    void open() {
        page = std::make_unique<PrivacyPage>(*served.model);
        render(page.get(), QSize(680, 760));
    }
    // Searches anew on each call, since the page can swap its buttons as the export changes; null
    // means the button isn't there yet.
    CorvaneVPNButton* button(const char* name) const { return page->findChild<CorvaneVPNButton*>(name); }
    // Also true when the work hasn't begun, so it is called after the click that starts it. The
    // extra turn at the end lets queued updates reach the page.
    bool idle() {
        const bool done =
            QTest::qWaitFor([this] { return !page->isExporting() && !page->isDeleting(); }, 10000);
        QCoreApplication::processEvents();
        return done;
    }
    // A folder that doesn't exist gives an empty list too, so a test that needs proof of a
    // download also checks that the folder is there.
    QStringList downloads() const { return QDir(served.exportFolder()).entryList(QDir::Files); }
};

TEST_F(PrivacyPageTest, ASavedCopyIsPutInPlaceAndTheDownloadRemoved) {
    readyExport();
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return button("save-copy") != nullptr; }, 10000));
    const QString answer = chosen.filePath("mine.json");
    QString suggested;
    // Set up before the click, because the dialog appears in the course of the save and something
    // has to answer it.
    const auto watch = whenFileDialogShows(page.get(), [&](QFileDialog* dialog) {
        // Read before the answer is chosen, which would replace the suggested name.
        suggested = dialog->selectedFiles().value(0);
        choosing(answer)(dialog);
    });
    button("save-copy")->click();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(suggested.endsWith(".json"));
    EXPECT_FALSE(page->message().has_value());
    QFile saved(answer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(saved.readAll()).object().value("account").toObject().value("email"),
              "ada@example.com");
    EXPECT_TRUE(downloads().isEmpty()) << "the downloaded copy stays behind";
    // After the save the folder that holds the copy is opened, not the file.
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(chosen.path())}));
}

TEST_F(PrivacyPageTest, ACancelledSaveLeavesNoCopyAndNoMessage) {
    readyExport();
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return button("save-copy") != nullptr; }, 10000));
    // An empty choice stands for cancelling the dialog.
    const auto watch = whenFileDialogShows(page.get(), choosing(QString()));
    button("save-copy")->click();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(page->message().has_value());
    EXPECT_TRUE(downloads().isEmpty());
    EXPECT_TRUE(button("save-copy")->isEnabled());
}

// A page switch or a closed window during the save: the page goes while the copy downloads or while
// the save dialog is open, or its window goes with the dialog open. The save ends without the page,
// and the downloaded copy still goes.
TEST_F(PrivacyPageTest, APageThatGoesDuringTheSaveLeavesNoCopyBehind) {
    enum class Gone { pageDuringDownload, pageDuringDialog, windowDuringDialog };
    for (const Gone gone : {Gone::pageDuringDownload, Gone::pageDuringDialog, Gone::windowDuringDialog}) {
        SCOPED_TRACE(int(gone));
        readyExport();
        auto window = std::make_unique<QWidget>();
        // The page has two owners from here on, this pointer and the window that the layout puts
        // it in. Whichever destroys it, the other must have let go first.
        page = std::make_unique<PrivacyPage>(*served.model);
        (new QVBoxLayout(window.get()))->addWidget(page.get());
        window->resize(680, 760);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return button("save-copy") != nullptr; }, 10000));
        bool asked = false;
        const auto watch = whenFileDialogShows(window.get(), [&](QFileDialog*) {
            asked = true;
            if (gone == Gone::windowDuringDialog) {
                static_cast<void>(page.release()); // the window deletes it
                window.reset();
            } else {
                // Deleting the page through its pointer also takes it out of the window, so the
                // window won't delete it a second time.
                page.reset();
            }
        });
        button("save-copy")->click();
        // No event has been processed since the click returned, so the page goes before the
        // download can be handled and the dialog must not appear.
        if (gone == Gone::pageDuringDownload)
            page.reset();
        const QDir folder(served.exportFolder());
        // The folder has to exist as well: an empty list alone would also be true before the
        // download had begun, and the test would pass without testing anything.
        EXPECT_TRUE(QTest::qWaitFor([&] { return folder.exists() && downloads().isEmpty(); }, 10000));
        EXPECT_EQ(asked, gone != Gone::pageDuringDownload);
        EXPECT_FALSE(QFile::exists(chosen.filePath("mine.json")));
        // Removes the folder, so that the next round can't take its existence for a sign of its
        // own download.
        QDir(served.exportFolder()).removeRecursively();
    }
}

TEST_F(PrivacyPageTest, ADeletionRefusedForATeamSaysWhy) {
    served.server.on("DELETE", ServiceModel::path("/me"), ScriptedResponse::problem(409, "team_has_members"));
    open();
    button("delete-profile")->click();
    auto* alert = page->findChild<ConfirmSheet*>("delete-alert");
    ASSERT_NE(alert, nullptr);
    alert->findChild<QAbstractButton*>("confirm-delete")->click();
    // Waits for the request first, because idle() would return at once if the deletion hadn't
    // started yet.
    ASSERT_TRUE(served.awaitRequest("DELETE", "/me"));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(page->message().has_value());
    // The refusal shows as a failure with the team's reason, and the button is enabled again so
    // the person can retry after changing the team.
    EXPECT_TRUE(page->message()->failed);
    EXPECT_TRUE(page->message()->text.startsWith("You pay for a team"));
    EXPECT_TRUE(button("delete-profile")->isEnabled());
}

TEST_F(PrivacyPageTest, Pictures) {
    open();
    galleryShot(QStringLiteral("privacy-page"), page.get(), QSize(680, 760));
    // Set on the model directly, without a request; the turn below lets the open page follow
    // before the second picture.
    served.model->setDataExport(
        DataExport{"e1", DataExport::Status::preparing, PreviewData::now(), std::nullopt});
    QCoreApplication::processEvents();
    galleryShot(QStringLiteral("privacy-page-preparing"), page.get(), QSize(680, 760));
}

} // namespace
