#pragma once

#include "Views/Main/MainPage.h"
#include "Views/Main/MainViewDecisions.h"

#include "Kit/Support/TimerSource.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace corvane {

class AccountTabBinding;
class AppModel;
class BillingModel;
class NoticeBanner;
class PageReads;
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
    QList<NoticeBanner*> banners() const { return m_banners; }
    // The page widget now shown.
    QWidget* pageWidget() const;
    AccountTabBinding* accountTab() const { return m_accountTab; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void apply(const MainSelection& next);
    void openPendingDestination();
    void syncPage();
    void syncBanners();
    void scheduleCountdown(bool paused);
    void tick();
    void perform(MainBanner::Kind kind);

    AppModel& m_model;
    BillingModel& m_billing;
    TimerSource& m_timers;
    bool m_inviting = false;
    AccountTabBinding* m_accountTab;
    Sidebar* m_sidebar;
    QWidget* m_bannerStack;
    QList<NoticeBanner*> m_banners;
    QList<MainBanner> m_shownBanners;
    PageReads* m_bannerReads = nullptr;
    StagedPageHost* m_pageHost;
    std::unique_ptr<PendingTimer> m_countdown;
};

} // namespace corvane
