// The permission screen: how every state fits the window, the pictures of every state, and the
// allow attempt clicked through against a model whose driver succeeds or refuses.

#include "Views/Onboarding/AllowVPNView.h"
#include "Views/Onboarding/PermissionPanel.h"
#include "Views/Onboarding/StepRow.h"

#include "Model/AppModel.h"
#include "Preferences/Preferences.h"
#include "Tunnel/SimulatedDriver.h"

#include "Defaults/Defaults.h"
#include "Facade/CorvaneVPNAPI.h"
#include "Facade/ServerScope.h"
#include "Facade/Session/SessionStore.h"
#include "Gallery.h"
#include "Kit/Compose/Reveal.h"
#include "Kit/Controls/Button.h"
#include "Kit/Controls/PlainButton.h"
#include "Kit/Text/Text.h"
#include "Secrets/InMemorySecretStore.h"
#include "Support/ManualClock.h"
#include "ViewTestSupport.h"

#include "../Support/Settle.h"
#include "../Support/WidgetSnapshot.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUuid>

namespace corvane {
namespace {

using Error = TunnelDriverError;

// The part of a widget that shows in the root: what every parent on the way leaves of it. Empty
// for what a scroll view holds out of sight.
QRect shownRect(const QWidget* widget, const QWidget* root) {
    QRect shown(widget->mapTo(root, QPoint(0, 0)), widget->size());
    for (const QWidget* up = widget->parentWidget(); up && up != root; up = up->parentWidget())
        shown &= QRect(up->mapTo(root, QPoint(0, 0)), up->size());
    return shown;
}

QString shownText(const QLabel* label) {
    if (const auto* text = qobject_cast<const Text*>(label))
        return text->fullText();
    return QString(label->text()).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).simplified();
}

// What a person would find wrong with the texts on screen: a text given less room than its lines
// need, one that lies outside the window, or two over each other. One line each.
QStringList textFaults(const QWidget* root) {
    struct Shown {
        const QWidget* widget;
        QString text;
        QRect rect;
    };
    QList<Shown> shown;
    QStringList faults;
    const auto quoted = [](const QString& text) {
        return QLatin1Char('"') + text.left(36) + QLatin1Char('"');
    };
    const auto check = [&](const QWidget* widget, const QString& text, QSize needed) {
        const QRect rect = shownRect(widget, root);
        if (rect.isEmpty())
            return;
        if (needed.height() > widget->height() || needed.width() > widget->width())
            faults << QStringLiteral("%1 got %2x%3 and needs %4x%5")
                          .arg(quoted(text))
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(needed.width())
                          .arg(needed.height());
        if (!root->rect().contains(rect))
            faults << QStringLiteral("%1 lies partly outside the window").arg(quoted(text));
        shown.append({widget, text, rect});
    };
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->text().isEmpty())
            continue;
        // A wrapping text needs its lines' height at its width; one line needs its whole width.
        const QSize hint = label->sizeHint();
        check(label, shownText(label),
              label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : hint);
    }
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(root) && !button->text().isEmpty())
            check(button, button->text(), button->sizeHint());
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i].rect.intersects(shown[j].rect) && !shown[i].widget->isAncestorOf(shown[j].widget) &&
                !shown[j].widget->isAncestorOf(shown[i].widget))
                faults << QStringLiteral("%1 lies over %2").arg(quoted(shown[i].text), quoted(shown[j].text));
    return faults;
}

// A driver whose install fails at once with the given error.
class FailingDriver : public SimulatedDriver {
public:
    FailingDriver(platform::Defaults* suite, Error error)
        : SimulatedDriver(suite), m_error(std::move(error)) {}
    QCoro::Task<void> install() override {
        throw m_error;
        co_return;
    }

private:
    Error m_error;
};

class AllowVPNViewTest : public test::ViewTest {
protected:
    QList<SettingsPane> opened;
    // Whether the desktop has a settings program that the screen can open.
    bool settingsProgram = true;
    int moves = 0;
    int reveals = 0;
    bool moveFails = false;
    bool installedCopy = false;
    // The simulated driver's install waits on it, so an allow attempt stays under way.
    ManualClock installClock{QDateTime::currentDateTimeUtc()};

    // An attempt still under way ends now, with its screen and model gone.
    void TearDown() override {
        installClock.advance(SimulatedDriver::installDelay);
        test::ViewTest::TearDown();
    }

