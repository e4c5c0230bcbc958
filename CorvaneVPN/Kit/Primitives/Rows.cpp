#include "Kit/Primitives/Rows.h"

#include "Color/ForegroundColor.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Text/Text.h"

#include <QPainter>

namespace corvane {

namespace P = Corvane::Palette;
using Weight = Font::Weight;

InfoRow::InfoRow(const QString& key, Color keyColor, QWidget* value, QWidget* parent)
    : QWidget(parent),
      m_key(new Text(key, TextStyle::corvane(kFontSize, Weight::regular, keyColor).wrapping(), this)),
      m_value(value) {
    // What the value does not set itself it takes from the row, as text takes its surroundings'.
    setFont(Font::corvane(kFontSize, Weight::medium));
    setForegroundColor(this, P::foreground);
    auto* row = Stack::horizontal(this, kSpacing, Stack::Insets::symmetric(kHorizontalInset, kVerticalInset));
    // Both start on the first line; Qt has no first-baseline alignment, and the two texts share a
    // size, so aligning their tops lines up their first baselines.
    // A text value fills the rest of the row and sets its lines against the trailing edge; any
    // other value keeps its own size at the trailing edge.
    row->addWidget(m_key, 0, Qt::AlignTop);
    if (m_value) {
        m_value->setParent(this);
        const bool text = qobject_cast<QLabel*>(m_value) != nullptr;
        row->addWidget(m_value, 1, text ? Qt::AlignTop : Qt::AlignTop | Qt::AlignRight);
    }
}

InfoRow::InfoRow(const QString& key, Color keyColor, const QString& value, QWidget* parent)
    : InfoRow(key, keyColor,
              new Text(value, TextStyle::corvane(kFontSize, Weight::medium)
                                  .wrapping()
                                  .aligned(Qt::AlignRight | Qt::AlignTop)),
              parent) {}

KeyValue::KeyValue(const QString& key, const QString& value, QWidget* parent)
    : QWidget(parent),
      m_key(
          new Text(key, TextStyle::corvane(kFontSize, Weight::regular, P::mutedForeground).wrapping(), this)),
      m_value(new Text(
          value,
          TextStyle::corvane(kFontSize, Weight::medium).wrapping().aligned(Qt::AlignRight | Qt::AlignTop),
          this)) {
    auto* row = Stack::horizontal(this, kSpacing);
    // The value fills the rest of the row with its lines against the trailing edge, which puts a
    // flexible space between the two.
    row->addWidget(m_key, 0, Qt::AlignTop);
    row->addWidget(m_value, 1, Qt::AlignTop);
}

RowDivider::RowDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kThickness);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RowDivider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Shapes::resolved(P::border));
}

} // namespace corvane
