/*
 * Puts the signed-in window together and keeps the selection, the page shown for it and the
 * banners in step. A choice in the sidebar or a pending destination is worked out by free
 * functions and goes through apply(), which writes the invite flag, the account tab and the
 * model's screen, then calls syncPage(). A screen changed elsewhere arrives by screenChanged and
 * ends in the same syncPage(). Banners run separately: BannersScreen announces a change,
 * showBanners() fills the fixed slots, and a single timer drives the pause's countdown.
 */
#include "Views/Main/MainView.h"

#include "Views/Account/AccountPageTab.h"
#include "Views/Common/OpenURL.h"
#include "Views/Common/StatusTones.h"
#include "Views/Main/Screens.h"
#include "Views/Main/SheetPresenter.h"
#include "Views/Main/Sidebar.h"
#include "Views/Protection/ProtectionLinkPrompts.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Environment.h"
#include "Kit/Notices/NoticeBanner.h"
#include "Kit/Page/Headers.h"
#include "Kit/Page/PageColumn.h"
#include "Kit/Page/StagedPageHost.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Support/AfterPaint.h"
#include "Links/WebHandoffLink.h"
#include "Model/AppModel.h"
#include "Notifications/NotificationsModel.h"
#include "Screens/Main/BannersScreen.h"
#include "Tasks/Launch.h"

#include <QPainter>

namespace corvane {

namespace {

class VerticalDivider : public QWidget {
public:
    explicit VerticalDivider(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Shapes::resolved(Corvane::Palette::sidebarBorder));
    }
};

// Takes both arguments by value, so they live in the coroutine for as long as it waits. The
// QPointer turns null when the model is destroyed; if that has happened by the start, nothing is
// opened.
QCoro::Task<> openInBrowser(QUrl url, QPointer<AppModel> model) {
    if (!model)
        co_return;
    const QUrl resolved = co_await WebHandoffLink::resolve(url, *model);
    openURL(resolved);
}

} // namespace

MainView::MainView(AppModel& model, BillingModel& billing, std::function<void()> openSettings,
                   QWidget* parent, TimerSource& timers)
    : QWidget(parent), m_model(model), m_billing(billing), m_timers(timers) {
    setObjectName(QStringLiteral("mainView"));
    // selection() reads this binding, so it is made before anything that can ask for the
    // selection, such as the sidebar's callback.
    m_accountTab = new AccountTabBinding(AccountTab::overview, this);
    AccountTabBinding::attach(this, m_accountTab);

    auto* row = Stack::horizontal(this, 0);
    m_sidebar = new Sidebar(
        model, [this](const MainPage& page) { selectPage(page); }, std::move(openSettings), this);
    row->addWidget(m_sidebar);
    row->addWidget(new VerticalDivider(this));
    auto* detail = Stack::column(0);
    m_bannerStack = new QWidget(this);
    auto* bannerColumn = Stack::vertical(m_bannerStack, 0);
    // The banners compare and follow inside each change: an error shows the moment it is set.
    m_bannersScreen = new BannersScreen(model, EnvironmentValues::now(this), this);
    // One per kind, in the order they stack, each shown while the screen has it.
    for (const MainBanner::Kind kind :
         {MainBanner::Kind::protectionPaused, MainBanner::Kind::loadError, MainBanner::Kind::refreshError}) {
        auto* banner = new NoticeBanner(
            QString(), pillTone(bannerTone(kind)), QString(),
            [this, kind] { m_bannersScreen->perform(kind); }, m_bannerStack);
        banner->setObjectName(kind == MainBanner::Kind::protectionPaused ? QStringLiteral("banner.paused")
                              : kind == MainBanner::Kind::loadError      ? QStringLiteral("banner.loadError")
                                                                    : QStringLiteral("banner.refreshError"));
        // Stays hidden until showBanners() finds this kind among the screen's banners.
        banner->hide();
        bannerColumn->addWidget(banner);
        m_bannerSlots.append({kind, banner});
    }
    m_pageHost = new StagedPageHost(this);
    detail->addWidget(m_bannerStack);
    detail->addWidget(m_pageHost, 1);
    row->addLayout(detail, 1);

    // Whoever changes the screen (a page, the status-bar menu, a destination) leaves the invite page.
    connect(&model, &AppModel::screenChanged, this, [this] {
        m_inviting = false;
        syncPage();
    });
    connect(&model.notifications(), &NotificationsModel::pendingDestinationChanged, this,
            &MainView::openPendingDestination);
    new SheetPresenter(model, billing, this);
    new ProtectionLinkPrompts(model, this);

    // Takes up a destination set before this window existed, whose signal the connection above
    // missed. If there is none, or it opens in the browser, the syncPage() below sets the first
    // page.
    openPendingDestination();
    connect(m_bannersScreen, &BannersScreen::bannersChanged, this, &MainView::showBanners);
    showBanners();
    syncPage();
}