    QCoro::Task<void> fakeMove() {
        ++moves;
        if (moveFails)
            throw AppMover::MoveError(AppMover::MoveError::Kind::copyFailed, "read-only");
        co_return;
    }
    Mover mover() {
        Mover made;
        made.plan = [] { return AppMover::Plan::copy; };
        made.installedCopyExists = [this] { return installedCopy; };
        made.installedCopyIsOurs = [] { return false; };
        made.moveToApplications = [this](const AppMover::Progress&) { return fakeMove(); };
        made.revealInFileManager = [this] { ++reveals; };
        return made;
    }

    std::unique_ptr<AllowVPNView> screen(AppModel& model, std::optional<Error> failure = std::nullopt) {
        return std::make_unique<AllowVPNView>(model, nullptr, failure, mover(), [this](SettingsPane pane) {
            opened.append(pane);
            return settingsProgram;
        });
    }

    static std::unique_ptr<AppModel> refusingModel() { return failingModel(Error::vpnPermissionDenied()); }

    static std::unique_ptr<AppModel> failingModel(const Error& error) {
        return modelOver(
            [&error](platform::Defaults* suite) { return std::make_shared<FailingDriver>(suite, error); });
    }

    // A model whose allow attempt waits until the test lets it go.
    std::unique_ptr<AppModel> waitingModel() {
        return modelOver([this](platform::Defaults* suite) {
            return std::make_shared<SimulatedDriver>(suite, installClock);
        });
    }

    static std::unique_ptr<AppModel>
    modelOver(const std::function<std::shared_ptr<TunnelDriver>(platform::Defaults*)>& driver) {
        auto secrets = std::make_shared<InMemorySecretStore>();
        auto* suite = platform::Defaults::suite(QStringLiteral("corvanevpn.refusing.") +
                                                QUuid::createUuid().toString(QUuid::WithoutBraces));
        auto* preferences = new Preferences(suite, ServerScope());
        auto session =
            std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
        auto api = std::make_shared<CorvaneVPNAPI>(QUrl(QStringLiteral("https://api.corvanevpn.invalid/v1")),
                                                   session);
        auto model = std::make_unique<AppModel>(api, secrets, driver(suite), preferences,
                                                AppPlatform::preview(QStringLiteral("computer")));
        preferences->setParent(model.get());
        model->setPhase(AppModel::Phase::needsPermission);
        return model;
    }

    // Every state the screen has, as a person gets there: the failure the screen starts from, what
    // the model waits for, and the buttons clicked.
    struct State {
        const char* name;
        std::optional<Error> failure;
        enum class Driver { allows, waits, refuses, notApproved } driver = Driver::allows;
        bool awaitingApproval = false;
        QList<const char*> clicks;
        bool settingsProgram = true;
        bool installedCopy = false;
        bool moveFails = false;
    };
    static QList<State> states() {
        using Driver = State::Driver;
        return {
            {"first-ask", std::nullopt},
            {"waiting", std::nullopt, Driver::waits, false, {"primary"}},
            {"refused", std::nullopt, Driver::refuses, false, {"primary"}},
            {"refused-settings-missing",
             std::nullopt,
             Driver::refuses,
             false,
             {"primary", "openVPNSettings"},
             false},
            {"failed", Error::extensionFailed(2)},
            {"not-approved-settings-missing", std::nullopt, Driver::notApproved, false, {"primary"}, false},
            {"outside-applications", Error::extensionOutsideApplications()},
            {"outside-applications-installed",
             Error::extensionOutsideApplications(),
             Driver::allows,
             false,
             {},
             true,
             true},
            {"move-failed",
             Error::extensionOutsideApplications(),
             Driver::allows,
             false,
             {"primary"},
             true,
             false,
             true},
            {"approval", std::nullopt, Driver::waits, true},
            {"approval-settings-missing",
             std::nullopt,
             Driver::waits,
             true,
             {"openExtensionSettings"},
             false},
        };
    }
    std::unique_ptr<AppModel> modelFor(const State& state) {
        std::unique_ptr<AppModel> model;
        switch (state.driver) {
        case State::Driver::allows:
            model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::needsPermission);
            break;
        case State::Driver::waits:
            model = waitingModel();
            break;
        case State::Driver::refuses:
            model = refusingModel();
            break;
        case State::Driver::notApproved:
            model = failingModel(Error::extensionNotApproved());
            break;
        }
        model->setAwaitingApproval(state.awaitingApproval);
        return model;
    }
    // The screen in the state, at the size, inside a window of that size that holds it as the
    // main window does: however little room there is.
    std::unique_ptr<AllowVPNView> viewIn(const State& state, AppModel& model, QWidget& window, QSize size) {
        settingsProgram = state.settingsProgram;
        installedCopy = state.installedCopy;
        moveFails = state.moveFails;
        window.setFixedSize(size);
        auto view = screen(model, state.failure);
        view->setParent(&window);
        view->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        test::settle();
        for (const char* name : state.clicks) {
            QAbstractButton* button = shownButton(view.get(), name);
            EXPECT_NE(button, nullptr) << name;
            if (button)
                button->click();
            test::settle();
        }
        return view;
    }
    static QAbstractButton* shownButton(QWidget* view, const char* name) {
        for (QAbstractButton* button : view->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            if (button->isVisibleTo(view))
                return button;
        return nullptr;
    }

    // The one named so that shows now; the screen keeps the parts it does not show.
    template <typename T> static T* find(AllowVPNView* view, const char* name) {
        const QList<T*> shown = visibleNamed<T>(view, name);
        return shown.isEmpty() ? nullptr : shown.first();
    }
    template <typename T> static QList<T*> visibleNamed(AllowVPNView* view, const char* name) {
        QList<T*> shown;
        for (T* found : view->findChildren<T*>(QString::fromLatin1(name)))
            if (found->isVisibleTo(view))
                shown.append(found);
        return shown;
    }
};

