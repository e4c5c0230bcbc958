/*
 * Checks the help sheet and the texts behind it: the mail link, the support settings read from the
 * app bundle, the action of each card, and the layout over a window. The bundle and the link
 * opener are shared by the process, so the fixture replaces them for a test and puts them back in
 * TearDown(). A test sets the bundle first and then builds the sheet, clicks its buttons by object
 * name and reads the links in opened. The last test shows the sheet through the presenter and host
 * instead, to measure it at two window sizes.
 */
#include "Gallery.h"
#include "ViewTestSupport.h"

#include "Views/Common/OpenURL.h"
#include "Views/Help/HelpSheet.h"
#include "Views/Help/HelpTexts.h"
#include "Views/Main/SheetPresenter.h"
#include "Views/Shell/MainWindow.h"

#include "Billing/BillingModel.h"
#include "Billing/MacSheets.h"
#include "Bundle/Bundle.h"
#include "Kit/Sheet/BottomSheet.h"
#include "Kit/Sheet/SheetHost.h"
#include "Kit/Text/Text.h"
#include "Links/Links.h"
#include "Model/AppModel.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace corvane;
using namespace corvane::test;
namespace T = HelpTexts;

namespace {

// Lays the extra keys over a copy of the running bundle's info, where an extra key replaces one of
// the same name. The resource path is kept, so resources are still found.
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
        previousOpener = setURLOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override {
        setURLOpener(previousOpener);
        platform::Bundle::setMain(savedBundle);
        ViewTest::TearDown();
    }
    // Fails with the button's name when it is missing or off, since a click on a disabled button
    // would do nothing and the test would fail later for a less clear reason.
    void click(QWidget& root, const QString& name) {
        auto* button = root.findChild<QAbstractButton*>(name);
        ASSERT_TRUE(button && button->isEnabled()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Taken when the fixture is constructed, before SetUp() and the test body, so it holds the
    // bundle as it was before the test changed it.
    platform::Bundle savedBundle = platform::Bundle::main();
    URLOpener previousOpener;
    QList<QUrl> opened;
    std::unique_ptr<AppModel> model = AppModel::preview();
};

} // namespace

TEST(HelpTextsTest, ComposeLinkCarriesSubjectThenBody) {
    // The subject and body are read back decoded and in order. The body starts with two line
    // breaks, which leave room to write above the signature with the version and system.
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
    // Without escaping, the & in "1&2=3" would end the body and start a new item, the # in "#1"
    // would start the fragment, and the + could be read as a space.
    EXPECT_EQ(QUrlQuery(odd).queryItemValue("body", QUrl::FullyDecoded),
              "\n\n\u2014\nCorvaneVPN 1&2=3, A+B #1");
}

TEST(HelpTextsTest, SupportSettingsFromTheBundle) {
    struct Case {
        QJsonObject info;
        std::optional<QUrl> chat;
        QString address;
    };
    // Missing settings give no chat link and the default address. A chat link without a scheme,
    // such as "wa.me/100", or with the javascript scheme counts as none, and an empty address
    // falls back to the default just like a missing one.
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
        // A bundle made from the case's info alone, so nothing in the running bundle can change
        // the result.
        const platform::Bundle bundle(c.info, QString());
        EXPECT_EQ(T::supportChatURL(bundle), c.chat);
        EXPECT_EQ(T::supportAddress(bundle), c.address);
    }
}

TEST_F(HelpSheetTest, EachCardActsWithoutClosingTheSheet) {
    platform::Bundle::setMain(bundleWith(
        {{"CorvaneVPNSupportChatURL", "https://wa.me/100"}, {"CorvaneVPNSupportEmail", "help@example.com"}}));
    HelpSheet sheet;
    render(&sheet, {520, 0});
    click(sheet, "chat");
    click(sheet, "writeEmail");
    click(sheet, "guides");
    // Three clicks, three links in click order. Chat and guides open web pages, while the email
    // button opens a mailto link to the address set in the bundle.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], QUrl("https://wa.me/100"));
    EXPECT_EQ(opened[1].scheme(), "mailto");
    EXPECT_EQ(opened[1].path(), "help@example.com");
    EXPECT_EQ(opened[2], Links::website("/blog"));

    // Puts other text on the clipboard first, so the address found there must come from the
    // button. The second click shows that copying again works just as well.
    QGuiApplication::clipboard()->setText("something else");
    click(sheet, "copyAddress");
    click(sheet, "copyAddress");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "help@example.com");

    QSignalSpy dismissed(&sheet, &SheetContent::dismissRequested);
    click(sheet, "done");
    EXPECT_EQ(dismissed.size(), 1);
}

