/*
 * Decides which banners stand over the page and what each one says. mainBanners tests its inputs
 * one after another, independently, so from none to three banners come out, in the order pause,
 * load error, refresh error; bannerTone gives each its colour.
 */
#include "Screens/Main/BannerDecisions.h"

#include "Protection/ProtectionModel.h"

namespace corvane {

StatusTone bannerTone(MainBanner::Kind kind) {
    switch (kind) {
    case MainBanner::Kind::loadError:
        return StatusTone::coral;
    case MainBanner::Kind::protectionPaused:
    case MainBanner::Kind::refreshError:
        break;
    }
    return StatusTone::amber;
}

QList<MainBanner> mainBanners(const BannerInputs& inputs) {
    QList<MainBanner> banners;
    if (inputs.pausedUntil)
        banners.append({MainBanner::Kind::protectionPaused,
                        QStringLiteral("Phishing protection paused. ") +
                            ProtectionModel::resumeText(*inputs.pausedUntil, inputs.now) +
                            QStringLiteral("."),
                        bannerTone(MainBanner::Kind::protectionPaused), QStringLiteral("Resume Now"), true});
    if (inputs.loadError)
        banners.append({MainBanner::Kind::loadError, *inputs.loadError,
                        bannerTone(MainBanner::Kind::loadError), QStringLiteral("Dismiss"), true});
    // During a retry the banner stays, with its button renamed and disabled, for as long as the
    // refresh error is still set.
    if (inputs.refreshError)
        banners.append(
            {MainBanner::Kind::refreshError, *inputs.refreshError, bannerTone(MainBanner::Kind::refreshError),
             inputs.refreshing ? QStringLiteral("Retrying…") : QStringLiteral("Retry"), !inputs.refreshing});
    return banners;
}

} // namespace corvane