// The smallest main window leaves the screen less height than its texts need in most states: they
// scroll under buttons that stay, and nothing is cut or drawn over anything else, there or at the
// window's default size.
TEST_F(AllowVPNViewTest, EveryStateFitsTheSmallestAndTheDefaultWindow) {
    for (const State& state : states()) {
        for (const QSize size : {QSize(840, 560), QSize(880, 600)}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x%3")
                             .arg(state.name)
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            auto model = modelFor(state);
            QWidget window;
            auto view = viewIn(state, *model, window, size);
            ASSERT_EQ(view->size(), size);
            const QStringList faults = textFaults(view.get());
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            // What the screen says of the attempt is in view, whatever scrolled away for it.
            for (const char* name : {"refusedNotice", "failure", "settingsMissing"})
                for (QWidget* part : visibleNamed<QWidget>(view.get(), name))
                    EXPECT_EQ(shownRect(part, view.get()).size(), part->size()) << name;
            view->setParent(nullptr);
        }
    }
}

TEST_F(AllowVPNViewTest, EveryStateInPictures) {
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::needsPermission);
    const QSize size(880, 600);
    const QList<std::pair<const char*, std::optional<Error>>> states = {
        {"allow-vpn", std::nullopt},
        {"allow-vpn-refused", Error::vpnPermissionDenied()},
        {"allow-vpn-failed", Error::extensionFailed(2)},
        {"allow-vpn-outside-applications", Error::extensionOutsideApplications()},
    };
    for (const auto& [name, failure] : states)
        test::galleryShot(QString::fromLatin1(name), screen(*model, failure).get(), size);

    model->setAwaitingApproval(true);
    test::galleryShot(QStringLiteral("allow-vpn-approval"), screen(*model).get(), size);
}

// The smallest window in every state, as a person sees it there: the column from its top, the
// buttons under it. (The hints of a missing settings program are drawn at this size where their
// test clicks through to them.)
TEST_F(AllowVPNViewTest, EveryStateInPicturesAtTheSmallestWindow) {
    for (const State& state : states()) {
        if (QByteArray(state.name).endsWith("settings-missing"))
            continue;
        auto model = modelFor(state);
        QWidget window;
        auto view = viewIn(state, *model, window, QSize(840, 560));
        view->setParent(nullptr);
        test::galleryShot(QStringLiteral("allow-vpn-small-") + QString::fromLatin1(state.name), view.get(),
                          QSize(840, 560));
    }
}

