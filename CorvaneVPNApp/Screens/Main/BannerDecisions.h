#pragma once

#include "Screens/StatusTone.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

// The banners over the page, top to bottom.
struct MainBanner {
    enum class Kind { protectionPaused, loadError, refreshError };
    Kind kind;
    QString text;
    StatusTone tone;
    QString action;
    bool enabled = true;
    bool operator==(const MainBanner&) const = default;
};
struct BannerInputs {
    std::optional<QDateTime> pausedUntil;
    QDateTime now;
    std::optional<QString> loadError;
    std::optional<QString> refreshError;
    bool refreshing = false;
};
QList<MainBanner> mainBanners(const BannerInputs& inputs);
// Each kind of banner keeps its colour.
StatusTone bannerTone(MainBanner::Kind kind);

// How often the protection pause's countdown is rewritten.
inline constexpr int kPauseCountdownSeconds = 30;

} // namespace corvane
