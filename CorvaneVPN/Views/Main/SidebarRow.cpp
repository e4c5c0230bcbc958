/*
 * Draws the sidebar's rows and their count badges and describes the rows to assistive technology.
 * A row is a button that shows whatever selection it was last told: the click runs the given
 * action, and a later update() brings the new state. update() also announces a changed selection,
 * which AccessibleSidebarRow then reports from isSelected(). Children let the mouse through, so
 * the whole row acts as one target.
 */
#include "Views/Main/SidebarRow.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/TextStyle.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>

namespace corvane {

namespace {
// Shared by sizeHint() and paintEvent(), so the capsule is measured with the font it is drawn in.
QFont badgeFont() {
    return CorvaneType::countBadge().drawnFont();
}

// A row reads as a page tab whose selection is a state: the same role whether or not it is the
// shown page, and pressing it opens its page.
class AccessibleSidebarRow final : public QAccessibleWidget {
public:
    explicit AccessibleSidebarRow(SidebarRow* row) : QAccessibleWidget(row, QAccessible::PageTab) {}

    QString text(QAccessible::Text t) const override {
        // A name set on the widget wins; the row's title stands in only when there is none.
        if (t == QAccessible::Name && row()->accessibleName().isEmpty())
            return row()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = row()->isSelected();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // Goes through click(), so a press from assistive technology emits the same clicked signal
        // as the mouse.
        if (name == pressAction())
            row()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because sidebarRowFactory() makes this interface only for a SidebarRow.
    SidebarRow* row() const { return static_cast<SidebarRow*>(widget()); }
};

QAccessibleInterface* sidebarRowFactory(const QString&, QObject* object) {
    auto* row = qobject_cast<SidebarRow*>(object);
    // Null tells Qt that this factory does not serve the object, so others can be asked.
    return row ? new AccessibleSidebarRow(row) : nullptr;
}
} // namespace

SidebarBadge::SidebarBadge(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The badge lies over the row, which would otherwise miss clicks made on the count.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SidebarBadge::setCount(qint64 count) {
    const std::optional<QString> text = badgeText(count);
    // badgeText() decides whether a count is shown at all; no text hides the badge.
    setVisible(text.has_value());
    m_text = text.value_or(QString());
    setAccessibleName(badgeAccessibleLabel(count));
    updateGeometry();
    QWidget::update();
}

QSize SidebarBadge::sizeHint() const {
    const QFontMetricsF metrics(badgeFont());
    const qreal height = metrics.height() + 2 * kVerticalInset;
    // Never narrower than it is high, so a short count sits in a circle. With a text height of 14
    // the badge is 16 high: a figure 3 wide needs 15 and gets 16, while one 10 wide gets 22.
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
    // A static local runs its initialiser once, so the factory is installed with the first row and
    // not again for the others.
    static const bool accessible = [] {
        QAccessible::installFactory(sidebarRowFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    // The button's own text is not what is seen, m_title is; it serves as the accessible name.
    setText(spec.title);
    setMinimumHeight(kMinHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::symmetric(kSideInset, 0));
    m_icon =
        new SymbolView(spec.icon, SymbolStyle{15, Font::Weight::regular}, Corvane::Palette::fgSoft, this);
    m_icon->setFrameWidth(kIconWidth);
    m_title = new Text(spec.title, CorvaneType::itemText(), this);
    m_badge = new SidebarBadge(this);
    // The badge is missing here because it sets the same attribute in its constructor.
    for (QWidget* child : {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_title)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    // An empty function is not connected, as calling it would throw; such a row still emits
    // clicked.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    update(spec);
}

void SidebarRow::update(const SidebarRowSpec& spec) {
    // Compared before m_selected is overwritten, so a change of count alone sends no selection
    // event.
    const bool selectionChanged = m_selected != spec.selected;
    m_selected = spec.selected;
    m_icon->setColor(m_selected ? Corvane::Palette::coral : Corvane::Palette::fgSoft);
    m_title->setStyle(CorvaneType::itemText().colored(m_selected ? Corvane::Palette::foreground
                                                                 : Corvane::Palette::fgSoft));
    m_badge->setCount(spec.badge);
    if (selectionChanged) {
        QAccessible::State changed;
        // Marks which state changed, not its new value, so it is true for deselection too.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    // Qualified because update(spec) hides the base class's repaint call of the same name.
    QWidget::update();
}

void SidebarRow::paintEvent(QPaintEvent*) {
    // An unselected row paints no background and lets the sidebar's panel colour show.
    if (!m_selected)
        return;
    QPainter painter(this);
    Shapes::fillRounded(painter, QRectF(rect()), kRadius, Shapes::resolved(Look::trackFill));
}

} // namespace corvane
