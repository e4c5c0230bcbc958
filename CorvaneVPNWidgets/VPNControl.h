#pragma once

#include "WidgetViews/IntentButton.h"

#include <QSize>
#include <QString>

namespace corvane {

// The switch that turns the VPN on and off: it shows whether the published status is on and, when
// flipped, asks the application for the other state.
namespace VPNControl {

inline const QString kind = QStringLiteral("com.hollin.corvanevpn.mac.control");
inline const QString title = QStringLiteral("CorvaneVPN");
inline const QString displayName = QStringLiteral("CorvaneVPN VPN");
inline const QString description = QStringLiteral("Connects to the last place you used.");

// The control's value provider.
namespace Provider {
inline constexpr bool previewValue = true;
// Whether the published status is on; off when nothing readable is published.
bool currentValue();
} // namespace Provider

// "On" or "Off".
QString valueLabel(bool isOn);
QSize size();

} // namespace VPNControl

// The control as drawn: the brand switch, the title and the value; a click performs the toggle
// intent with the opposite of the shown value.
class VPNControlView : public IntentButton {
    Q_OBJECT
public:
    explicit VPNControlView(bool isOn, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }

private:
    bool m_on;
};

} // namespace corvane
