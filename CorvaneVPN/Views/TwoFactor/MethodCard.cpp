/*
 * Turns a second-factor method into an option card's parts (object name, tinted icon tile, title
 * and help line) and leaves layout, painting and clicks to the base class.
 */
#include "Views/TwoFactor/MethodCard.h"

#include "Color/Palette.h"
#include "Kit/Components/IconTile.h"
#include "Kit/Look/Look.h"

#include "Coding/RawValue.h"

namespace corvane {

Color methodTint(SecondFactorMethod method) {
    switch (method) {
    case SecondFactorMethod::totp:
        return Corvane::Palette::blue;
    case SecondFactorMethod::passkey:
        return Corvane::Palette::green;
    case SecondFactorMethod::recoveryCode:
        return Look::amberText;
    case SecondFactorMethod::emailOtp:
        // Leaves the switch for the violet return below, which a value outside the enumerators
        // would reach too.
        break;
    }
    return Corvane::Palette::violet;
}

QString methodCardName(SecondFactorMethod method) {
    return QStringLiteral("method-") + rawValue(method);
}

MethodCard::MethodCard(SecondFactorMethod method, QWidget* parent)
    : OptionCard(methodCardName(method), new IconTile(symbolName(method), methodTint(method), kTileSize),
                 title(method), helpText(method), parent),
      m_method(method) {}

} // namespace corvane
