#include "Views/Main/SidebarRow.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

namespace corvane {

namespace {
QFont badgeFont() {
    return CorvaneType::countBadge().drawnFont();
}
} // namespace

SidebarBadge::SidebarBadge(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SidebarBadge::setCount(qint64 count) {
    const std::optional<QString> text = badgeText(count);
    setVisible(text.has_value());
    m_text = text.value_or(QString());
    setAccessibleName(badgeAccessibleLabel(count));
    updateGeometry();
    QWidget::update();
}

QSize SidebarBadge::sizeHint() const {
    const QFontMetricsF metrics(badgeFont());
    const qreal height = metrics.height() + 2 * kVerticalInset;
    const qreal width = std::max(height, metrics.horizontalAdvance(m_text) + 2 * kHorizontalInset);
    return QSizeF(width, height).toSize();
}

void SidebarBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Shapes::resolved(Corvane::Palette::coral));
    painter.drawPath(Shapes::capsule(QRectF(rect())));
    painter.setFont(badgeFont());
    painter.setPen(Shapes::resolved(Look::pureWhite));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}

SidebarRow::SidebarRow(const SidebarRowSpec& spec, std::function<void()> action, QWidget* parent)
    : AbstractButton(spec.id, parent) {
    setText(spec.title);
    setMinimumHeight(kMinHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::symmetric(kSideInset, 0));
    m_icon =
        new SymbolView(spec.icon, SymbolStyle{15, Font::Weight::regular}, Corvane::Palette::fgSoft, this);
    m_icon->setFrameWidth(kIconWidth);
    m_title = new Text(spec.title, CorvaneType::itemText(), this);
    m_badge = new SidebarBadge(this);
    for (QWidget* child : {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_title)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    update(spec);
}

void SidebarRow::update(const SidebarRowSpec& spec) {
    m_selected = spec.selected;
    m_icon->setColor(m_selected ? Corvane::Palette::coral : Corvane::Palette::fgSoft);
    m_title->setStyle(CorvaneType::itemText().colored(m_selected ? Corvane::Palette::foreground
                                                                 : Corvane::Palette::fgSoft));
    m_badge->setCount(spec.badge);
    // Accessibility reads the selection as the row's checked state.
    setCheckable(m_selected);
    setChecked(m_selected);
    QWidget::update();
}

void SidebarRow::paintEvent(QPaintEvent*) {
    if (!m_selected)
        return;
    QPainter painter(this);
    Shapes::fillRounded(painter, QRectF(rect()), kRadius, Shapes::resolved(Look::trackFill));
}

} // namespace corvane
