/*
 * Lays out a green check mark and a state word in a row, fixed at construction: there is no
 * setter, so a changed state needs a new widget.
 */
#include "Kit/Status/ActiveStatus.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"

#include <QCoreApplication>

namespace corvane {

namespace P = Corvane::Palette;

ActiveStatus::ActiveStatus(bool connected, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("activeStatus"));
    auto* row = Stack::horizontal(this, kSpacing);
    row->addWidget(
        new SymbolView(QStringLiteral("checkmark"), {kSymbolSize, Font::Weight::bold}, P::greenText, this), 0,
        Qt::AlignVCenter);
    m_label =
        new Text(text(connected), TextStyle::corvane(kTextSize, Font::Weight::medium, P::greenText), this);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    // The widget carries the label's full text as its own name for assistive tools.
    setAccessibleName(m_label->fullText());
}

// Anything short of connected reads "Connecting", including the smart card's reconnecting state.
QString ActiveStatus::text(bool connected) {
    return connected ? QCoreApplication::translate("ActiveStatus", "Connected")
                     : QCoreApplication::translate("ActiveStatus", "Connecting");
}

} // namespace corvane
