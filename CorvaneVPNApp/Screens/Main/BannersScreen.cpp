/*
 * Keeps the banners in step with the model and its protection, and carries out their buttons. A
 * change in either, or a new time through setNow, rebuilds the whole list in update(). No clock is
 * read here: the countdown moves only when the caller passes a later time.
 */
#include "Screens/Main/BannersScreen.h"

#include "Model/AppModel.h"
#include "Protection/ProtectionModel.h"

#include <algorithm>

namespace corvane {

BannersScreen::BannersScreen(AppModel& model, QDateTime now, QObject* parent)
    : ScreenModel(parent, Timing::atOnce), m_model(model), m_now(std::move(now)) {
    follow(&model);
    follow(&model.protection());
    updateNow();
}

bool BannersScreen::countsDown() const {
    const QList<MainBanner> shown = m_banners.value();
    return std::any_of(shown.begin(), shown.end(), [](const MainBanner& banner) {
        return banner.kind == MainBanner::Kind::protectionPaused;
    });
}

void BannersScreen::setNow(const QDateTime& now) {
    if (m_now == now)
        return;
    m_now = now;
    updateNow();
}

void BannersScreen::update() {
    m_banners = mainBanners({
        .pausedUntil = m_model.protection().pausedUntil(),
        .now = m_now,
        .loadError = m_model.loadError(),
        .refreshError = m_model.refreshError(),
        .refreshing = m_model.refreshing(),
    });
}

void BannersScreen::perform(MainBanner::Kind kind) {
    switch (kind) {
    case MainBanner::Kind::protectionPaused:
        start(m_model.protection().resume());
        break;
    case MainBanner::Kind::loadError:
        m_model.clearLoadError();
        break;
    case MainBanner::Kind::refreshError:
        // Asked of the model again, since the disabled button only reflects the last update; a
        // running refresh isn't started twice.
        if (!m_model.refreshing())
            start(m_model.refresh());
        break;
    }
}

} // namespace corvane
