/*
 * Builds a list row as a button whose visible parts are child widgets laid over a painted hover
 * tint. The children let mouse events through, so hovering and clicking anywhere count for the
 * row. A click changes no state: the owner hears clicked() and answers with setSelected, which
 * moves the checked state and the mark together.
 */
#include "Kit/Compose/SelectableRow.h"

#include "Color/Palette.h"
#include "Kit/Compose/ComposeStyle.h"
#include "Kit/Layout/Stack.h"
#include "Kit/Look/Look.h"
#include "Kit/Paint/Shapes.h"
#include "Kit/Symbols/Symbol.h"
#include "Kit/Text/Text.h"
#include "Type/CorvaneType.h"

#include <QPainter>

namespace corvane {

using Style = ComposeStyle;
using Weight = Font::Weight;

SelectableRow::SelectableRow(const QString& objectName, const QString& title, std::optional<QString> detail,
                             bool selected, QWidget* leading, QWidget* parent)
    : AbstractButton(objectName, parent) {
    // The row's paintEvent does not draw this text; the visible title is the Text child below.
    setText(title);
    // Must come before setChecked, which a button that is not checkable ignores.
    setCheckable(true);
    setChecked(selected);
    auto* row =
        Stack::horizontal(this, Style::kRowSpacing,
                          Stack::Insets::symmetric(Style::kRowHorizontalInset, Style::kRowVerticalInset));
    if (leading) {
        leading->setParent(this);
        // Otherwise the leading widget would take the mouse events over its area away from the
        // row.
        leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto* titles = Stack::column(Style::kRowTitleSpacing);
    m_title = new Text(title, CorvaneType::rowText().wrapping(), this);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    titles->addWidget(m_title);
    if (detail) {
        m_detail = new Text(*detail, CorvaneType::rowDetail().wrapping(), this);
        m_detail->setAttribute(Qt::WA_TransparentForMouseEvents);
        titles->addWidget(m_detail);
    }
    row->addLayout(titles, 1);
    m_check = new SymbolView(QStringLiteral("checkmark"), {Style::kRowSymbolSize, Weight::semibold},
                             Look::blueText, this);
    m_check->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The mark keeps its room while unselected, so that titles do not shift when it appears.
    QSizePolicy keep = m_check->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_check->setSizePolicy(keep);
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    m_check->setVisible(selected);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void SelectableRow::setSelected(bool selected) {
    // setChecked does not go through nextCheckState, so the empty override blocks clicks but not
    // this call.
    setChecked(selected);
    m_check->setVisible(selected);
}

void SelectableRow::paintEvent(QPaintEvent*) {
    // At rest nothing is painted, and whatever lies behind the row shows through.
    if (!isHovered() && !isDown())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Shapes::resolved(Look::softFill));
}

// The caller decides the selection.
void SelectableRow::nextCheckState() {}

} // namespace corvane
