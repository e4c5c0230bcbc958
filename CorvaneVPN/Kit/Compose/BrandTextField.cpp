/*
 * Assembles a text field from an optional label, a painted box holding a frameless line edit, and
 * an error message below. The box draws fill, border and focus ring itself, so it must be told to
 * repaint when focus or the error state changes: focus reaches it through an event filter, errors
 * through setError. Text is not stored here but read from and written to the line edit.
 */
#include "Kit/Compose/BrandTextField.h"

#include "Color/Palette.h"
#include "Kit/Compose/EditColours.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/FocusRing.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Radius.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace corvane {

namespace P = Corvane::Palette;
constexpr auto kField = Corvane::Radius::textField;

namespace {

// The box: the field fill, a border, and the focus ring while the line edit has focus.
class FieldBox : public QWidget {
public:
    FieldBox(BrandTextField* field, QWidget* parent) : QWidget(parent), m_field(field) {
        setFixedHeight(int(kField.height));
    }

    // Called after construction, because the line edit is a child of the box and cannot exist
    // before it.
    void setEdit(QLineEdit* edit) {
        m_edit = edit;
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Focus belongs to the line edit, so the box would not repaint by itself. The event is
        // only observed and still reaches the edit.
        if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            update();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF shape(rect());
        Shapes::fillRounded(painter, shape, kField.radius, Shapes::resolved(Look::softFill));
        // The ring takes the place of the border, so a field with an error shows its red border
        // only once focus has left; the message stays visible meanwhile.
        if (m_edit && m_edit->hasFocus()) {
            FocusRing::paint(painter, Shapes::roundedRect(shape, kField.radius));
            return;
        }
        const Color border = m_field->hasError() ? P::destructive : P::border;
        Shapes::strokeRoundedInside(painter, shape, kField.radius, kField.borderWidth,
                                    Shapes::resolved(border));
    }

private:
    BrandTextField* m_field;
    QLineEdit* m_edit = nullptr;
};

} // namespace

BrandTextField::BrandTextField(const QString& objectName, std::optional<QString> label,
                               const QString& placeholder, QWidget* parent)
    : QWidget(parent) {
    auto* stack = Stack::vertical(this, int(kField.labelSpacing));
    if (label) {
        m_label = new Text(*label, CorvaneType::fieldLabel(), this);
        stack->addWidget(m_label);
    }
    auto* box = new FieldBox(this, this);
    m_box = box;
    const int inset = int(kField.horizontalInset);
    auto* row = Stack::horizontal(m_box, 0, {inset, 0, inset, 0});
    m_edit = new QLineEdit(m_box);
    m_edit->setObjectName(objectName);
    // The box paints the frame, and a second one from the style would show inside it.
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(placeholder);
    // Without a label the placeholder serves as the name that assistive technology reads.
    m_edit->setAccessibleName(label.value_or(placeholder));
    m_edit->setFont(CorvaneType::field().drawnFont());
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    followBrandEditColours(m_edit);
    row->addWidget(m_edit, 1, Qt::AlignVCenter);
    box->setEdit(m_edit);
    // With both proxies, setting focus on the field or on its box ends up in the line edit.
    m_box->setFocusProxy(m_edit);
    setFocusProxy(m_edit);
    stack->addWidget(m_box);

    m_message = new Text(QString(), CorvaneType::rowDetail().colored(P::destructive).wrapping(), this);
    // A hidden widget takes no room in the layout, so the field has no gap below it until an error
    // is set.
    m_message->hide();
    stack->addWidget(m_message);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString BrandTextField::text() const {
    return m_edit->text();
}

void BrandTextField::setText(const QString& text) {
    m_edit->setText(text);
}

void BrandTextField::setError(std::optional<QString> message) {
    // Set before the box repaints, since its border colour depends on the error state. An empty
    // message still counts as an error; only an absent one clears it.
    m_hasError = message.has_value();
    m_message->setText(message.value_or(QString()));
    m_message->setVisible(m_hasError);
    m_box->update();
    // Showing or hiding the message changes the height needed, and the layout around the field has
    // to learn of it.
    updateGeometry();
}

} // namespace corvane
