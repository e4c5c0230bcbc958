/*
 * Checks the list of open-source licences, where each text is read from, and the sheet that shows
 * them. The plain tests ask the list directly, with a temporary folder standing in for the
 * bundle's resources. The sheet tests draw the real sheet, move its selection and compare the text
 * beside the list with what the lookup gives. The layout tests then measure the rows against the
 * list's width, since a row's height depends on how its lines wrap.
 */
#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Views/Licences/Licences.h"
#include "Views/Licences/LicencesSheet.h"

#include "Bundle/Bundle.h"
#include "Kit/Text/Text.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace corvane;
using namespace corvane::test;

namespace {

class LicencesSheetTest : public ViewTest {};

// The file is closed when it goes out of scope, so the bytes are on disk before a bundle reads
// them. A failed assertion ends this helper only, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(LicencesTest, TheShippedPartsInTheirOrder) {
    QStringList names;
    for (const OpenSourceLicence& licence : Licences::all())
        names << licence.name;
    // Pins both the names and their order, so adding, renaming or moving a part means changing
    // this list as well.
    EXPECT_EQ(names, (QStringList{"Qt", "Qt WebEngine", "Chromium", "QCoro", "OpenSSL", "libsodium", "ICU",
                                  "libqrencode", "libfido2", "Space Mono", "Inter", "Geist Mono",
                                  "Noto Color Emoji", "Phosphor Icons"}));
    EXPECT_EQ(Licences::selected(QStringLiteral("Inter"))->file, "OFL-Inter");
    // Names match by exact case, and neither an unknown name nor no name at all falls back to some
    // entry.
    EXPECT_EQ(Licences::selected(QStringLiteral("inter")), std::nullopt);
    EXPECT_EQ(Licences::selected(std::nullopt), std::nullopt);
}

TEST(LicencesTest, TextComesFromTheResourceElseTheSummary) {
    QTemporaryDir resources;
    writeFile(QDir(resources.path()).filePath("MIT-QCoro.txt"),
              "Permission is hereby granted — free of charge.");
    // The bytes ff and fe never occur in valid UTF-8. A file that cannot be decoded counts as
    // missing, and the summary is shown in its place.
    writeFile(QDir(resources.path()).filePath("ISC-libsodium.txt"), QByteArray("broken \xff\xfe text"));
    const platform::Bundle bundle(QJsonObject(), resources.path());
    // Dereferences the lookup's result, so the name has to be one from the list.
    const auto entry = [](const char* name) { return *Licences::selected(QString::fromUtf8(name)); };
    EXPECT_EQ(Licences::text(entry("QCoro"), bundle), "Permission is hereby granted — free of charge.");
    EXPECT_EQ(Licences::text(entry("libsodium"), bundle), entry("libsodium").summary);
    // No file was written for Inter, so this is the fallback for a missing resource.
    EXPECT_EQ(Licences::text(entry("Inter"), bundle), "SIL Open Font License");
}

TEST_F(LicencesSheetTest, OpensOnTheFirstFollowsTheSelectionAndCloses) {
    LicencesSheet sheet;
    render(&sheet);
    EXPECT_EQ(sheet.selection(), "Qt");
    EXPECT_EQ(sheet.detailText(),
              Licences::text(*Licences::selected(QStringLiteral("Qt")), platform::Bundle::main()));
    EXPECT_FALSE(sheet.detailText().isEmpty());

    sheet.select(QStringLiteral("Inter"));
    EXPECT_TRUE(sheet.detailText().contains("Open Font License")) << "the build copies the font's licence";
    sheet.select(QStringLiteral("Chromium"));
    EXPECT_TRUE(sheet.detailText().contains("src/3rdparty/chromium/"))
        << "the build copies the engine's licences";
    // With nothing selected the text is emptied, not left at the last licence.
    sheet.select(std::nullopt);
    EXPECT_EQ(sheet.detailText(), QString());

    QSignalSpy dismissed(&sheet, &SheetContent::dismissRequested);
    auto* done = sheet.findChild<QAbstractButton*>("done");
    QTest::mouseClick(done, Qt::LeftButton, {}, done->rect().center());
    EXPECT_FALSE(sheet.isVisible()) << "shown on its own, the sheet closes";
    // The click closed the sheet, so it is shown and made active again before a key can reach it.
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    // Focus goes to the sheet itself, so that Return is handled by the sheet and not by whichever
    // child had the focus.
    sheet.setFocus();
    QTest::keyClick(&sheet, Qt::Key_Return);
    // One request from the button and one from the Return key.
    EXPECT_EQ(dismissed.size(), 2);
}

