#include "../Support/ServiceModelFixture.h"
#include "Gallery.h"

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
        previousOpener = setURLOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    ~DownloadsSheetTest() override { setURLOpener(previousOpener); }

    void webPayments(const char* appStore, const char* googlePlay) {
        answer(
            "GET", "/web-payments",
            QJsonObject{
                {"enabled", true}, {"notice", ""}, {"appStoreUrl", appStore}, {"googlePlayUrl", googlePlay}});
    }
    void open(DownloadsSheet& sheet) {
        QSignalSpy loaded(&sheet, &DownloadsSheet::loaded);
        render(&sheet, {560, 0});
        ASSERT_TRUE(!loaded.isEmpty() || loaded.wait(30000));
        render(&sheet, {560, 0});
    }

    URLOpener previousOpener;
    QList<QUrl> opened;
};

} // namespace

TEST_F(DownloadsSheetTest, AStoreWithALinkGetsItsCodeAndButton) {
    webPayments("https://apps.example.com/corvanevpn", "");
    DownloadsSheet sheet(*billing);
    EXPECT_TRUE(sheet.findChild<QWidget*>("loading"));
    open(sheet);
    EXPECT_FALSE(sheet.findChild<QWidget*>("loading"));
    const auto codes = sheet.findChildren<QRCode*>();
    ASSERT_EQ(codes.size(), 1);
    EXPECT_TRUE(codes[0]->hasCode());
    EXPECT_EQ(codes[0]->accessibleName(), "QR code for CorvaneVPN on iPhone and iPad");
    EXPECT_TRUE(sheet.findChild<QWidget*>("placeholder:Google Play"));
    EXPECT_FALSE(sheet.findChild<QAbstractButton*>("open:Google Play"));
    auto* button = sheet.findChild<QAbstractButton*>("open:App Store");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "Open App Store");
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(opened, QList{QUrl("https://apps.example.com/corvanevpn")});
    galleryShot("DownloadsSheet-oneStore", &sheet);

    // Held already: the next opening loads nothing.
    const qsizetype asked = server.requests("GET", "/v1/web-payments").size();
    DownloadsSheet again(*billing);
    open(again);
    EXPECT_EQ(server.requests("GET", "/v1/web-payments").size(), asked);
}

TEST_F(DownloadsSheetTest, WithoutTheRecordBothCardsWait) {
    server.on("GET", "/v1/web-payments", ScriptedResponse{500, {}, "down"});
    DownloadsSheet sheet(*billing);
    open(sheet);
    EXPECT_TRUE(sheet.findChild<QWidget*>("loading"));
    EXPECT_TRUE(sheet.findChild<QWidget*>("placeholder:App Store"));
    EXPECT_TRUE(sheet.findChild<QWidget*>("placeholder:Google Play"));
    galleryShot("DownloadsSheet-waiting", &sheet);
}

TEST_F(DownloadsSheetTest, GalleryBothStores) {
    webPayments("https://apps.example.com/corvanevpn",
                "https://play.example.com/store/apps/details?id=corvanevpn");
    DownloadsSheet sheet(*billing);
    open(sheet);
    galleryShot("DownloadsSheet", &sheet);
}
