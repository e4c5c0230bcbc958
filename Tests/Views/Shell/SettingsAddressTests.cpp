// Settings addresses: the failures that would open a pane of the desktop's settings open a tab of
// the application's own settings window, and "Change" in the connection details opens protection.

#include "Views/Common/OpenURL.h"
#include "Views/Connect/ConnectPage.h"
#include "Views/Main/Screens.h"
#include "Views/Settings/SettingsAddress.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/CorvaneVPNApp.h"
#include "Views/Shell/SettingsWindow.h"

#include "Billing/BillingModel.h"
#include "Model/AppModel.h"

#include "ViewTestSupport.h"

#include <QGuiApplication>
#include <QTest>

namespace corvane {
namespace {

// Checks which addresses name a tab of the settings window and where opened links end up. The
// fixture puts a recording opener in place of the current one. While a CorvaneVPNApp lives it
// takes the settings addresses itself and hands other links on to that recorder; without one,
// settings addresses reach the recorder too. The opener is shared by everything that calls
// openURL(), so the fixture must put the previous one back.
TEST(SettingsAddress, NamesExactlyOneTabOfTheSettingsWindow) {
    struct Case {
        const char* address;
        std::optional<SettingsTab> tab;
    };
    // Scheme and host match in any case, since QUrl lower-cases both. A path, a query, an unknown
    // host or another scheme gives no tab.
    const Case cases[] = {
        {"settings://network", SettingsTab::network},
        {"settings://protection", SettingsTab::protection},
        {"SETTINGS://Network", SettingsTab::network},
        {"settings://network/vpn", std::nullopt},
        {"settings://network?x=1", std::nullopt},
        {"settings://wifi", std::nullopt},
        {"https://network", std::nullopt},
        {"corvanevpn://settings", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsAddress::tab(QUrl(QString::fromLatin1(c.address))), c.tab) << c.address;
    // of() and tab() have to be each other's inverse for each tab that all() lists.
    for (const SettingsTab tab : SettingsTabs::all())
        EXPECT_EQ(SettingsAddress::tab(SettingsAddress::of(tab)), tab);
}

class SettingsAddresses : public test::ViewTest {
protected:
    SettingsAddresses() {
        // Answering true reports the link as opened, while the list keeps what was asked.
        m_previous = setURLOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    ~SettingsAddresses() override {
        setURLOpener(m_previous);
        // Puts this global flag back to Qt's default, so that a value set during a test does not
        // reach the next.
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }

    QList<QUrl> opened;

private:
    URLOpener m_previous;
};

TEST_F(SettingsAddresses, TheApplicationOpensItsSettingsOnTheTabAndPassesOtherLinksOn) {
    {
        CorvaneVPNApp app(
            {[] { return AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::ready); }, false,
             false});
        openURL(QUrl(QStringLiteral("settings://network")));
        ASSERT_TRUE(app.settingsWindow().isVisible());
        auto* view = app.settingsWindow().findChild<SettingsView*>(QStringLiteral("settingsView"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->tab(), SettingsTab::network);

        // An open window switches.
        openURL(SettingsAddress::of(SettingsTab::protection));
        EXPECT_EQ(view->tab(), SettingsTab::protection);

        openURL(QUrl(QStringLiteral("https://example.org/help")));
        // The two settings addresses before this one never reached the recorder, so it holds a
        // single entry.
        EXPECT_TRUE(opened == QList<QUrl>{QUrl(QStringLiteral("https://example.org/help"))});
    }
    // Gone with the application.
    openURL(QUrl(QStringLiteral("settings://network")));
    // The application's scope has ended, so the settings address now goes to the recorder: the
    // help link plus this one make 2.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(SettingsAddresses, ChangeInTheConnectionDetailsOpensTheProtectionSettings) {
    auto model = AppModel::preview(ConnectionState::connected(QDateTime::currentDateTimeUtc()),
                                   AppModel::Phase::ready, QStringLiteral("mac-1"));
    BillingModel billing(model->billingHost());
    // No CorvaneVPNApp exists in this test, so the address behind the button arrives at the
    // recorder unhandled.
    std::unique_ptr<QWidget> page(makePage(Screen::connect, *model, billing, nullptr));
    page->resize(720, 640);
    page->show();
    static_cast<ConnectPage*>(page.get())->setShowingDetails(true);
    QWidget* change = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Looked up anew on each try, because the button may appear only some time after the
        // details are switched on.
        change = page->findChild<QWidget*>(QStringLiteral("detailsChangeProtection"));
        return change && change->isVisible();
    }));
    test::click(change);
    EXPECT_TRUE(opened == QList<QUrl>{SettingsAddress::of(SettingsTab::protection)});
}

} // namespace
} // namespace corvane
