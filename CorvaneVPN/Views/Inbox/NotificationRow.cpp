#include "Views/Inbox/NotificationRow.h"

#include "Views/Common/PanelCard.h"
#include "Views/Common/TimeTexts.h"
#include "Views/Inbox/InboxDecisions.h"

#include "Color/Palette.h"
#include "Kit/Controls/AbstractButton.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

// The title and body area: one button over its whole rectangle.
class OpenArea : public AbstractButton {
public:
    OpenArea(const InboxNotification& item, const QDateTime& now, QWidget* parent)
        : AbstractButton(QStringLiteral("open"), parent) {
        auto* column = Stack::vertical(this, 3);
        auto* top = Stack::row(8);
        top->addWidget(new Text(item.title,
                                (item.isRead() ? CorvaneType::itemText() : CorvaneType::compactTitle())
                                    .eliding(Qt::ElideRight),
                                this),
                       1);
        auto* time = new Text(formatRelative(item.createdAt, now), CorvaneType::caption(), this);
        time->setObjectName(QStringLiteral("time"));
        top->addWidget(time, 0, Qt::AlignTop);
        column->addLayout(top);
        column->addWidget(new Text(item.body, CorvaneType::rowDetail().wrapping(), this));
        setAccessibleName(item.title);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) {
        setFixedSize(7, 7);
        setAccessibleName(QStringLiteral("Unread"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shapes::fillEllipse(painter, rect(), P::blue.resolved());
    }
};

class RemoveButton : public AbstractButton {
public:
    explicit RemoveButton(QWidget* parent) : AbstractButton(QStringLiteral("remove"), parent) {
        setToolTip(QStringLiteral("Remove"));
        setAccessibleName(QStringLiteral("Remove"));
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolStyle{12, Font::Weight::semibold}.paint(painter, rect(), QStringLiteral("xmark"),
                                                      P::mutedForeground.resolved());
    }
};

} // namespace

QWidget* makeCategoryTile(NotificationCategory category, QWidget* parent) {
    const InboxDecisions::CategoryLook look = InboxDecisions::categoryLook(category);
    auto* tile = new PanelCard(Look::softFill, Look::softFill, 8, parent);
    tile->setFixedSize(28, 28);
    auto* layout = Stack::vertical(tile, 0);
    layout->addWidget(new SymbolView(look.symbol, {13, Font::Weight::semibold}, look.color, tile), 0,
                      Qt::AlignCenter);
    return tile;
}

NotificationRow::NotificationRow(InboxNotification item, const QDateTime& now, std::function<void()> open,
                                 std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_remove(new RemoveButton(this)) {
    setObjectName(QStringLiteral("row-") + m_item.id);
    setAttribute(Qt::WA_Hover);
    auto* row = Stack::horizontal(this, 12, Stack::Insets::all(14));
    row->addWidget(makeCategoryTile(m_item.category, this), 0, Qt::AlignTop);
    auto* area = new OpenArea(m_item, now, this);
    connect(area, &AbstractButton::clicked, this, std::move(open));
    row->addWidget(area, 1);
    if (!m_item.isRead()) {
        auto* dotColumn = Stack::column(0, {0, 6, 0, 0});
        dotColumn->addWidget(new Dot(this));
        dotColumn->addStretch(1);
        row->addLayout(dotColumn);
    }
    connect(m_remove, &AbstractButton::clicked, this, std::move(dismiss));
    auto* effect = new QGraphicsOpacityEffect(m_remove);
    m_remove->setGraphicsEffect(effect);
    row->addWidget(m_remove, 0, Qt::AlignTop);
    setHovering(false);
}

void NotificationRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovering(true);
}

void NotificationRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovering(false);
}

void NotificationRow::setHovering(bool hovering) {
    m_hovering = hovering;
    static_cast<QGraphicsOpacityEffect*>(m_remove->graphicsEffect())->setOpacity(hovering ? 1 : 0);
}

} // namespace corvane
