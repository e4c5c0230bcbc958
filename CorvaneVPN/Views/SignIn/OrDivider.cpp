/*
 * Lays out a word between two row dividers. Both dividers have stretch 1 and the word has 0, so
 * the word keeps its natural width and the lines split what is left equally, which centres it.
 */
#include "Views/SignIn/OrDivider.h"

#include "Color/Palette.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Primitives/Rows.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"
#include "Type/Font.h"
#include "Type/TextStyle.h"

#include <QHBoxLayout>

namespace corvane {

OrDivider::OrDivider(const QString& text, QWidget* parent) : QWidget(parent) {
    auto* row = Stack::horizontal(this, kSpacing);
    row->addWidget(new RowDivider(this), 1, Qt::AlignVCenter);
    m_text = new Text(text, CorvaneType::rowDetail(), this);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    row->addWidget(new RowDivider(this), 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace corvane
