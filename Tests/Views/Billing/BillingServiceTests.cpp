// The billing sheet against the development service: a receipt asked for where the person chose,
// and another card made the default at the service.

#include "Views/Billing/BillingSheet.h"

#include "../Checkout/ServiceAccount.h"

#include "ViewTestSupport.h"

#include "Billing/BillingModel.h"
#include "Billing/SheetActions.h"
#include "Screens/Billing/BillingDecisions.h"

#include "Kit/Text/Text.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace corvane {
namespace {

// Runs the billing sheet on an account at the development service, so ids, numbers and cards are
// read from the loaded model and never fixed here. A receipt is saved three times, with the dialog
// cancelled, given a good path and given an unwritable one, and then another card becomes the
// default. The order matters: the failed save must clear the confirmation left by the good one.
// The account needs an invoice and a card that isn't the default. Waits end on a visible state and
// give up after ten seconds.
constexpr int kWaitMs = 10'000;

using BillingServiceTest = test::ViewTest;

TEST_F(BillingServiceTest, AsksWhereToSaveAReceiptAndMakesAnotherCardTheDefault) {
    test::ServiceAccount account;
    ASSERT_TRUE(account.isReady());
    BillingModel billing(account.model().billingHost());
    BillingSheet sheet(account.model(), billing);
    // The sheet being loaded isn't enough, since first() below needs an invoice in the list. The
    // invoice is then copied, so a later reload can't pull it away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.loaded() && !billing.invoices().isEmpty(); }, kWaitMs));
    QCoreApplication::processEvents();
    const Invoice invoice = billing.invoices().first();
    // The named button while it shows.
    const auto find = [&](const QString& name) {
        // isVisibleTo() asks whether the button would show if the sheet did. That works here,
        // where the sheet itself is never shown.
        auto* found = sheet.findChild<QAbstractButton*>(name);
        return found && found->isVisibleTo(&sheet) ? found : nullptr;
    };

    // The downloads folder of this test's own home.
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The folder may not exist in a fresh test home, and the dialog can open only in one that
    // does.
    ASSERT_TRUE(QDir().mkpath(downloads));
    QStringList suggested;
    QStringList folders;
    bool cancelled = false;
    // Records the suggested name and folder before answering the dialog, while they are still the
    // sheet's own. The flag is set last, so the wait below can't end halfway through.
    auto watch = test::whenFileDialogShows(&sheet, [&](QFileDialog* dialog) {
        suggested.append(QFileInfo(dialog->selectedFiles().value(0)).fileName());
        folders.append(QFileInfo(dialog->selectedFiles().value(0)).absolutePath());
        test::choosing(QString())(dialog);
        cancelled = true;
    });
    ASSERT_TRUE(find(QStringLiteral("billing.receipt.save.") + invoice.id));
    find(QStringLiteral("billing.receipt.save.") + invoice.id)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled; }, kWaitMs));
    EXPECT_EQ(suggested,
              QStringList{QStringLiteral("CorvaneVPN ") + invoice.number + QStringLiteral(".pdf")});
    EXPECT_EQ(folders, QStringList{QDir(downloads).absolutePath()}) << "it opens in the downloads folder";
    EXPECT_FALSE(sheet.actions().busy()) << "a cancelled choice starts nothing";

    QTemporaryDir folder;
    const QString path = folder.filePath(suggested.first());
    // Replaces the first watcher; every click on save needs one in place beforehand to answer its
    // dialog.
    watch = test::whenFileDialogShows(&sheet, test::choosing(path));
    find(QStringLiteral("billing.receipt.save.") + invoice.id)->click();
    // Both conditions are needed: the file can exist before the action has finished with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path) && !sheet.actions().busy(); }, kWaitMs));
    // The receipt lands where the person chose, as the document the service gave, and the sheet
    // says where it went.
    EXPECT_EQ(sheet.actions().message(), std::nullopt);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // PDF files begin with this mark, so an error body saved under the receipt's name would fail
    // here.
    EXPECT_TRUE(saved.readAll().startsWith("%PDF-"));
    const auto savedLine = [&] {
        QCoreApplication::processEvents();
        auto* line = sheet.findChild<Text*>(QStringLiteral("billing.receipt.saved"));
        return line && line->isVisibleTo(&sheet) ? line->fullText() : QString();
    };
    EXPECT_EQ(savedLine().toStdString(), receiptSavedText(path, QDir::homePath()).toStdString());

    // A save that can't be written says so, and the last confirmation goes.
    const QString nowhere = folder.filePath(QStringLiteral("missing/") + suggested.first());
    watch = test::whenFileDialogShows(&sheet, test::choosing(nowhere));
    find(QStringLiteral("billing.receipt.save.") + invoice.id)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.actions().message().has_value(); }, kWaitMs));
    EXPECT_EQ(sheet.actions().message(),
              QStringLiteral("That didn't work. Check your connection and try again."));
    EXPECT_EQ(savedLine().toStdString(), "");
    EXPECT_FALSE(QFile::exists(nowhere));

    // Another card made the default: the service is told and the reloaded cards move the mark.
    std::optional<SavedCard> other;
    // Copied rather than pointed to, because the reload after the change replaces the list. The
    // card is looked up again by id below.
    for (const SavedCard& card : billing.cards()) {
        if (!card.isDefault)
            other = card;
    }
    ASSERT_TRUE(other);
    ASSERT_TRUE(find(QStringLiteral("billing.card.default.") + other->id));
    find(QStringLiteral("billing.card.default.") + other->id)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.actions().busy(); }, kWaitMs));
    EXPECT_EQ(sheet.actions().message().value_or(QString()).toStdString(), "");
    QCoreApplication::processEvents();
    EXPECT_FALSE(find(QStringLiteral("billing.card.default.") + other->id)) << "now the default";
    const auto made = std::find_if(billing.cards().begin(), billing.cards().end(),
                                   [&](const SavedCard& card) { return card.id == other->id; });
    ASSERT_NE(made, billing.cards().end());
    EXPECT_TRUE(made->isDefault);
}

} // namespace
} // namespace corvane
