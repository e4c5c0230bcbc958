#pragma once

#include "Views/TwoFactor/OptionCard.h"

#include "Color/Color.h"
#include "Models/SignIn/SecondFactor.h"

namespace corvane {

// The card of one second-factor method: its tinted symbol, title and the line under it.
class MethodCard : public OptionCard {
    Q_OBJECT
public:
    explicit MethodCard(SecondFactorMethod method, QWidget* parent = nullptr);

    SecondFactorMethod method() const { return m_method; }

    static constexpr qreal kTileSize = 36;

private:
    SecondFactorMethod m_method;
};

// The tint of a method's symbol.
Color methodTint(SecondFactorMethod method);
// "method-totp", "method-passkey", …: the card's object name.
QString methodCardName(SecondFactorMethod method);

} // namespace corvane
