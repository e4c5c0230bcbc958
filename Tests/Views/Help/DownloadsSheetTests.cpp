/*
 * Checks the sheet that offers the phone apps, from the web-payments record that the billing model
 * loads. A test scripts the record with webPayments(), builds the sheet on the shared billing
 * model and calls open(), which waits for the load and lays the sheet out again. It then looks up
 * widgets by object name to see whether a store has a code and a button or a placeholder. Links go
 * to a recording opener, so no browser starts.
 */
#include "../Support/CensusMoments.h"
#include "../Support/ServiceModelFixture.h"
#include "Gallery.h"
#include "Views/WidgetCensus.h"

#include "AwaitTask.h"

#include "Views/Common/OpenURL.h"
#include "Views/Help/DownloadsSheet.h"
#include "Views/TwoFactor/QRCode.h"

#include "Kit/Compose/StateContainer.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::test;

namespace {

class DownloadsSheetTest : public BareServiceModelTest {
protected:
    DownloadsSheetTest() {
        // The opener is shared by the whole process. This one notes each link and answers true, as
        // if it had opened; the destructor puts the earlier one back for later tests.
        previousOpener = setURLOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    ~DownloadsSheetTest() override { setURLOpener(previousOpener); }

    // An empty string stands for a store without a link. The path is given without /v1 here, while
    // the recorded requests are looked up with it.
    void webPayments(const char* appStore, const char* googlePlay) {
        answer(
            "GET", "/web-payments",
            QJsonObject{
                {"enabled", true}, {"notice", ""}, {"appStoreUrl", appStore}, {"googlePlayUrl", googlePlay}});
    }
    void open(DownloadsSheet& sheet) {
        // The spy is made before the first render because the load may finish during it. The wait
        // runs only if the signal hasn't come yet: waiting after it had passed would use up the 30
        // seconds and fail.
        QSignalSpy loaded(&sheet, &DownloadsSheet::loaded);
        render(&sheet, {560, 0});
        ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(30000));
        // The load changes what the sheet shows, so it is laid out again before a test measures or
        // clicks it.
        render(&sheet, {560, 0});
    }

    URLOpener previousOpener;
    QList<QUrl> opened;
};

// The widget by that name, while it shows in the sheet.
QWidget* showing(QWidget& sheet, const char* name) {
    auto* widget = sheet.findChild<QWidget*>(QString::fromLatin1(name));
    // Visibility is taken relative to the sheet, so it holds even when the sheet has no window on
    // screen. A missing widget and a hidden one both give null.
    return widget && widget->isVisibleTo(&sheet) ? widget : nullptr;
}

QList<QRCode*> codesShown(QWidget& sheet) {
    QList<QRCode*> shown;
    for (QRCode* code : sheet.findChildren<QRCode*>())
        if (code->isVisibleTo(&sheet))
            shown.append(code);
    return shown;
}

} // namespace

TEST_F(DownloadsSheetTest, AStoreWithALinkGetsItsCodeAndButton) {
    webPayments("https://apps.example.com/corvanevpn", "");
    DownloadsSheet sheet(*billing);
    // Checked before open(), while the record has not been loaded.
    EXPECT_TRUE(showing(sheet, "loading"));
    open(sheet);
    EXPECT_FALSE(showing(sheet, "loading"));
    const auto codes = codesShown(sheet);
    ASSERT_EQ(codes.size(), 1);
    EXPECT_TRUE(codes[0]->hasCode());
    EXPECT_EQ(codes[0]->accessibleName(), "QR code for CorvaneVPN on iPhone and iPad");
    EXPECT_TRUE(showing(sheet, "placeholder:Google Play"));
    EXPECT_FALSE(showing(sheet, "placeholder:App Store"));
    EXPECT_FALSE(showing(sheet, "open:Google Play"));
    auto* button = qobject_cast<QAbstractButton*>(showing(sheet, "open:App Store"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "Open App Store");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(opened, QList{QUrl("https://apps.example.com/corvanevpn")});
    galleryShot("DownloadsSheet-oneStore", &sheet);

    // Held already: the next opening loads nothing.
    const qsizetype asked = server.requests("GET", "/v1/web-payments").size();
    // A second sheet on the same billing model finds the record there, so the request count stays
    // as it was.
    DownloadsSheet again(*billing);
    open(again);
    EXPECT_EQ(server.requests("GET", "/v1/web-payments").size(), asked);
}

TEST_F(DownloadsSheetTest, WithoutTheRecordBothCardsWait) {
    // A failed load still ends with the loaded signal, which open() waits for, but the sheet keeps
    // its loading state and shows neither code.
    server.on("GET", "/v1/web-payments", ScriptedResponse{500, {}, "down"});
    DownloadsSheet sheet(*billing);
    open(sheet);
    EXPECT_TRUE(showing(sheet, "loading"));
    EXPECT_TRUE(showing(sheet, "placeholder:App Store"));
    EXPECT_TRUE(showing(sheet, "placeholder:Google Play"));
    EXPECT_TRUE(codesShown(sheet).isEmpty());
    galleryShot("DownloadsSheet-waiting", &sheet);
}

TEST_F(DownloadsSheetTest, GalleryBothStores) {
    webPayments("https://apps.example.com/corvanevpn",
                "https://play.example.com/store/apps/details?id=corvanevpn");
    DownloadsSheet sheet(*billing);
    open(sheet);
    galleryShot("DownloadsSheet", &sheet);
}

// Built once, the sheet only updates: a minute of status ticks, a switch of place, a sign-out and
// in, and a store link that arrives later make no widget; the code takes the card's place.
TEST_F(DownloadsSheetTest, TheSheetMakesNoWidgetAfterItsFirstBuild) {
    webPayments("https://apps.example.com/corvanevpn", "");
    DownloadsSheet sheet(*billing);
    open(sheet);
    ::WidgetCensus census;
    // The census starts after open(), so widgets of the first build are not counted.
    liveThroughAMinute(*model, {.elsewhere = QStringLiteral("de-fra")});
    webPayments("https://apps.example.com/corvanevpn", "https://play.example.com/corvanevpn");
    // The new answer reaches the open sheet through the billing model: load() asks the server
    // again, and the sheet turns the Google Play placeholder into a code, going from one code to
    // two.
    await(billing->load());
    render(&sheet, {560, 0});
    EXPECT_EQ(codesShown(sheet).size(), 2);
    EXPECT_FALSE(showing(sheet, "placeholder:Google Play"));
    EXPECT_TRUE(showing(sheet, "open:Google Play"));
    EXPECT_EQ(census.made(), 0) << census.list().toStdString();
}
