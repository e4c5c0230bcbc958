#pragma once

#include "Screens/Main/BannerDecisions.h"
#include "Screens/ScreenModel.h"

#include <QDateTime>
#include <QList>
#include <QProperty>

namespace corvane {

class AppModel;

// The banners over the main window's page: a protection pause counting down, a failed load and a
// failed refresh, and what their buttons do. They follow inside each change: an error shows the
// moment it is set.
class BannersScreen : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QList<MainBanner> banners READ banners NOTIFY bannersChanged)
public:
    // The pause counts down from `now`; the window moves it on as time passes.
    BannersScreen(AppModel& model, QDateTime now, QObject* parent = nullptr);

    QList<MainBanner> banners() const { return m_banners; }
    // Whether a pause counts down, so that the window moves the time on.
    bool countsDown() const;

    void setNow(const QDateTime& now);
    // A banner's button.
    void perform(MainBanner::Kind kind);

Q_SIGNALS:
    void bannersChanged();

private:
    void update() override;

    AppModel& m_model;
    QDateTime m_now;
    Q_OBJECT_BINDABLE_PROPERTY(BannersScreen, QList<MainBanner>, m_banners, &BannersScreen::bannersChanged)
};

} // namespace corvane
