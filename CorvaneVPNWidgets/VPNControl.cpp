/*
 * Draws the on/off control as a button built for one fixed state: the constructor's value decides
 * the mark, the text, its colour and the intent. A change of state is shown by building a new
 * view, as HostWindow::reload() does.
 */
#include "VPNControl.h"

#include "Intents.h"

#include "SharedStatusStore.h"

#include "WidgetViews/BrandMark.h"
#include "WidgetViews/FittedLine.h"
#include "WidgetViews/WidgetType.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane {

namespace P = Corvane::Palette;

bool VPNControl::Provider::currentValue() {
    return SharedStatusStore::read().isOn();
}

QString VPNControl::valueLabel(bool isOn) {
    return isOn ? QStringLiteral("On") : QStringLiteral("Off");
}

QSize VPNControl::size() {
    return {200, 64};
}

namespace {

QBoxLayout* controlContent(bool isOn) {
    QHBoxLayout* row = Stack::row(12);
    row->addWidget(new BrandMark(isOn, 24));
    QVBoxLayout* texts = Stack::column(1);
    texts->addWidget(
        new FittedLine(VPNControl::title, WidgetType::subheadline(P::foreground, Font::Weight::semibold)));
    auto* value = new FittedLine(VPNControl::valueLabel(isOn),
                                 WidgetType::footnote(isOn ? P::coralText : P::mutedForeground));
    // The object name tells the value line apart from the title, which has the same type.
    value->setObjectName(QStringLiteral("value"));
    texts->addWidget(value);
    // The stretch of 1 gives the texts the width left beside the mark.
    row->addLayout(texts, 1);
    return row;
}

} // namespace

// Shown as on, the button carries a toggle to false, so a click asks to disconnect.
VPNControlView::VPNControlView(bool isOn, QWidget* parent)
    : IntentButton(QStringLiteral("vpnControl"), ToggleVPNIntent{!isOn}, controlContent(isOn), parent),
      m_on(isOn) {
    // The button keeps no checked state, so a click alone doesn't change what is drawn.
    setCheckable(false);
    setAccessibleName(VPNControl::title);
    setToolTip(VPNControl::description);
}

} // namespace corvane