// The screen is built once: a refusal, another attempt, the approval coming and going and a
// missing settings program change what it shows in place.
TEST_F(AllowVPNViewTest, EveryStateIsShownWithTheWidgetsOfTheFirstBuild) {
    settingsProgram = false;
    auto model = refusingModel();
    QWidget window;
    auto view = viewIn(State{"refusing", std::nullopt}, *model, window, QSize(840, 560));
    const test::WidgetSnapshot census(view.get());
    for (const char* name : {"primary", "openVPNSettings", "primary"}) {
        QAbstractButton* button = shownButton(view.get(), name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        test::settle();
    }
    ASSERT_EQ(view->screen().state().failure, Error::vpnPermissionDenied());
    model->setAwaitingApproval(true);
    test::settle();
    ASSERT_TRUE(view->screen().showsApproval());
    shownButton(view.get(), "openExtensionSettings")->click();
    model->setAwaitingApproval(false);
    test::settle();
    EXPECT_EQ(find<CorvaneVPNButton>(view.get(), "primary")->text(), QStringLiteral("Try Again"));
    EXPECT_TRUE(census.unchanged());
}

TEST_F(AllowVPNViewTest, AllowClickedThroughLeavesThePermissionPhase) {
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::needsPermission);
    auto view = screen(*model);
    auto* primary = find<CorvaneVPNButton>(view.get(), "primary");
    ASSERT_NE(primary, nullptr);
    QSignalSpy phase(model.get(), &AppModel::phaseChanged);
    primary->click();
    EXPECT_TRUE(view->screen().state().busy);
    EXPECT_EQ(find<CorvaneVPNButton>(view.get(), "primary")->text(),
              QStringLiteral("Waiting for your desktop…"));
    ASSERT_TRUE(phase.wait(10000));
    EXPECT_EQ(model->phase(), AppModel::Phase::ready);
    EXPECT_FALSE(view->screen().state().busy);
    EXPECT_FALSE(view->screen().state().failure.has_value());
}

TEST_F(AllowVPNViewTest, ARefusedPermissionShowsTheNoticeAndTryAgain) {
    auto model = refusingModel();
    auto view = screen(*model);
    find<CorvaneVPNButton>(view.get(), "primary")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->screen().state().failure, Error::vpnPermissionDenied());
    EXPECT_FALSE(view->screen().state().busy);
    EXPECT_EQ(model->phase(), AppModel::Phase::needsPermission);
    QCoreApplication::processEvents();
    ASSERT_NE(find<QWidget>(view.get(), "refusedNotice"), nullptr);
    EXPECT_EQ(find<CorvaneVPNButton>(view.get(), "primary")->text(), QStringLiteral("Try Again"));
    find<PlainButton>(view.get(), "openVPNSettings")->click();
    EXPECT_EQ(opened, QList<SettingsPane>{SettingsPane::vpn});

    find<PlainButton>(view.get(), "notNow")->click();
    EXPECT_EQ(model->phase(), AppModel::Phase::ready);
}

// Every way the screen sends the person to the desktop's settings; on a desktop without a known
// settings program each one says where to go instead of doing nothing.
TEST_F(AllowVPNViewTest, OpenSettingsWithoutASettingsProgramSaysWhereToGo) {
    const QString vpnHint = QStringLiteral("Your desktop's settings can't be opened from here. Open them "
                                           "yourself and turn CorvaneVPN on in the network settings.");
    struct Way {
        const char* name;
        std::optional<Error> failure;
        bool awaitingApproval;
        // Clicked after an allow attempt; none where the attempt itself opens the settings.
        const char* button;
        SettingsPane pane;
    };
    const Way ways[] = {
        {"allow-vpn-refused-settings-missing", Error::vpnPermissionDenied(), false, "openVPNSettings",
         SettingsPane::vpn},
        {"allow-vpn-not-approved-settings-missing", Error::extensionNotApproved(), false, nullptr,
         SettingsPane::extension},
        {"allow-vpn-approval-settings-missing", std::nullopt, true, "openExtensionSettings",
         SettingsPane::extension},
    };
    for (const Way& way : ways) {
        for (const bool program : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (program ? " with a settings program" : " without"));
            settingsProgram = program;
            opened.clear();
            auto model = way.failure ? failingModel(*way.failure) : waitingModel();
            model->setAwaitingApproval(way.awaitingApproval);
            auto view = screen(*model);
            // On screen in the smallest window, where what comes in is scrolled into view.
            view->resize(840, 560);
            view->show();
            if (way.failure) {
                find<CorvaneVPNButton>(view.get(), "primary")->click();
                QCoreApplication::processEvents();
                ASSERT_EQ(view->screen().state().failure, way.failure);
            }
            if (way.button) {
                auto* button = find<QAbstractButton>(view.get(), way.button);
                ASSERT_NE(button, nullptr);
                button->click();
            }
            QCoreApplication::processEvents();
            EXPECT_EQ(opened, QList<SettingsPane>{way.pane});
            const QList<Text*> hints = visibleNamed<Text>(view.get(), "settingsMissing");
            if (program) {
                EXPECT_TRUE(hints.isEmpty());
                continue;
            }
            ASSERT_EQ(hints.size(), 1);
            EXPECT_EQ(hints.first()->fullText(), vpnHint);
            test::galleryShot(QString::fromLatin1(way.name), view.get(), QSize(840, 560));
        }
    }
}

