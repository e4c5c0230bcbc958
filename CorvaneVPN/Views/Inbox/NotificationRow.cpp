/*
 * Builds one inbox row from a category tile, three texts, an unread dot and a remove mark, and
 * refills it for another item. The constructor makes the parts once with empty texts, so showItem
 * must run before the row tells anything, and areaOf needs a layout made after that. The row
 * handles no mouse input itself: its user asks areaOf where the parts are and switches the mark
 * with setHovering.
 */
#include "Views/Inbox/NotificationRow.h"

#include "Views/Common/TimeTexts.h"
#include "Views/Inbox/CategoryTile.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Paint/StampText.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

constexpr int kDot = 7;
// The dot sits on the title's first line.
constexpr int kDotTop = 6;

class Dot : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) {
        // The widget is 7 wide and 6 + 7 = 13 tall with the circle in its lower part, so aligning
        // it to the top of the row still puts the circle 6 lower.
        setFixedSize(kDot, kDotTop + kDot);
        setAccessibleName(QStringLiteral("Unread"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shapes::fillEllipse(painter, QRect(0, kDotTop, kDot, kDot), P::blue.resolved());
    }
};

// Drawn only while the pointer is over its row; it keeps its place either way.
class RemoveMark : public QWidget {
public:
    explicit RemoveMark(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("remove"));
        setToolTip(QStringLiteral("Remove"));
        setAccessibleName(QStringLiteral("Remove"));
        setFixedSize(20, 20);
    }
    void setShown(bool shown) {
        if (m_shown == shown)
            return;
        m_shown = shown;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_shown)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolStyle{12, Font::Weight::semibold}.paint(painter, rect(), QStringLiteral("xmark"),
                                                      P::mutedForeground.resolved());
    }

private:
    bool m_shown = false;
};

} // namespace

NotificationRow::NotificationRow(QWidget* parent) : QWidget(parent) {
    auto* row = Stack::horizontal(this, 12, Stack::Insets::all(14));
    // The category stands in until the first showItem sets the item's own.
    m_tile = new CategoryTile(NotificationCategory::service, this);
    row->addWidget(m_tile, 0, Qt::AlignTop);

    auto* column = Stack::column(3);
    auto* top = Stack::row(8);
    m_title = new StampText(QString(), CorvaneType::compactTitle().eliding(Qt::ElideRight), this);
    // The stretch gives the title the width the time leaves over; a longer title is elided there.
    top->addWidget(m_title, 1);
    m_time = new StampText(QString(), CorvaneType::caption(), this);
    m_time->setObjectName(QStringLiteral("time"));
    top->addWidget(m_time, 0, Qt::AlignTop);
    column->addLayout(top);
    m_body = new StampText(QString(), CorvaneType::rowDetail().wrapping(), this);
    column->addWidget(m_body);
    row->addLayout(column, 1);
    m_texts = column;

    m_dot = new Dot(this);
    row->addWidget(m_dot, 0, Qt::AlignTop);
    auto* remove = new RemoveMark(this);
    m_remove = remove;
    row->addWidget(m_remove, 0, Qt::AlignTop);
}

QString NotificationRow::timeText(const InboxNotification& item, const QDateTime& now) {
    return formatRelative(item.createdAt, now);
}

void NotificationRow::showItem(const InboxNotification& item, const QDateTime& now) {
    m_tile->setCategory(item.category);
    // Styled again only when the state changes: a style set anew measures the title again.
    if (m_shownRead != item.isRead()) {
        // m_shownRead starts empty and so equals neither state, which makes the first item set the
        // style.
        m_shownRead = item.isRead();
        m_title->setStyle(
            (item.isRead() ? CorvaneType::itemText() : CorvaneType::compactTitle()).eliding(Qt::ElideRight));
    }
    m_title->setText(item.title);
    m_time->setText(timeText(item, now));
    m_body->setText(item.body);
    // The layout leaves out a hidden dot, so a read row's texts gain its width and the gap beside
    // it, 7 + 12 = 19, and the body may wrap to fewer lines. This is one reason a stored height
    // has to match the read state.
    m_dot->setVisible(!item.isRead());
    // A nested layout keeps the height it gave for a width until it is told: the last item's.
    m_texts->invalidate();
}

void NotificationRow::setHovering(bool hovering) {
    m_hovering = hovering;
    // The cast relies on the constructor having put a RemoveMark here; the member is a plain
    // QWidget because that class is local to this file.
    static_cast<RemoveMark*>(m_remove)->setShown(hovering);
}

QRect NotificationRow::areaOf(const QString& name) const {
    // The rectangle from the last layout, spanning title, time and body but neither the tile nor
    // the dot.
    if (name == QLatin1String("open"))
        return m_texts->geometry();
    if (name == QLatin1String("remove"))
        return m_remove->geometry();
    return {};
}

} // namespace corvane
