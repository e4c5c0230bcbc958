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
        const qreal inset = width() * 0.14;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
};
} // namespace

PaymentChoiceRow::PaymentChoiceRow(const QString& objectName, const QString& title, const QString& detail,
                                   bool selected, QWidget* parent)
    : AbstractButton(objectName, parent), m_selected(selected) {
    setText(title);
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::symmetric(kHorizontalInset, kVerticalInset));
    QWidget* mark = selected
                        ? static_cast<QWidget*>(new SymbolView(QStringLiteral("largecircle.fill.circle"),
                                                               SymbolStyle{kMarkSize}, Look::blueText, this))
                        : new EmptyMark(this);
    // Both marks take the same width, so the titles of all rows line up.
    mark->setFixedSize(int(kMarkSize * SymbolStyle::kBoxScale), int(kMarkSize * SymbolStyle::kBoxScale));
    row->addWidget(mark);
    auto* texts = Stack::column(2);
    texts->addWidget(new Text(title, CorvaneType::itemTitle(), this));
    texts->addWidget(new Text(detail, CorvaneType::caption(), this));
    row->addLayout(texts, 1);
}

void PaymentChoiceRow::paintEvent(QPaintEvent*) {}

} // namespace corvane
