/*
 * Maps each hosted widget to its name, size, text and content. The split is made by family(): a
 * value means the status widget in that size, none means the VPN control, and size(),
 * makeContent() and description() branch on it. A new kind of widget has to fit that split as well
 * as get a name.
 */
#include "WidgetBundle.h"

#include "VPNControl.h"

namespace corvane {

// fromName() searches this list, so a widget left out of it can't be found by name.
QList<HostedWidget> CorvaneVPNWidgets::body() {
    return {HostedWidget::small, HostedWidget::medium, HostedWidget::large, HostedWidget::control};
}

QString CorvaneVPNWidgets::name(HostedWidget widget) {
    switch (widget) {
    case HostedWidget::small:
        return QStringLiteral("small");
    case HostedWidget::medium:
        return QStringLiteral("medium");
    case HostedWidget::large:
        return QStringLiteral("large");
    case HostedWidget::control:
        break;
    }
    return QStringLiteral("control");
}

std::optional<HostedWidget> CorvaneVPNWidgets::fromName(const QString& name) {
    // Comparing against name() keeps both directions in step. The match is exact: "small" is
    // found, "Small" is not.
    for (const HostedWidget widget : body())
        if (CorvaneVPNWidgets::name(widget) == name)
            return widget;
    return std::nullopt;
}

std::optional<WidgetFamily> CorvaneVPNWidgets::family(HostedWidget widget) {
    switch (widget) {
    case HostedWidget::small:
        return WidgetFamily::systemSmall;
    case HostedWidget::medium:
        return WidgetFamily::systemMedium;
    case HostedWidget::large:
        return WidgetFamily::systemLarge;
    case HostedWidget::control:
        break;
    }
    return std::nullopt;
}

QSize CorvaneVPNWidgets::size(HostedWidget widget) {
    const auto status = family(widget);
    return status ? StatusWidget::size(*status) : VPNControl::size();
}

QWidget* CorvaneVPNWidgets::makeContent(HostedWidget widget, QWidget* parent) {
    // timeline() reads the store during this call and returns one entry, so constFirst() has an
    // element to take.
    if (const auto status = family(widget))
        return StatusWidget::makeView(*status, StatusProvider::timeline().entries.constFirst().status,
                                      parent);
    return new VPNControlView(VPNControl::Provider::currentValue(), parent);
}

QString CorvaneVPNWidgets::description(HostedWidget widget) {
    if (family(widget))
        return StatusWidget::displayName + QStringLiteral(": ") + StatusWidget::description;
    return VPNControl::displayName + QStringLiteral(": ") + VPNControl::description;
}

} // namespace corvane
