#pragma once

#include "Screens/Main/MainPage.h"
#include "Views/Main/MainViewDecisions.h"

#include "Screens/Main/BannerDecisions.h"

#include "Kit/Support/TimerSource.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace corvane {

class AccountTabBinding;
class AppModel;
class BannersScreen;
class BillingModel;
class NoticeBanner;
class Sidebar;
class StagedPageHost;

// The signed-in window: the sidebar beside the banners and the page of the selected entry. It owns
// the invite flag and the account tab (the screen itself is the model's), opens the destinations
// that notifications and links ask for, and refreshes the account each time it is shown.
class MainView : public QWidget {
    Q_OBJECT
public:
    MainView(AppModel& model, BillingModel& billing, std::function<void()> openSettings,
             QWidget* parent = nullptr, TimerSource& timers = TimerSource::system());

    // The sidebar's `select`.
    void selectPage(const MainPage& page);

    MainSelection selection() const;
    MainPage page() const { return selection().page(); }
    Sidebar* sidebar() const { return m_sidebar; }
    // The banners shown now, top to bottom.
    QList<NoticeBanner*> banners() const { return m_banners; }
    BannersScreen& bannersScreen() const { return *m_bannersScreen; }
    // The page widget now shown.
    QWidget* pageWidget() const;
    AccountTabBinding* accountTab() const { return m_accountTab; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void apply(const MainSelection& next);
    void openPendingDestination();
    void syncPage();
    void showBanners();
    void scheduleCountdown(bool paused);
    void tick();

    AppModel& m_model;
    BillingModel& m_billing;
    TimerSource& m_timers;
    bool m_inviting = false;
    AccountTabBinding* m_accountTab;
    Sidebar* m_sidebar;
    QWidget* m_bannerStack;
    BannersScreen* m_bannersScreen;
    QList<std::pair<MainBanner::Kind, NoticeBanner*>> m_bannerSlots;
    QList<NoticeBanner*> m_banners;
    StagedPageHost* m_pageHost;
    std::unique_ptr<PendingTimer> m_countdown;
};

} // namespace corvane