TEST_F(AllowVPNViewTest, TheRefusedNoticeSpringsInWhileTheBodyAndTheRowSpacingGo) {
    using namespace std::chrono_literals;
    test::ManualAnimationClock clock;
    auto model = refusingModel();
    auto view = screen(*model);
    view->resize(880, 600);
    view->show();
    const auto reveal = [&](const char* name) { return view->findChild<Reveal*>(QString::fromLatin1(name)); };
    EXPECT_EQ(find<QWidget>(view.get(), "refusedNotice"), nullptr);
    ASSERT_NE(find<QWidget>(view.get(), "body"), nullptr);

    find<CorvaneVPNButton>(view.get(), "primary")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(view->screen().state().failure, Error::vpnPermissionDenied());
    Reveal* notice = reveal("refusedNoticeReveal");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isShown());

    clock.advance(100ms);
    EXPECT_GT(notice->openAmount(), 0);
    EXPECT_LT(notice->openAmount(), 1);
    // It comes down from the top edge; the body and the extra row spacing leave together with it.
    EXPECT_LT(notice->content()->y(), 0);
    for (const char* leaving : {"bodyReveal", "rowSpacingReveal"}) {
        EXPECT_GT(reveal(leaving)->openAmount(), 0) << leaving;
        EXPECT_LT(reveal(leaving)->openAmount(), 1) << leaving;
    }

    clock.advance(3s);
    EXPECT_EQ(notice->openAmount(), 1);
    EXPECT_EQ(notice->content()->y(), 0);
    EXPECT_TRUE(find<QWidget>(view.get(), "refusedNotice")->isVisible());
    EXPECT_FALSE(reveal("bodyReveal")->isVisible());
    EXPECT_FALSE(reveal("rowSpacingReveal")->isVisible());
}

TEST_F(AllowVPNViewTest, AFailedMoveShowsTheWayByHandAndAnotherAttemptHidesIt) {
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::needsPermission);
    auto view = screen(*model, Error::extensionOutsideApplications());
    moveFails = true;
    find<CorvaneVPNButton>(view.get(), "primary")->click();
    EXPECT_EQ(find<CorvaneVPNButton>(view.get(), "primary")->text(), QStringLiteral("Opening…"));
    QCoreApplication::processEvents();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(reveals, 1);
    EXPECT_TRUE(view->screen().state().moveFailed);
    QCoreApplication::processEvents();
    ASSERT_NE(find<Text>(view.get(), "failure"), nullptr);

    moveFails = false;
    find<CorvaneVPNButton>(view.get(), "primary")->click();
    EXPECT_FALSE(view->screen().state().moveFailed);
    QCoreApplication::processEvents();
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(reveals, 1);
}

TEST_F(AllowVPNViewTest, ThePanelsDrawnButtonsDoNothingAndThePromptReadsAsOne) {
    PermissionPanel panel;
    auto* prompt = panel.findChild<QWidget*>(QStringLiteral("promptPreview"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->accessibleName(), PermissionPanel::promptAccessibleName());
    EXPECT_TRUE(panel.findChildren<QAbstractButton*>().size() == 1); // only the privacy policy
    // One element: its name and nothing inside it to walk into or hit.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(prompt);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), PermissionPanel::promptAccessibleName());
    EXPECT_EQ(element->childCount(), 0);
    panel.resize(panel.sizeHint());
    const QPoint inside = prompt->mapToGlobal(prompt->rect().center());
    EXPECT_EQ(element->childAt(inside.x(), inside.y()), nullptr);
    // The facts card next to it stays a group of separate elements.
    QAccessibleInterface* facts =
        QAccessible::queryAccessibleInterface(panel.findChild<QWidget*>(QStringLiteral("permissionFacts")));
    ASSERT_NE(facts, nullptr);
    EXPECT_GT(facts->childCount(), 0);
}

} // namespace
} // namespace corvane
