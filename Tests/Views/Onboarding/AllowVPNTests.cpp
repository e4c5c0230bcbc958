// The permission screen: what each state shows, the pictures of every state, and the allow
// attempt clicked through against a model whose driver succeeds or refuses.

#include "Views/Onboarding/AllowVPNDecisions.h"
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
#include "ViewTestSupport.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QUuid>

namespace corvane {
namespace {

namespace D = AllowVPNDecisions;
using Error = TunnelDriverError;

D::State failed(Error error, bool installedCopy = false, bool moveFailed = false, bool busy = false) {
    return {false, busy, error, installedCopy, moveFailed};
}

TEST(AllowVPNDecisions, PrimaryLabelFollowsTheFailureAndTheAttempt) {
    const QList<std::pair<D::State, const char*>> cases = {
        {{}, "Allow VPN"},
        {{false, true, std::nullopt, false, false}, "Waiting for your desktop…"},
        {failed(Error::vpnPermissionDenied()), "Try Again"},
        {failed(Error::extensionNotApproved()), "Allow VPN"},
        {failed(Error::extensionFailed(2)), "Allow VPN"},
        {failed(Error::extensionOutsideApplications()), "Move to Applications"},
        {failed(Error::extensionOutsideApplications(), true), "Open from Applications"},
        {failed(Error::extensionOutsideApplications(), true, false, true), "Opening…"},
    };
    for (const auto& [state, label] : cases)
        EXPECT_EQ(D::primaryLabel(state), QString::fromUtf8(label)) << label;
    EXPECT_EQ(D::primaryAction(failed(Error::extensionOutsideApplications())), D::PrimaryAction::move);
    EXPECT_EQ(D::primaryAction(failed(Error::vpnPermissionDenied())), D::PrimaryAction::allow);
    EXPECT_FALSE(D::primaryEnabled({false, true, std::nullopt, false, false}));
}

TEST(AllowVPNDecisions, ARefusedPermissionDropsTheBodyAndTightensTheButtonRow) {
    const D::State refused = failed(Error::vpnPermissionDenied());
    EXPECT_FALSE(D::body(refused).has_value());
    EXPECT_EQ(D::buttonRowSpacing(refused), 24);
    EXPECT_EQ(D::buttonRowSpacing({}), 32);
    EXPECT_TRUE(D::body({})->startsWith(QStringLiteral("CorvaneVPN saves a VPN configuration")));
    EXPECT_TRUE(
        D::body(failed(Error::extensionOutsideApplications()))->contains(QStringLiteral("~/Applications")));
}

TEST(AllowVPNDecisions, TheMoveStepsShowOnlyAfterTheExtensionRefusedThisCopysPlace) {
    EXPECT_EQ(D::permissionSteps({}).first().lead, QStringLiteral("Click Allow VPN below."));
    EXPECT_EQ(D::permissionSteps({}).last().detail,
              QStringLiteral("when you connect, as you and without a password."));
    EXPECT_EQ(D::permissionSteps(failed(Error::extensionOutsideApplications())).first().lead,
              QStringLiteral("Click Move to Applications."));
    EXPECT_EQ(D::permissionSteps(failed(Error::extensionOutsideApplications(), true)).first().lead,
              QStringLiteral("Click Open from Applications."));
    const QList<D::Step> approval = D::approvalSteps();
    ASSERT_EQ(approval.size(), 3);
    EXPECT_EQ(approval[0].detail, QStringLiteral("We'll take you to the desktop's settings."));
    EXPECT_TRUE(approval[0].active);
    EXPECT_FALSE(approval[1].active || approval[2].active);
    EXPECT_EQ(approval[2].number, 3);
}

TEST(AllowVPNDecisions, FailureTextIsTheDriversSentenceExceptWhereTheMoveSpeaks) {
    EXPECT_FALSE(D::failureText({}).has_value());
    EXPECT_EQ(D::failureText(failed(Error::extensionFailed(5))), Error::extensionFailed(5).description());
    EXPECT_EQ(D::failureText(failed(Error::vpnPermissionDenied())),
              Error::vpnPermissionDenied().description());
    EXPECT_FALSE(D::failureText(failed(Error::extensionOutsideApplications())).has_value());
    EXPECT_TRUE(D::failureText(failed(Error::extensionOutsideApplications(), false, true))
                    ->startsWith(QStringLiteral("CorvaneVPN couldn't move itself.")));
}

TEST(AllowVPNDecisions, AnErrorOfAnotherKindCountsAsNotApprovedAndOpensTheSettings) {
    const Error other = D::failureOf(std::make_exception_ptr(std::runtime_error("socket")));
    EXPECT_EQ(other, Error::extensionNotApproved());
    EXPECT_TRUE(D::opensExtensionSettings(other));
    EXPECT_EQ(D::failureOf(std::make_exception_ptr(Error::vpnPermissionDenied())),
              Error::vpnPermissionDenied());
    EXPECT_FALSE(D::opensExtensionSettings(Error::vpnPermissionDenied()));
}

// Where to go by hand shows only beside what sent the person to the settings, once no settings
// program was found.
TEST(AllowVPNDecisions, WhereToGoByHandShowsWhereTheSettingsWereAskedFor) {
    const auto missing = [](D::State state) {
        state.settingsMissing = true;
        return state;
    };
    D::State approval;
    approval.awaitingApproval = true;
    const QList<std::tuple<const char*, D::State, bool>> cases = {
        {"refused", missing(failed(Error::vpnPermissionDenied())), true},
        {"not approved", missing(failed(Error::extensionNotApproved())), true},
        {"approval", missing(approval), true},
        {"extension failed", missing(failed(Error::extensionFailed(2))), false},
        {"outside applications", missing(failed(Error::extensionOutsideApplications())), false},
        {"nothing failed", missing({}), false},
        {"settings program found", failed(Error::vpnPermissionDenied()), false},
    };
    for (const auto& [name, state, shows] : cases)
        EXPECT_EQ(D::showsSettingsMissing(state), shows) << name;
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

class AllowVPNScreen : public test::ViewTest {
protected:
    QList<SettingsPane> opened;
    // Whether the desktop has a settings program that the screen can open.
    bool settingsProgram = true;
    int moves = 0;
    int reveals = 0;
    bool moveFails = false;

    QCoro::Task<void> fakeMove() {
        ++moves;
        if (moveFails)
            throw AppMover::MoveError(AppMover::MoveError::Kind::copyFailed, "read-only");
        co_return;
    }
    Mover mover() {
        Mover made;
        made.plan = [] { return AppMover::Plan::copy; };
        made.installedCopyExists = [] { return false; };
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
        auto secrets = std::make_shared<InMemorySecretStore>();
        auto* suite = platform::Defaults::suite(QStringLiteral("corvanevpn.refusing.") +
                                                QUuid::createUuid().toString(QUuid::WithoutBraces));
        auto* preferences = new Preferences(suite, ServerScope());
        auto session =
            std::make_shared<SessionStore>(secrets, [] { return QDateTime::currentDateTimeUtc(); });
        auto api = std::make_shared<CorvaneVPNAPI>(QUrl(QStringLiteral("https://api.corvanevpn.invalid/v1")),
                                                   session);
        auto model =
            std::make_unique<AppModel>(api, secrets, std::make_shared<FailingDriver>(suite, error),
                                       preferences, AppPlatform::preview(QStringLiteral("computer")));
        preferences->setParent(model.get());
        model->setPhase(AppModel::Phase::needsPermission);
        return model;
    }

    // In the content shown now; a replaced content lingers until the event loop deletes it.
    template <typename T> static T* find(AllowVPNView* view, const char* name) {
        return view->content()->findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_F(AllowVPNScreen, EveryStateInPictures) {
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

TEST_F(AllowVPNScreen, AllowClickedThroughLeavesThePermissionPhase) {
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::needsPermission);
    auto view = screen(*model);
    auto* primary = find<CorvaneVPNButton>(view.get(), "primary");
    ASSERT_NE(primary, nullptr);
    QSignalSpy phase(model.get(), &AppModel::phaseChanged);
    primary->click();
    EXPECT_TRUE(view->state().busy);
    EXPECT_EQ(find<CorvaneVPNButton>(view.get(), "primary")->text(),
              QStringLiteral("Waiting for your desktop…"));
    ASSERT_TRUE(phase.wait(10000));
    EXPECT_EQ(model->phase(), AppModel::Phase::ready);
    EXPECT_FALSE(view->state().busy);
    EXPECT_FALSE(view->state().failure.has_value());
}

TEST_F(AllowVPNScreen, ARefusedPermissionShowsTheNoticeAndTryAgain) {
    auto model = refusingModel();
    auto view = screen(*model);
    find<CorvaneVPNButton>(view.get(), "primary")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->state().failure, Error::vpnPermissionDenied());
    EXPECT_FALSE(view->state().busy);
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
TEST_F(AllowVPNScreen, OpenSettingsWithoutASettingsProgramSaysWhereToGo) {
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
            auto model = way.failure ? failingModel(*way.failure)
                                     : AppModel::preview(ConnectionState::disconnected(),
                                                         AppModel::Phase::needsPermission);
            model->setAwaitingApproval(way.awaitingApproval);
            auto view = screen(*model);
            if (way.failure) {
                find<CorvaneVPNButton>(view.get(), "primary")->click();
                QCoreApplication::processEvents();
                ASSERT_EQ(view->state().failure, way.failure);
            }
            if (way.button) {
                auto* button = find<QAbstractButton>(view.get(), way.button);
                ASSERT_NE(button, nullptr);
                button->click();
            }
            QCoreApplication::processEvents();
            EXPECT_EQ(opened, QList<SettingsPane>{way.pane});
            const QList<Text*> hints =
                view->content()->findChildren<Text*>(QStringLiteral("settingsMissing"));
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

TEST_F(AllowVPNScreen, TheRefusedNoticeSpringsInWhileTheBodyAndTheRowSpacingGo) {
    using namespace std::chrono_literals;
    test::ManualAnimationClock clock;
    auto model = refusingModel();
    auto view = screen(*model);
    view->resize(880, 600);
    view->show();
    const auto reveal = [&](const char* name) { return find<Reveal>(view.get(), name); };
    EXPECT_EQ(find<QWidget>(view.get(), "refusedNotice"), nullptr);
    ASSERT_NE(find<QWidget>(view.get(), "body"), nullptr);

    find<CorvaneVPNButton>(view.get(), "primary")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(view->state().failure, Error::vpnPermissionDenied());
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

TEST_F(AllowVPNScreen, AFailedMoveShowsTheWayByHandAndAnotherAttemptHidesIt) {
    auto model = AppModel::preview(ConnectionState::disconnected(), AppModel::Phase::needsPermission);
    auto view = screen(*model, Error::extensionOutsideApplications());
    moveFails = true;
    find<CorvaneVPNButton>(view.get(), "primary")->click();
    EXPECT_EQ(find<CorvaneVPNButton>(view.get(), "primary")->text(), QStringLiteral("Opening…"));
    QCoreApplication::processEvents();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(reveals, 1);
    EXPECT_TRUE(view->state().moveFailed);
    QCoreApplication::processEvents();
    ASSERT_NE(find<Text>(view.get(), "failure"), nullptr);

    moveFails = false;
    find<CorvaneVPNButton>(view.get(), "primary")->click();
    EXPECT_FALSE(view->state().moveFailed);
    QCoreApplication::processEvents();
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(reveals, 1);
}

TEST_F(AllowVPNScreen, ThePanelsDrawnButtonsDoNothingAndThePromptReadsAsOne) {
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
