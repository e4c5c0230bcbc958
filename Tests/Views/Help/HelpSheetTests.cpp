#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Views/Help/HelpSheet.h"
#include "Views/Help/HelpTexts.h"
#include "Views/Shell/OpenURL.h"

#include "Billing/MacSheets.h"
#include "Bundle/Bundle.h"
#include "Links/Links.h"
#include "Model/AppModel.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace corvane;
using namespace corvane::test;
namespace T = HelpTexts;

namespace {

platform::Bundle bundleWith(const QJsonObject& extra) {
    QJsonObject info = platform::Bundle::main().infoDictionary();
    for (auto it = extra.begin(); it != extra.end(); ++it)
        info.insert(it.key(), it.value());
    return platform::Bundle(info, platform::Bundle::main().resourcePath());
}

class HelpSheetTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        previousOpener = setURLOpener([this](const QUrl& url) { opened.append(url); });
    }
    void TearDown() override {
        setURLOpener(previousOpener);
        platform::Bundle::setMain(savedBundle);
        ViewTest::TearDown();
    }
    void click(QWidget& root, const QString& name) {
        auto* button = root.findChild<QAbstractButton*>(name);
        ASSERT_TRUE(button && button->isEnabled()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    platform::Bundle savedBundle = platform::Bundle::main();
    URLOpener previousOpener;
    QList<QUrl> opened;
    std::unique_ptr<AppModel> model = AppModel::preview();
};

} // namespace

TEST(HelpTextsTest, ComposeLinkCarriesSubjectThenBody) {
    const QUrl url = T::mailURL("help@example.com", "2.3 (41)", "Debian GNU/Linux 12");
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "help@example.com");
    const QUrlQuery query(url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].first, "subject");
    EXPECT_EQ(items[0].second, "CorvaneVPN for Linux");
    EXPECT_EQ(items[1].first, "body");
    EXPECT_EQ(items[1].second, QStringLiteral("\n\n\u2014\nCorvaneVPN 2.3 (41), Debian GNU/Linux 12"));
    // Characters special to a query stay inside their value.
    const QUrl odd = T::mailURL("help@example.com", "1&2=3", "A+B #1");
    EXPECT_EQ(QUrlQuery(odd).queryItemValue("body", QUrl::FullyDecoded),
              "\n\n\u2014\nCorvaneVPN 1&2=3, A+B #1");
}

TEST(HelpTextsTest, SupportSettingsFromTheBundle) {
    struct Case {
        QJsonObject info;
        std::optional<QUrl> chat;
        QString address;
    };
    const Case cases[] = {
        {{}, std::nullopt, "support@corvanevpn.com"},
        {{{"CorvaneVPNSupportChatURL", "https://wa.me/100"}, {"CorvaneVPNSupportEmail", "help@example.com"}},
         QUrl("https://wa.me/100"),
         "help@example.com"},
        {{{"CorvaneVPNSupportChatURL", "wa.me/100"}}, std::nullopt, "support@corvanevpn.com"},
        {{{"CorvaneVPNSupportChatURL", "javascript:alert(1)"}}, std::nullopt, "support@corvanevpn.com"},
        {{{"CorvaneVPNSupportEmail", ""}}, std::nullopt, "support@corvanevpn.com"},
    };
    for (const Case& c : cases) {
        const platform::Bundle bundle(c.info, QString());
        EXPECT_EQ(T::supportChatURL(bundle), c.chat);
        EXPECT_EQ(T::supportAddress(bundle), c.address);
    }
}

TEST_F(HelpSheetTest, EachCardActsWithoutClosingTheSheet) {
    platform::Bundle::setMain(bundleWith(
        {{"CorvaneVPNSupportChatURL", "https://wa.me/100"}, {"CorvaneVPNSupportEmail", "help@example.com"}}));
    HelpSheet sheet(*model);
    render(&sheet, {520, 0});
    click(sheet, "chat");
    click(sheet, "writeEmail");
    click(sheet, "guides");
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], QUrl("https://wa.me/100"));
    EXPECT_EQ(opened[1].scheme(), "mailto");
    EXPECT_EQ(opened[1].path(), "help@example.com");
    EXPECT_EQ(opened[2], Links::website("/blog"));

    QGuiApplication::clipboard()->setText("something else");
    click(sheet, "copyAddress");
    click(sheet, "copyAddress");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "help@example.com");

    QSignalSpy dismissed(&sheet, &SheetContent::dismissRequested);
    click(sheet, "done");
    EXPECT_EQ(dismissed.size(), 1);
}

TEST_F(HelpSheetTest, WithoutAChatLinkTheChatButtonIsOff) {
    HelpSheet sheet(*model);
    EXPECT_FALSE(sheet.findChild<QAbstractButton*>("chat")->isEnabled());
    galleryShot("HelpSheet-noChat", &sheet);
    platform::Bundle::setMain(bundleWith({{"CorvaneVPNSupportChatURL", "https://wa.me/100"}}));
    HelpSheet withChat(*model);
    galleryShot("HelpSheet", &withChat);
}
