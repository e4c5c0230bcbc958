/*
 * Builds the logo in its constructor as a row of fixed height, a coral shield symbol and the name
 * as text, 8 apart. Nothing updates it afterwards, so it needs no further calls.
 */
#include "Views/Common/Logo.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyles.h"

namespace corvane {

Logo::Logo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("logo"));
    setAccessibleName(QStringLiteral("CorvaneVPN"));
    setFixedHeight(kHeight);
    auto* row = Stack::horizontal(this, 8);
    row->addWidget(new SymbolView(QStringLiteral("checkmark.shield"), {26, Font::Weight::semibold},
                                  Corvane::Palette::coral, this));
    row->addWidget(
        new Text(QStringLiteral("CorvaneVPN"), DisplayTitle{CorvaneType::sheetHeading}.style(), this));
}

} // namespace corvane
