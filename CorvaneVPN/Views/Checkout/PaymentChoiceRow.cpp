/*
 * Lays out a selection mark beside a title and a detail line, and shows the selection by swapping
 * two mark widgets. The constructor leaves the texts empty and the ring showing; setChoice then
 * sets words and selection together. A click doesn't change the selection here, so the caller has
 * to pass the new state back through setChoice.
 */
#include "Views/Checkout/PaymentChoiceRow.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

namespace {
// The empty ring of an unselected choice.
class EmptyMark : public QWidget {
public:
    explicit EmptyMark(QWidget* parent) : QWidget(parent) {
        const int side = int(PaymentChoiceRow::kMarkSize * SymbolStyle::kBoxScale);
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Shapes::resolved(P::fgFaint), 1.5));
        // An inset of 14% on each side leaves the ring 72% of the widget's width.
        const qreal inset = width() * 0.14;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
};
} // namespace

PaymentChoiceRow::PaymentChoiceRow(const QString& objectName, QWidget* parent)
    : AbstractButton(objectName, parent) {
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::symmetric(kHorizontalInset, kVerticalInset));
    m_selectedMark = new SymbolView(QStringLiteral("largecircle.fill.circle"), SymbolStyle{kMarkSize},
                                    Look::blueText, this);
    m_emptyMark = new EmptyMark(this);
    // Both marks take the same width, so the titles of all rows line up.
    for (QWidget* mark : {m_selectedMark, m_emptyMark}) {
        mark->setFixedSize(int(kMarkSize * SymbolStyle::kBoxScale), int(kMarkSize * SymbolStyle::kBoxScale));
        row->addWidget(mark);
    }
    // A hidden widget takes no room in the layout, so the mark that shows holds the place alone.
    // The ring shows first, matching m_selected, which starts false.
    m_selectedMark->hide();
    auto* texts = Stack::column(2);
    m_title = new Text(QString(), CorvaneType::itemTitle(), this);
    m_detail = new Text(QString(), CorvaneType::caption(), this);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
}

void PaymentChoiceRow::setChoice(const QString& title, const QString& detail, bool selected) {
    setText(title);
    m_title->setText(title);
    m_detail->setText(detail);
    m_selected = selected;
    m_selectedMark->setVisible(selected);
    m_emptyMark->setVisible(!selected);
}

// Draws nothing for the button itself, since the child marks and texts make up the whole look of
// the row.
void PaymentChoiceRow::paintEvent(QPaintEvent*) {}

} // namespace corvane
