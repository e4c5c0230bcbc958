#pragma once

#include <QWidget>

class QVBoxLayout;

namespace corvane {

class CorvaneVPNScroll;

// A whole page: a scrolling column of the page's children, at most 640 points wide plus 28 points
// of padding all round, centred in the page area; optionally centred vertically as well while the
// content is shorter than the page.
class PageColumn : public QWidget {
    Q_OBJECT
public:
    PageColumn(int spacing, bool centered, QWidget* parent = nullptr);

    // Appends a child below the others.
    void addWidget(QWidget* child);
    // The column the children are stacked in.
    QWidget* column() const { return m_column; }
    CorvaneVPNScroll* scroll() const { return m_scroll; }
    bool centered() const { return m_centered; }

    static constexpr int kMaxContentWidth = 640;
    static constexpr int kPadding = 28;
    static constexpr int kMaxColumnWidth = kMaxContentWidth + 2 * kPadding;

private:
    bool m_centered;
    CorvaneVPNScroll* m_scroll;
    QWidget* m_column;
    QVBoxLayout* m_stack;
};

} // namespace corvane
