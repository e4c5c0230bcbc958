#pragma once

#include "Views/TwoFactor/OptionCard.h"

namespace corvane {

// A way to add a second factor on the first step of the two-factor setup: its symbol on a soft
// tile, a title and one line of explanation.
class SetupOption : public OptionCard {
    Q_OBJECT
public:
    SetupOption(const QString& objectName, const QString& title, const QString& detail, const QString& icon,
                QWidget* parent = nullptr);

    static constexpr qreal kTileSide = 40;
    static constexpr qreal kTileRadius = 8;
    static constexpr qreal kSymbolSize = 18;
};

} // namespace corvane
