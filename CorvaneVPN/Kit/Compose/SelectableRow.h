#pragma once

#include "Kit/Controls/AbstractButton.h"

#include <optional>

namespace corvane {

class SymbolView;
class Text;

// A row of a list that can be chosen: an optional leading widget, a title with an optional detail
// line, and a check mark at the trailing end while selected. The selection is the caller's: a click
// emits clicked() and leaves it alone. Hovering tints the row. For accessibility it is a checkable
// button, checked while selected.
class SelectableRow : public AbstractButton {
    Q_OBJECT
public:
    SelectableRow(const QString& objectName, const QString& title, std::optional<QString> detail,
                  bool selected, QWidget* leading = nullptr, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    Text* title() const { return m_title; }
    Text* detail() const { return m_detail; }
    SymbolView* checkmark() const { return m_check; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    Text* m_title;
    Text* m_detail = nullptr;
    SymbolView* m_check;
};

} // namespace corvane
