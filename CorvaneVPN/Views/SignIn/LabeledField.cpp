/*
 * Stacks a label over a rounded box that holds a line edit. The edit has no frame of its own,
 * because FieldBox paints the fill and the outline around it, and the side insets keep the text
 * off the outline. Focus given to the field or the box goes on to the edit through the focus
 * proxies.
 */
#include "Views/SignIn/LabeledField.h"

#include "Color/Palette.h"
#include "Kit/Compose/EditColours.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QLineEdit>
#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;

namespace {

class FieldBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF shape(rect());
        Shapes::fillRounded(painter, shape, LabeledField::kRadius,
                            Shapes::resolved(P::lineStrong, LabeledField::kFillOpacity));
        Shapes::strokeRoundedInside(painter, shape, LabeledField::kRadius, 1,
                                    Shapes::resolved(P::lineStrong));
    }
};

} // namespace

LabeledField::LabeledField(const QString& objectName, const QString& label, const QString& placeholder,
                           QWidget* parent)
    : QWidget(parent) {
    auto* stack = Stack::vertical(this, kSpacing);
    m_label = new Text(label, CorvaneType::formLabel(), this);
    stack->addWidget(m_label);
    auto* box = new FieldBox(this);
    box->setFixedHeight(kHeight);
    auto* row = Stack::horizontal(box, 0, {kInset, 0, kInset, 0});
    m_edit = new QLineEdit(box);
    m_edit->setObjectName(objectName);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(placeholder);
    // The label is a separate widget with no tie to the edit, so assistive technology gets its
    // text from here.
    m_edit->setAccessibleName(label);
    m_edit->setFont(CorvaneType::formField().font);
    followBrandEditColours(m_edit);
    row->addWidget(m_edit, 1, Qt::AlignVCenter);
    box->setFocusProxy(m_edit);
    setFocusProxy(m_edit);
    stack->addWidget(box);
    // The field takes the width it is given but keeps the height of its label, gap and box.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace corvane