// Every entry shows whole in the list, whose rows wrap to its width instead of scrolling sideways;
// the licence text keeps the width it needs beside it.
TEST_F(LicencesSheetTest, EveryEntryShowsWholeAndTheListNeverScrollsSideways) {
    LicencesSheet sheet;
    render(&sheet, sheet.size());
    auto* list = sheet.findChild<QListWidget*>(QStringLiteral("licences"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    for (int row = 0; row < list->count(); ++row) {
        QWidget* entry = list->itemWidget(list->item(row));
        ASSERT_NE(entry, nullptr);
        for (Text* line : entry->findChildren<Text*>()) {
            SCOPED_TRACE(line->fullText().toStdString());
            // The two differ when a line has been shortened to fit, so equality means that all of
            // it is shown.
            EXPECT_EQ(line->text(), line->fullText()) << "cut short";
            EXPECT_GE(line->height(), line->heightForWidth(line->width()));
        }
    }
    EXPECT_GE(sheet.findChild<QWidget*>(QStringLiteral("licenceText"))->width(), 360);
}

// A row is measured at the width it is drawn at: measured narrower, a summary just wider than that
// reserves a second line the row then draws on one, leaving a gap under the name.
TEST_F(LicencesSheetTest, RowsSpanTheListAndTakeTheHeightOfTheirLinesAtEveryListWidth) {
    const QString edge = QStringLiteral("Apache 2.0, The OpenSSL Project Authors");
    LicencesSheet sheet;
    render(&sheet, sheet.size());
    auto* list = sheet.findChild<QListWidget*>(QStringLiteral("licences"));
    auto* split = sheet.findChild<QSplitter*>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(split, nullptr);
    // The summary is the last text in the row. Giving it the edge text lets the test choose the
    // width at which it starts to wrap.
    Text* summary = list->itemWidget(list->item(0))->findChildren<Text*>().constLast();
    summary->setText(edge);
    // The row's insets and the scroll bar around the summary, so that the table can put the
    // summary's width on either side of the edge.
    const int around = list->width() - summary->width();
    // Rounded up, because a width cut to whole pixels could be too narrow for the text.
    const int natural = int(std::ceil(QFontMetricsF(summary->font()).horizontalAdvance(edge)));
    // The three middle widths leave the summary one pixel too little, just enough and one pixel to
    // spare. The outer two are the list's own limits.
    for (const int listWidth : {list->minimumWidth(), natural + around - 1, natural + around,
                                natural + around + 1, list->maximumWidth()}) {
        SCOPED_TRACE(listWidth);
        split->setSizes({listWidth, split->width() - listWidth});
        render(&sheet, sheet.size());
        // The splitter keeps the list within its minimum and maximum, so a width outside them is
        // expected to come out at the nearer limit.
        ASSERT_EQ(list->width(), std::clamp(listWidth, list->minimumWidth(), list->maximumWidth()));
        for (int row = 0; row < list->count(); ++row) {
            QWidget* entry = list->itemWidget(list->item(row));
            SCOPED_TRACE(row);
            EXPECT_EQ(entry->width(), list->viewport()->width()) << "cut off or short of the list's width";
            EXPECT_EQ(entry->height(), entry->heightForWidth(entry->width()));
        }
        EXPECT_EQ(summary->height(), summary->heightForWidth(summary->width()));
    }
}

TEST_F(LicencesSheetTest, Gallery) {
    LicencesSheet sheet;
    galleryShot("LicencesSheet", &sheet, sheet.size());
    sheet.select(QStringLiteral("Geist Mono"));
    galleryShot("LicencesSheet-font", &sheet, sheet.size());
}
