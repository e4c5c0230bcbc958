#include "Kit/Page/PageColumn.h"

#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Scroll.h"

#include <QLayout>
#include <QWidgetItem>

namespace corvane {

namespace {

// Lays one column out in the page area: at most `maxWidth` wide and centred horizontally; when
// `centered`, also centred vertically while it is shorter than the area, else at the top.
class ColumnLayout : public QLayout {
public:
    ColumnLayout(QWidget* owner, int maxWidth, bool centered)
        : QLayout(owner), m_maxWidth(maxWidth), m_centered(centered) {
        setContentsMargins(0, 0, 0, 0);
    }
    ~ColumnLayout() override { delete m_item; }

    void addItem(QLayoutItem* item) override {
        delete m_item;
        m_item = item;
    }
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    QLayoutItem* takeAt(int index) override {
        if (index != 0)
            return nullptr;
        return std::exchange(m_item, nullptr);
    }

    QSize sizeHint() const override {
        return m_item ? m_item->sizeHint().boundedTo(QSize(m_maxWidth, QWIDGETSIZE_MAX)) : QSize();
    }
    QSize minimumSize() const override { return m_item ? m_item->minimumSize() : QSize(); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool hasHeightForWidth() const override { return m_item && m_item->hasHeightForWidth(); }
    int heightForWidth(int width) const override {
        return m_item ? columnHeight(qMin(width, m_maxWidth)) : 0;
    }

    void setGeometry(const QRect& area) override {
        QLayout::setGeometry(area);
        if (!m_item)
            return;
        const int width = qMin(area.width(), m_maxWidth);
        const int height = qMin(columnHeight(width), area.height());
        const int x = area.left() + (area.width() - width) / 2;
        const int y = m_centered ? area.top() + (area.height() - height) / 2 : area.top();
        m_item->setGeometry(QRect(x, y, width, height));
    }

private:
    int columnHeight(int width) const {
        const int natural =
            m_item->hasHeightForWidth() ? m_item->heightForWidth(width) : m_item->sizeHint().height();
        return qMax(natural, m_item->minimumSize().height());
    }

    QLayoutItem* m_item = nullptr;
    int m_maxWidth;
    bool m_centered;
};

} // namespace

PageColumn::PageColumn(int spacing, bool centered, QWidget* parent) : QWidget(parent), m_centered(centered) {
    // The canvas fills the page area (the scroll view makes it at least as tall as the page) and
    // places the column in it.
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("pageCanvas"));
    m_column = new QWidget(canvas);
    m_column->setObjectName(QStringLiteral("pageColumn"));
    m_stack = Stack::vertical(m_column, spacing, Stack::Insets::all(kPadding));
    // Children keep their own heights; a short page leaves the rest of the column empty.
    m_stack->addStretch(1);
    (new ColumnLayout(canvas, kMaxColumnWidth, centered))->addWidget(m_column);

    m_scroll = new CorvaneVPNScroll(canvas, this);
    Stack::vertical(this, 0)->addWidget(m_scroll);
}

void PageColumn::addWidget(QWidget* child) {
    m_stack->insertWidget(m_stack->count() - 1, child);
}

} // namespace corvane
