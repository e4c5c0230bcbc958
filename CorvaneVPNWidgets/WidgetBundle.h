#pragma once

#include "StatusWidget.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// One thing the host can put on the desktop: a status widget of a size, or the VPN control.
enum class HostedWidget { small, medium, large, control };

// The widgets the host offers, in order: the status widget in its three sizes, then the control.
namespace CorvaneVPNWidgets {

QList<HostedWidget> body();
QString name(HostedWidget widget);
std::optional<HostedWidget> fromName(const QString& name);
QSize size(HostedWidget widget);
// The status widget's family, none for the control.
std::optional<WidgetFamily> family(HostedWidget widget);
// The widget's content now, read afresh from the app group.
QWidget* makeContent(HostedWidget widget, QWidget* parent = nullptr);
// What the desktop says about the widget when the pointer rests on it.
QString description(HostedWidget widget);

} // namespace CorvaneVPNWidgets

} // namespace corvane
