/*
 * Builds a fixed-size, frameless window that paints its own rounded background and holds one
 * content widget, which the constructor and every later reload create by the same path.
 */
#include "HostWindow.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

namespace {

int margin(HostedWidget widget) {
    return widget == HostedWidget::control ? 10 : HostWindow::kContentMargin;
}

} // namespace

HostWindow::HostWindow(HostedWidget widget, QWidget* parent) : QWidget(parent), m_widget(widget) {
    setObjectName(CorvaneVPNWidgets::name(widget));
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnBottomHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(CorvaneVPNWidgets::description(widget));
    setToolTip(CorvaneVPNWidgets::description(widget));
    setFixedSize(CorvaneVPNWidgets::size(widget));
    // The layout has to exist before reload(), which puts the content into it.
    Stack::vertical(this, 0, Stack::Insets::all(margin(widget)));
    reload();
}

void HostWindow::reload() {
    QWidget* fresh = CorvaneVPNWidgets::makeContent(m_widget);
    // The first call has nothing to replace. Later ones swap the new widget into the old one's
    // place, and replaceWidget() hands back the old layout item, which the caller must delete
    // separately from the widget.
    if (m_content)
        delete layout()->replaceWidget(m_content, fresh);
    else
        layout()->addWidget(fresh);
    delete m_content;
    m_content = fresh;
}

void HostWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Corvane::Palette::inset.resolved());
    // Half the height gives the control fully round ends: at 64 high the radius is 32.
    const qreal radius = m_widget == HostedWidget::control ? height() / 2.0 : kCornerRadius;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace corvane