MainSelection MainView::selection() const {
    return {m_inviting, m_accountTab->value(), m_model.screen()};
}

void MainView::selectPage(const MainPage& page) {
    // The qualifier is needed: inside the class, the plain name finds this method and not the free
    // function.
    apply(corvane::selectPage(selection(), page));
}

void MainView::apply(const MainSelection& next) {
    // The flag is written before and after the screen. Setting the screen can run the
    // screenChanged handler, which clears the flag, so a move to another screen with `inviting`
    // true would lose it without the second write. The tab is also set before the screen, so the
    // page synced from that handler already has the right one.
    m_inviting = next.inviting;
    m_accountTab->set(next.accountTab);
    // Announces only a change, and a change leaves the invite page (above).
    m_model.setScreen(next.screen);
    m_inviting = next.inviting;
    syncPage();
}

void MainView::openPendingDestination() {
    const std::optional<NotificationDestination> pending = m_model.notifications().pendingDestination();
    if (!pending)
        return;
    // Each destination is acted on once.
    m_model.notifications().setPendingDestination(std::nullopt);
    const DestinationEffect effect = openDestination(selection(), *pending);
    if (effect.web) {
        // A web destination leaves the selection alone, so the current page stays while the
        // address is resolved and opened.
        launch(openInBrowser(*effect.web, QPointer<AppModel>(&m_model)));
        return;
    }
    apply(effect.selection);
}

QWidget* MainView::pageWidget() const {
    return m_pageHost->page();
}

void MainView::syncPage() {
    const MainPage page = selection().page();
    m_sidebar->setPage(page);
    // The screen is read only when the page isn't the invite one; every other page must carry a
    // screen, here and in the builder below.
    const QString name = page.isInvite() ? QStringLiteral("page.invite")
                                         : QStringLiteral("page.") + rawValue(*page.screenValue());
    // The builder holds its own copy of `page`, so it doesn't depend on this call's local if it
    // runs later.
    m_pageHost->setPage(name, [this, page](QWidget* host) {
        return page.isInvite() ? makeInvitePage(m_model, host)
                               : makePage(*page.screenValue(), m_model, m_billing, host);
    });
}

void MainView::showBanners() {
    const QList<MainBanner> shown = m_bannersScreen->banners();
    m_banners.clear();
    // Walks the slots and not the screen's list, so m_banners comes out in stacking order however
    // the screen orders its banners. A kind that is absent is hidden and keeps its last content.
    for (const auto& [kind, banner] : std::as_const(m_bannerSlots)) {
        const auto spec = std::find_if(shown.begin(), shown.end(),
                                       [kind = kind](const MainBanner& b) { return b.kind == kind; });
        banner->setVisible(spec != shown.end());
        if (spec == shown.end())
            continue;
        banner->setContent(spec->text, spec->action);
        banner->setEnabled(spec->enabled);
        m_banners.append(banner);
    }
    // The pause's countdown moves with its own tick, not with every move of the moment.
    scheduleCountdown(m_bannersScreen->countsDown());
}

void MainView::scheduleCountdown(bool paused) {
    if (!paused) {
        m_countdown.reset();
        return;
    }
    // A wait already running is left alone. showBanners() comes here on each banner change, and
    // restarting every time would push the tick back, without end if changes kept coming faster
    // than the interval.
    if (m_countdown)
        return;
    m_countdown =
        m_timers.start(std::chrono::seconds(kPauseCountdownSeconds), [self = this] { self->tick(); });
}

void MainView::tick() {
    // The wait that called here ends now; the next one starts with the banners.
    m_countdown.reset();
    // Moving the moment can change the banners, which leads through showBanners() to
    // scheduleCountdown() and starts the next wait; the call below then finds it running and
    // returns. If the banners didn't change, the call below starts it. With the old wait still
    // held, both would return early and the countdown would stop after one tick.
    m_bannersScreen->setNow(EnvironmentValues::now(this));
    scheduleCountdown(m_bannersScreen->countsDown());
}

void MainView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A still picture is drawn from the state as it is. The refresh waits for the frame, which
    // shows what the model already holds.
    if (!EnvironmentValues::isSnapshotRendering(this))
        afterNextPaint(this, [this] { launch(m_model.refresh(), this); });
}

} // namespace corvane