// A desktop without a mail app opens nothing: the sheet says so and offers the address to copy.
TEST_F(HelpSheetTest, WriteAnEmailWithoutAMailAppOffersTheAddress) {
    platform::Bundle::setMain(bundleWith({{"CorvaneVPNSupportEmail", "help@example.com"}}));
    for (const bool mailApp : {true, false}) {
        SCOPED_TRACE(mailApp ? "mail app" : "none");
        // Replaces the fixture's opener with one whose answer depends on the round. False means
        // that nothing took the link, and this is how the sheet learns that there is no mail app.
        setURLOpener([this, mailApp](const QUrl& url) {
            opened.append(url);
            return mailApp;
        });
        HelpSheet sheet;
        render(&sheet, {520, 0});
        click(sheet, "writeEmail");
        auto* missing = sheet.findChild<Text*>("mailMissing");
        ASSERT_NE(missing, nullptr);
        // The message exists in both rounds with its full text, and only its visibility changes,
        // so finding the widget proves nothing by itself.
        EXPECT_EQ(missing->isVisibleTo(&sheet), !mailApp);
        EXPECT_EQ(missing->fullText(), "No mail app opened on this computer. Copy the address above and "
                                       "write to help@example.com from the mail you use.");
        if (!mailApp)
            galleryShot("HelpSheet-noMailApp", &sheet);
    }
}

// An off button says why: the card's detail names the way that works.
TEST_F(HelpSheetTest, WithoutAChatLinkTheChatButtonIsOffAndSaysWhy) {
    // Built from the running bundle as it is, which has no chat link. The second sheet below is
    // built after the bundle gets one.
    HelpSheet sheet;
    EXPECT_FALSE(sheet.findChild<QAbstractButton*>("chat")->isEnabled());
    QStringList texts;
    for (const Text* text : sheet.findChildren<Text*>())
        texts.append(text->fullText());
    EXPECT_TRUE(
        texts.contains("Chat isn't set up in this copy of CorvaneVPN. Write to us by email instead."));
    // The promise of a quick answer belongs to the working chat, so it must give way to the
    // explanation and not stand beside it.
    EXPECT_FALSE(texts.contains("Real people, usually within 15 minutes in business hours."));
    galleryShot("HelpSheet-noChat", &sheet);
    platform::Bundle::setMain(bundleWith({{"CorvaneVPNSupportChatURL", "https://wa.me/100"}}));
    HelpSheet withChat;
    galleryShot("HelpSheet", &withChat);
}

// Shown over the main window, the sheet is as tall as its rows and shows each description whole,
// every line of it; in the smallest window the rows scroll under the title instead.
TEST_F(HelpSheetTest, OverTheWindowEveryDescriptionShowsAllItsLines) {
    BillingModel billing(model->billingHost());
    MacSheets sheets;
    QWidget window;
    auto* content = new QWidget(&window);
    window.resize(MainWindow::kDefaultSize);
    content->resize(window.size());
    window.show();
    SheetPresenter presenter(*model, billing, content, sheets);
    // Choosing the sheet in the shared state is all the test does: the presenter sees the change
    // and puts the help sheet into the host of the content widget.
    sheets.setCurrent(MacSheet::help());
    SheetHost* host = SheetHost::of(content);
    QWidget* shown = host->presentedContent();
    ASSERT_NE(shown, nullptr);
    const auto* panel = host->sheet()->panel();
    auto* scroll = shown->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // A new width asks for a new height once laid out: let the layout settle.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents();

    QList<Text*> texts = scroll->widget()->findChildren<Text*>();
    // Leaves out texts that are hidden in the rows, which have no layout worth measuring and would
    // upset the count of eight.
    texts.removeIf([&](const Text* text) { return !text->isVisibleTo(scroll->widget()); });
    ASSERT_EQ(texts.size(), 8) << "four rows of a title and a description";
    for (const Text* text : texts) {
        SCOPED_TRACE(text->fullText().toStdString());
        // A text lower than its wrapped height would have its last lines cut off.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        // Maps the text into the viewport's coordinates to see whether it is inside the visible
        // part. In a viewport 320 high, a text at 290 with a height of 40 would end at 330 and
        // fail.
        const QRect at(text->mapTo(scroll->viewport(), QPoint()), text->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(at))
            << "outside the sheet's visible part: " << at.y() << "+" << at.height() << " in "
            << scroll->viewport()->height();
    }
    EXPECT_GE(scroll->viewport()->height(), scroll->widget()->height()) << "the last row is cut";
    // A panel can be at most 40 less than the window's height. Staying under that limit shows that
    // the rows set the height here.
    EXPECT_LT(panel->height(), window.height() - 40) << "taller than its rows";
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        useScheme(scheme);
        const QString name = scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
        expectPicture(QStringLiteral("help-sheet-window-%1").arg(name), render(&window, window.size()));
    }

    // The same open sheet is made smaller, so this also checks that it follows a resize. The
    // layout passes below are needed again for the new size.
    window.resize(MainWindow::kMinimumSize);
    content->resize(window.size());
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents();
    // Now the limit sets the height: in a window 500 high the panel would be 460. The viewport is
    // then lower than its rows, which makes them scroll.
    EXPECT_EQ(panel->height(), window.height() - 40);
    EXPECT_GT(scroll->viewport()->height(), 0);
    EXPECT_LT(scroll->viewport()->height(), scroll->widget()->height()) << "the rows don't scroll";
    // Scrolling must take up the lack of room: the texts themselves may not be squeezed.
    for (const Text* text : texts)
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->fullText().toStdString();
}
